#!/usr/bin/env python3
"""vorlix-probe's undo, debounce and cache scripts: each case a script and the
lines it must print, on the virtual main queue.

usage: vorlix_probe_undo_test.py PATH-TO-vorlix-probe
"""

import subprocess
import sys

TOOL = sys.argv[1]
failures = []


def run(command, lines):
    return subprocess.run([TOOL, command, "\n".join(lines)], capture_output=True, text=True, timeout=20)


def check_script(command, what, lines, expected):
    result = run(command, lines)
    printed = result.stdout.splitlines()
    if result.returncode != 0 or printed != expected:
        failures.append(what)
        print(f"FAIL: {command}: {what}\n  script {lines}\n  printed {printed} (exit {result.returncode},"
              f" {result.stderr.strip()!r})\n  wanted  {expected}")


DEBOUNCE_CASES = [
    ("a burst runs only its last request, a delay after it",
     ["new 0.3", "schedule a", "advance 0.01", "schedule b", "advance 0.01", "schedule c", "advance 0.299",
      "advance 5"],
     ["ran c at 0.320"]),
    ("cancel drops the request; a later one runs normally",
     ["new 0.3", "schedule a", "advance 0.1", "cancel", "advance 1", "schedule b", "advance 1", "cancel"],
     ["ran b at 1.400"]),
    ("destruction cancels the waiting request",
     ["new 0.3", "schedule a", "destroy", "advance 1"],
     []),
    ("replacing the debouncer destroys the old one",
     ["new 0.3", "schedule a", "new 0.5", "schedule b", "advance 1"],
     ["ran b at 0.500"]),
    ("a delay of 0 runs on the next turn",
     ["new 0", "schedule a", "advance 0"],
     ["ran a at 0.000"]),
    ("a delay of 0 never runs inside schedule",
     ["new 0", "schedule a", "cancel", "advance 1"],
     []),
]

CACHE_CASES = [
    ("two gets 0.1 s apart fetch once; 0.6 s after the first, again",
     ["new 0.5", "get", "advance 0.1", "get", "advance 0.5", "get"],
     ["value 1 fetches 1", "value 1 fetches 1", "value 2 fetches 2"]),
    ("gets do not extend the expiry; it ends at the deadline",
     ["new 0.5", "get", "advance 0.499", "get", "advance 0.001", "get"],
     ["value 1 fetches 1", "value 1 fetches 1", "value 2 fetches 2"]),
    ("a destroyed cache's expiry leaves the next cache alone",
     ["new 0.5", "get", "advance 0.3", "destroy", "new 0.5", "get", "advance 0.3", "get", "advance 0.3", "get"],
     ["value 1 fetches 1", "value 1 fetches 1", "value 1 fetches 1", "value 2 fetches 2"]),
]


def state(undo="", redo="", calls=""):
    return f"undo={undo} redo={redo} calls={calls}"


UNDO_CASES = [
    ("one turn's registrations are one group, undone in reverse order",
     ["register a Move 1", "register b Move 2", "turn", "register c Close 3", "undo", "undo"],
     [state("Move"), state("Move"), state("Move"), state("Close,Move"), state("Move", calls="c:3"),
      state(calls="b:2,a:1")]),
    ("a group begun in one turn and ended in another stays one group",
     ["begin", "register a One 1", "turn", "register b Two 2", "undo", "end", "turn", "register c Three 3"],
     [state(), state("One"), state("One"), state("Two"), state("Two"), state("Two"), state("Two"),
      state("Three,Two")]),
    ("an end without its begin changes nothing",
     ["end", "register a One 1", "undo"],
     [state(), state("One"), state(calls="a:1")]),
    ("another registration clears the redo stack",
     ["swap s Rename x y", "undo", "register a Move 1"],
     [state("Rename"), state(redo="Rename", calls="s:x"), state("Move")]),
    ("disabling nests as a counter",
     ["disable", "disable", "register a One 1", "enable", "register a Two 2", "enable", "enable",
      "register a Three 3"],
     [state(), state(), state(), state(), state(), state(), state(), state("Three")]),
    ("remove-all empties both stacks",
     ["swap s Rename x y", "turn", "register a Move 1", "turn", "undo", "remove-all", "undo", "redo"],
     [state("Rename"), state("Rename"), state("Move,Rename"), state("Move,Rename"), state("Rename", calls="a:1"),
      state(), state(), state()]),
    # The expiring steps.
    ("a duration of 0 or less registers nothing",
     ["register a Open 1", "turn", "expiring b 0 Close", "expiring b -1 Close", "undo"],
     [state("Open"), state("Open"), state("Open"), state("Open"), state(calls="a:1")]),
    ("with registration disabled nothing is registered",
     ["disable", "expiring b 5 Close", "enable", "advance 10", "undo"],
     [state(), state(), state(), state(), state()]),
    ("a 5-second step can be undone at 4 seconds, once, with its object",
     ["expiring b 5 Close", "advance 4", "undo", "redo", "undo"],
     [state("Close"), state("Close"), state(calls="b:undo"), state(), state()]),
    ("a 5-second step is gone at 6 seconds",
     ["register a Open 1", "turn", "expiring b 5 Close", "advance 6", "undo"],
     [state("Open"), state("Open"), state("Close,Open"), state("Open"), state(calls="a:1")]),
    ("the expiry takes only the expiring action of its group",
     ["register a Open 1", "expiring b 5 Close", "advance 6", "undo"],
     [state("Open"), state("Close"), state("Close"), state(calls="a:1")]),
    ("an object released before the undo: the step does nothing",
     ["expiring b 5 Close", "release b", "undo"],
     [state("Close"), state("Close"), state()]),
    ("remove-all clears the expiring steps; their timers have no effect later",
     ["expiring b 5 Close", "remove-all", "register a Open 1", "advance 10"],
     [state("Close"), state(), state("Open"), state("Open")]),
    ("remove-target ends an object's steps and those of gone objects, no others",
     ["expiring a 5 A", "turn", "expiring b 5 B", "turn", "expiring c 5 C", "turn", "release b", "remove-target a",
      "advance 10"],
     [state("A"), state("A"), state("B,A"), state("B,A"), state("C,B,A"), state("C,B,A"), state("C,B,A"),
      state("C"), state()]),
    # The reversible changes.
    ("undo restores the old value and offers redo under the same name, and back",
     ["swap s Rename x y", "undo", "redo", "undo", "redo"],
     [state("Rename"), state(redo="Rename", calls="s:x"), state("Rename", calls="s:y"),
      state(redo="Rename", calls="s:x"), state("Rename", calls="s:y")]),
    ("the steps keep their object alive after its owner let go",
     ["swap s Rename x y", "release s", "undo", "redo"],
     [state("Rename"), state("Rename"), state(redo="Rename", calls="s:x"), state("Rename", calls="s:y")]),
]

for command, cases in (("debounce", DEBOUNCE_CASES), ("cache", CACHE_CASES), ("undo", UNDO_CASES)):
    for what, lines, expected in cases:
        check_script(command, what, lines, expected)

for command, lines in (("undo", ["register a"]), ("undo", ["fly"]), ("debounce", ["schedule a"]),
                       ("cache", ["new soon"]), ("undo", ["advance -1"])):
    result = run(command, lines)
    if result.returncode != 2 or "line 1" not in result.stderr:
        failures.append(f"{command} {lines} is refused")
        print(f"FAIL: {command} {lines}: exit {result.returncode}, {result.stderr!r}")

if failures:
    sys.exit(f"{len(failures)} failed")
print("ok")
