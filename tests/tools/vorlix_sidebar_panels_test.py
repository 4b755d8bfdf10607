#!/usr/bin/env python3
"""vorlix-sidebar's shared panel texts against the rules written out here,
apart from the application's code: the short age of a date, the snippet
preview of an inserted text and a section header's texts.

usage: vorlix_sidebar_panels_test.py PATH-TO-vorlix-sidebar
"""

import datetime
import json
import random
import subprocess
import sys

failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def run(tool, *args):
    done = subprocess.run([tool, *args], capture_output=True, text=True, check=False)
    return done.returncode, done.stdout.rstrip("\n")


def model_age(seconds):
    if seconds < 60:
        return "moments ago"
    if seconds < 3600:
        return f"{int(seconds // 60)}m ago"
    if seconds < 86400:
        return f"{int(seconds // 3600)}h ago"
    return None


BLANK = " \t\n\r\v\f"


def model_preview(text):
    trimmed = text.strip(BLANK)
    lines = trimmed.split("\n")
    if len(lines) > 3:
        return "\n".join(lines[:3]) + "\n…"
    return trimmed


def model_header(title, count, expanded):
    return {
        "title": title.upper(),
        "count": str(count) if count >= 1 else None,
        "accessibilityLabel": title + " section, " + ("expanded" if expanded else "collapsed"),
    }


def main(tool):
    ages = [0, 1, 59, 59.5, 60, 61, 119, 3599, 3600, 3601, 23 * 3600 + 59 * 60, 86399, -1, -3600, -100000]
    rng = random.Random(7)
    ages += [rng.uniform(-100, 86399) for _ in range(40)]
    for seconds in ages:
        status, out = run(tool, "age", repr(seconds))
        check(f"age {seconds} status", status, 0)
        check(f"age {seconds}", out, model_age(seconds))

    # A day or more: a date, the year of the moment it names in it.
    for days in (1, 2, 45, 800):
        seconds = days * 86400
        status, out = run(tool, "age", str(seconds))
        year = (datetime.datetime.now() - datetime.timedelta(seconds=seconds)).year
        check(f"age {days} days status", status, 0)
        check(f"age {days} days is a date", "ago" not in out and str(year) in out, True)

    previews = [
        "first\nsecond\n\n\n",
        "one\ntwo\nthree\nfour\nfive",
        "one\ntwo\nthree",
        "   \t\n  ",
        "",
        "  lead\n\n\nfour\n",
        "ünïcode ✓\nline",
    ]
    alphabet = "ab \n\t"
    previews += ["".join(rng.choice(alphabet) for _ in range(rng.randrange(0, 20))) for _ in range(60)]
    for text in previews:
        status, out = run(tool, "snippet-preview", json.dumps(text))
        check(f"preview {text!r} status", status, 0)
        check(f"preview {text!r}", json.loads(out) if status == 0 else None, model_preview(text))

    for title, count, expanded in [
        ("Mixed Case", 0, True),
        ("Mixed Case", -1, False),
        ("Mixed Case", 1, True),
        ("straße", 12, False),
        ("", 3, True),
        ("Prompts", 9007199254740993, True),
    ]:
        status, out = run(tool, "section-header", json.dumps(title), str(count), "true" if expanded else "false")
        check(f"header {title!r} {count} status", status, 0)
        check(f"header {title!r} {count}", json.loads(out) if status == 0 else None,
              model_header(title, count, expanded))

    for bad in (["age"], ["age", "soon"], ["snippet-preview", "not json"], ["snippet-preview", "3"],
                ["section-header", '"A"', "1", "yes"], ["section-header", '"A"', "one", "true"]):
        status, _ = run(tool, *bad)
        check(f"{bad} status", status, 2)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
