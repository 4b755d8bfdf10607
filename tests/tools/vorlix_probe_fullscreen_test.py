#!/usr/bin/env python3
"""vorlix-probe's fullscreen styles: each case a script and, for chosen
lines, the fields the state printed after them must have.

usage: vorlix_probe_fullscreen_test.py PATH-TO-vorlix-probe
"""

import subprocess
import sys

TOOL = sys.argv[1]
failures = []

RESTING = {"frame": "100,80,800,600", "chrome": "decorated,menu-bar,tab-strip", "group": "2",
           "holds": "dock:0,menu-bar:0", "fullscreen": "no"}
COVERING = {"frame": "0,0,1920,1080", "group": "none", "holds": "dock:1,menu-bar:1", "fullscreen": "yes"}


def states(lines):
    """The state printed after each line, as a dictionary of its fields."""
    result = subprocess.run([TOOL, "fullscreen", "\n".join(lines)], capture_output=True, text=True, timeout=20)
    if result.returncode != 0:
        return None, result.stderr.strip()
    return [dict(field.split("=", 1) for field in line.split(" ")) for line in result.stdout.splitlines()], ""


def check(what, lines, expected):
    """`expected` maps a line's index to the fields it must show."""
    printed, error = states(lines)
    if printed is None:
        failures.append(what)
        print(f"FAIL: {what}: exit with {error!r}")
        return
    for index, fields in expected.items():
        shown = {key: printed[index].get(key) for key in fields}
        if shown != fields:
            failures.append(what)
            print(f"FAIL: {what}: after {lines[index]!r} (line {index + 1})\n  shown  {shown}\n  wanted {fields}")


CASES = [
    ("entering twice saves once and holds the options once",
     ["make nonNative", "enter", "enter", "turn", "enter", "turn", "exit"],
     {1: {"chrome": "frameless", "frame": "100,80,800,600", "holds": "dock:1,menu-bar:1", "notices": "none"},
      2: {"holds": "dock:1,menu-bar:1", "notices": "none"},
      3: {**COVERING, "notices": "didEnter,changed"},
      4: {**COVERING, "notices": "none"},
      5: {"notices": "none"},
      6: {**RESTING, "notices": "didExit,changed"}}),
    ("entering during native fullscreen only leaves it; a second enter enters",
     ["native-entered", "make nonNative", "enter", "turn", "native-left", "enter", "turn", "exit"],
     {2: {"native": "yes", "fullscreen": "no", "holds": "dock:0,menu-bar:0", "group": "2", "notices": "toggle"},
      3: {"native": "yes", "frame": "100,80,800,600", "notices": "none"},
      4: {"native": "no", "fullscreen": "no"},
      5: {"holds": "dock:1,menu-bar:1", "notices": "none"},
      6: {**COVERING, "notices": "didEnter,changed"},
      7: RESTING}),
    ("the visible-menu style keeps the window's menu bar and takes no menu-bar hold",
     ["make nonNativeVisibleMenu", "enter", "turn", "exit"],
     {2: {**COVERING, "chrome": "frameless,menu-bar", "holds": "dock:1,menu-bar:0"}, 3: RESTING}),
    ("the plain style hides the menu bar",
     ["make nonNative", "enter", "turn"],
     {2: {**COVERING, "chrome": "frameless"}}),
    ("the padded-notch style hides it too and covers the same area",
     ["make nonNativePaddedNotch", "enter", "turn"],
     {2: {**COVERING, "chrome": "frameless"}}),
    ("a move to another screen ends it; the same screen again does not",
     ["make nonNative", "enter", "turn", "screen 1", "screen 2"],
     {3: {**COVERING, "notices": "none"}, 4: {**RESTING, "notices": "didExit,changed"}}),
    ("closing ends it and gives back every hold; the tab comes back third",
     ["make nonNativePaddedNotch", "enter", "turn", "close", "exit"],
     {3: {**RESTING, "notices": "didExit,changed"}, 4: {**RESTING, "notices": "none"}}),
    ("closing before the next turn leaves the restored frame",
     ["make nonNative", "enter", "close", "turn"],
     {2: {**RESTING, "notices": "didExit,changed"}, 3: {**RESTING, "notices": "none"}}),
    ("the native style asks the window manager and announces its answers",
     ["make native", "enter", "enter", "native-entered", "exit", "native-left", "exit"],
     {1: {"notices": "toggle", "fullscreen": "no"},
      2: {"notices": "toggle"},
      3: {"native": "yes", "fullscreen": "yes", "group": "2", "holds": "dock:0,menu-bar:0",
          "chrome": "decorated,menu-bar,tab-strip", "notices": "didEnter,changed"},
      4: {"notices": "toggle"},
      5: {"fullscreen": "no", "notices": "didExit,changed"},
      6: {"notices": "none"}}),
]

for what, lines, expected in CASES:
    check(what, lines, expected)

BAD_SCRIPTS = [
    ["make sideways"],
    ["enter"],
    ["make nonNative", "screen one"],
    ["make nonNative", "fly"],
    ["make nonNative", "enter now"],
]
for lines in BAD_SCRIPTS:
    result = subprocess.run([TOOL, "fullscreen", "\n".join(lines)], capture_output=True, text=True, timeout=20)
    if result.returncode != 2 or "line" not in result.stderr:
        failures.append(f"bad script {lines}")
        print(f"FAIL: {lines} exits {result.returncode} with {result.stderr.strip()!r}")

if failures:
    print(f"{len(failures)} failed")
    sys.exit(1)
