#!/usr/bin/env python3
"""vorlix-sidebar tab-drag against the tab lists' cases as written out here,
apart from the application's code: sessions of commands with the answers
expected of each, and the scroll rules worked out in Python over a grid.

usage: vorlix_sidebar_tabdrag_test.py PATH-TO-vorlix-sidebar
"""

import itertools
import json
import subprocess
import sys

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def run(tool, commands):
    done = subprocess.run([tool, "tab-drag"], input="".join(c + "\n" for c in commands),
                          capture_output=True, text=True, timeout=60, env={"VORLIX_LOG": "stderr"})
    check(f"exit of {commands[:2]}", done.returncode, 0)
    return done.stdout.splitlines()


def state(drop, drag):
    return json.dumps({"dropIndex": drop, "dragId": drag}, separators=(",", ":"))


def answer(accepted, commit):
    return json.dumps({"accepted": accepted, "commit": commit}, separators=(",", ":"))


IDLE = state(None, None)

# Each session: (what, [(command, expected answer), ...]).
SESSIONS = [
    ("a tab dropped on its own row", [
        ("groups 4", "ok"), ("begin 0 2", "ok"), ("enter 0 2", state(2, 2)), ("update 0 2", "move"),
        ("drop 0 2", answer(True, [2, 2])), ("release", f"[{IDLE}]")]),
    ("the end zone takes the number of displayed rows", [
        ("groups 3", "ok"), ("begin 0 1", "ok"), ("enter 0 3", state(3, 1)), ("drop 0 3", answer(True, [1, 3]))]),
    ("row 3 to row 4, the exit first", [
        ("groups 6", "ok"), ("begin 0 0", "ok"), ("enter 0 3", state(3, 0)), ("exit 0 3", state(None, 0)),
        ("enter 0 4", state(4, 0))]),
    ("row 3 to row 4, the enter first", [
        ("groups 6", "ok"), ("begin 0 0", "ok"), ("enter 0 3", state(3, 0)), ("enter 0 4", state(4, 0)),
        ("exit 0 3", state(4, 0))]),
    ("a drag over another frame's list", [
        ("groups 3 2", "ok"), ("begin 1 0", "ok"), ("enter 0 1", IDLE), ("update 0 1", "cancel"),
        ("drop 0 1", answer(False, None)), ("update 1 1", "move"),
        ("release", f"[{IDLE},{IDLE}]")]),
    ("a release outside every target", [
        ("groups 3 3", "ok"), ("begin 0 1", "ok"), ("enter 0 0", state(0, 1)), ("release", f"[{IDLE},{IDLE}]"),
        ("enter 0 0", IDLE), ("update 0 0", "cancel")]),
    ("a second drag takes over from the first, and one release ends it for every list", [
        ("groups 2 2", "ok"), ("begin 0 0", "ok"), ("begin 1 1", "ok"), ("update 0 0", "cancel"),
        ("update 1 0", "move"), ("release", f"[{IDLE},{IDLE}]"), ("update 1 0", "cancel")]),
    ("a row with no page starts nothing", [
        ("groups 2", "ok"), ("begin 0 2", "error no such page"), ("update 0 0", "cancel")]),
    ("offsets of two frames", [
        ("groups 2 2", "ok"), ("offset-save 0 300 true", "ok"), ("offset-save 1 40 true", "ok"),
        ("offset-save 0 999 false", "ok"),
        ("offset-restore 0 1000 200 0", "300"), ("offset-restore 0 400 200 0", "200"),
        ("offset-restore 0 1000 200 299.5", "none"), ("offset-restore 1 1000 200 0", "40")]),
    ("nothing saved", [("groups 1", "ok"), ("offset-restore 0 1000 200 0", "none")]),
]


def check_sessions(tool):
    for what, steps in SESSIONS:
        got = run(tool, [command for command, _ in steps])
        check(what, got, [expected for _, expected in steps])


def number(value):
    return f"{value:g}" if value != int(value) else str(int(value))


def check_scroll(tool):
    # The largest offset is what the content is taller than the view, and a
    # tick moves 4 points towards an end without passing it.
    cases = list(itertools.product(("up", "down"), (0, 2, 4, 100, 398, 400), (0, 300, 600), (300,)))
    commands = [f"scroll {d} {o} {doc} {clip}" for d, o, doc, clip in cases]
    expected = []
    for direction, offset, document, clip in cases:
        largest = max(0, document - clip)
        moved = offset - 4 if direction == "up" else offset + 4
        expected.append(number(min(largest, max(0, moved))))
    check("scroll steps", run(tool, ["groups 1"] + commands), ["ok"] + expected)


def check_restores(tool):
    # Saved offset, then the list's document, view and current offset.
    cases = list(itertools.product((-10, 0, 150, 300), (100, 250, 1000), (200,), (0, 149.6, 150.5, 300)))
    commands = ["groups 1"]
    expected = ["ok"]
    for saved, document, clip, current in cases:
        commands += [f"offset-save 0 {saved} true", f"offset-restore 0 {document} {clip} {current}"]
        target = min(max(0, document - clip), max(0, saved))
        expected += ["ok", "none" if abs(current - target) <= 0.5 else number(target)]
    check("restores", run(tool, commands), expected)


def check_errors(tool):
    check("before groups", run(tool, ["begin 0 0"]), ["error no groups yet"])
    check("bad lines", run(tool, ["groups 2", "enter 5 0", "enter 0 x", "fly 0 0", "groups 0"]),
          ["ok", "error no such group", "error bad command", "error bad command", "error bad page count"])


def main():
    tool = sys.argv[1]
    check_sessions(tool)
    check_scroll(tool)
    check_restores(tool)
    check_errors(tool)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
