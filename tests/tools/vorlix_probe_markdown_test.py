#!/usr/bin/env python3
"""vorlix-probe's table widths and list markers against the rules written
again here: the five cases of sharing a row's width out among its columns,
and the per-depth counters and bullets of list numbering.

usage: vorlix_probe_markdown_test.py PATH-TO-vorlix-probe
"""

import json
import random
import subprocess
import sys

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*arguments):
    result = subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=20)
    check(result.returncode == 0, "%r exits %d: %s" % (arguments, result.returncode, result.stderr))
    return result.stdout


def widths(available, natural):
    return [float(value) for value in run("table-widths", str(available), *map(str, natural)).split()]


def shared(count, natural, available):
    """The rules, from the table's own description."""
    if count < 1:
        return []
    total = sum(natural)
    if total <= 0:
        return [available / count] * count
    if available >= total:
        return [width + (available - total) * width / total for width in natural]
    floors = [min(width, 52) for width in natural]
    floor_total = sum(floors)
    if available > floor_total:
        slack = total - floor_total
        return [floor + (available - floor_total) * (width - floor) / slack for width, floor in zip(natural, floors)]
    return [available * floor / floor_total for floor in floors]


# The table's worked examples.
check(widths(300, [100, 50]) == [200, 100], "100/50 in 300")
check(widths(120, [70, 50]) == [70, 50], "70/50 in 120")
check(widths(90, [70, 50]) == [45.882, 44.118], "70/50 in 90 below the floors")
check(run("table-widths", "90") == "\n", "no columns give an empty line")
check(widths(0, [30, 10]) == [0, 0], "no room")

rng = random.Random(282)
for _ in range(200):
    natural = [round(rng.uniform(1, 300), 1) for _ in range(rng.randint(1, 6))]
    available = round(rng.uniform(1, 1200), 1)
    expected = [round(value, 3) for value in shared(len(natural), natural, available)]
    got = widths(available, natural)
    check(all(abs(a - b) <= 0.0015 for a, b in zip(got, expected)) and len(got) == len(expected),
          "%r in %r: %r, not %r" % (natural, available, got, expected))


def markers(items):
    return json.loads(run("number-list", json.dumps(items)))


def item(depth, ordered=True, number=None):
    return {"text": "x", "depth": depth, "ordered": ordered, "number": number}


check(markers([item(0), item(1), item(1), item(2), item(0), item(1, number=5), item(0)])
      == ["1.", "1.", "2.", "1.", "2.", "5.", "3."], "nesting and returning to shallower depths")
check(markers([item(0, number=9), item(0, number=2)]) == ["9.", "10."], "an explicit start")
check(markers([item(depth, ordered=False) for depth in range(6)]) == ["•", "◦", "▪", "•", "◦", "▪"],
      "bullets by depth")
check(markers([]) == [], "no items")
bad = subprocess.run([TOOL, "number-list", "{}"], capture_output=True, text=True, timeout=20)
check(bad.returncode == 2, "a JSON object is refused")

if failures:
    sys.exit("%d failures" % len(failures))
print("ok")
