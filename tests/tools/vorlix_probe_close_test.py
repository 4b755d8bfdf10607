#!/usr/bin/env python3
"""vorlix-probe's close-coordinator: each case a script, each line beside the
decisions it must print, on the virtual main queue.

usage: vorlix_probe_close_test.py PATH-TO-vorlix-probe
"""

import subprocess
import sys

TOOL = sys.argv[1]
failures = []


def run(lines):
    return subprocess.run([TOOL, "close-coordinator", "\n".join(lines)], capture_output=True, text=True, timeout=20)


# (what, [(line, decisions printed after it), ...])
CASES = [
    ("three tabs asking at once: one whole-window decision, whatever the order",
     [("group g a b c", ""), ("request c", ""), ("request a", ""), ("request b", "a=window b=window c=window"),
      ("advance 1", "")]),
    ("one tab asking: that tab alone, a tenth of a second later",
     [("group g a b c", ""), ("request b", ""), ("advance 0.099", ""), ("advance 0.001", "b=tab"),
      ("advance 1", "")]),
    ("a window in no group closes at once",
     [("solo s", ""), ("request s", "s=window")]),
    ("a group of one tab is wholly asked by its one request",
     [("group g a", ""), ("request a", "a=window")]),
    ("two of four tabs: both closed as tabs once the burst is over",
     [("group g a b c d", ""), ("request b", ""), ("advance 0.05", ""), ("request d", ""), ("advance 0.06", ""),
      ("advance 0.04", "b=tab d=tab")]),
    ("a request made late restarts the wait; every tab asked by then is the window",
     [("group g a b c", ""), ("request a", ""), ("advance 0.09", ""), ("request b", ""), ("advance 0.09", ""),
      ("request c", "a=window b=window c=window")]),
    ("a tab's request goes to the first tab's coordinator, which decides it as it goes",
     [("group g a b c", ""), ("request b", ""), ("destroy b", ""), ("destroy a", "b=tab"), ("advance 1", "")]),
    ("a request from the first tab's own window is kept by it until it goes",
     [("group g a b", ""), ("request a", ""), ("destroy a", "a=tab"), ("request b", ""), ("advance 0.1", "b=tab")]),
    ("without the first tab's controller each tab's own coordinator collects, and none sees the whole group",
     [("group g a b c", ""), ("destroy a", ""), ("request b", ""), ("request c", ""), ("advance 0.1", "b=tab c=tab")]),
    ("the group as it is now: a tab that left it need not ask",
     [("group g a b c", ""), ("group h x", ""), ("move c h", ""), ("request b", ""), ("request a", "a=window b=window"),
      ("request c", ""), ("advance 0.1", "c=tab")]),
    ("a request of another group than the one collected for: it and the collected ones are tabs at once",
     [("group g a b", ""), ("group h x", ""), ("destroy x", ""), ("request b", ""), ("move a h", ""),
      ("request a", "a=tab b=tab"), ("advance 1", "")]),
    ("a group left empty is made anew by the next tab moved to it",
     [("group g a b", ""), ("group h x", ""), ("move x g", ""), ("move a h", ""), ("request a", "a=window"),
      ("request b", ""), ("request x", "b=window x=window")]),
    ("once decided the coordinator starts again",
     [("group g a b", ""), ("request a", ""), ("request b", "a=window b=window"), ("request b", ""),
      ("advance 0.1", "b=tab")]),
]

for what, steps in CASES:
    lines = [line for line, _ in steps]
    expected = [f"decided: {decided}".rstrip() for _, decided in steps]
    result = run(lines)
    printed = result.stdout.splitlines()
    if result.returncode != 0 or printed != expected:
        failures.append(what)
        print(f"FAIL: {what}\n  script {lines}\n  printed {printed} (exit {result.returncode},"
              f" {result.stderr.strip()!r})\n  wanted  {expected}")

REFUSED = [
    ["fly"],
    ["request a"],
    ["group g"],
    ["solo a", "solo a"],
    ["group g a", "group g b"],
    ["group g a", "destroy a", "request a"],
    ["solo a", "move a h"],
    ["solo a", "advance -1"],
]
for lines in REFUSED:
    result = run(lines)
    if result.returncode != 2 or f"line {len(lines)}" not in result.stderr:
        failures.append(f"{lines} is refused")
        print(f"FAIL: {lines}: exit {result.returncode}, {result.stderr!r}")

if failures:
    sys.exit(f"{len(failures)} failed")
print("ok")
