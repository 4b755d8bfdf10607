#!/usr/bin/env python3
"""Reads the application's pane as a screen reader does, over AT-SPI.

  accessibility.py text             the pane's whole text
  accessibility.py selection        the text that its first selection covers,
                                    then the line it starts in
  accessibility.py announced TEXT   prints "listening" once it listens for
                                    the pane's text-changed insertions,
                                    "heard" at the first of them, then,
                                    once one holds TEXT (within 30 s), the
                                    seconds between them

The pane is the descendant of the application "vorlix" whose role is
terminal and whose description is "Terminal content area"; it is waited
for up to 20 s. Any failure ends with status 1 and its reason.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

DESCRIPTION = "Terminal content area"


def fail(reason):
    print(f"accessibility.py: {reason}", file=sys.stderr)
    sys.exit(1)


def find_pane():
    deadline = time.monotonic() + 20
    seen = []
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        seen = [app.name for app in desktop if app is not None]
        for app in desktop:
            if app is None or app.name != "vorlix":
                continue
            pane = pyatspi.findDescendant(
                app, lambda node: node.getRole() == pyatspi.ROLE_TERMINAL and node.description == DESCRIPTION
            )
            if pane is not None:
                return pane
        time.sleep(0.2)
    fail(f"no terminal described as {DESCRIPTION!r} in an application vorlix; applications: {seen}")


def print_text(pane):
    print(pane.queryText().getText(0, -1))


def print_selection(pane):
    text = pane.queryText()
    if text.getNSelections() < 1:
        fail("the pane has no selection")
    start, end = text.getSelection(0)
    print(text.getText(start, end))
    line, _, _ = text.getTextAtOffset(start, pyatspi.TEXT_BOUNDARY_LINE_START)
    print(line.rstrip("\n"))


def wait_for_announcement(pane, wanted):
    times = []
    found = []

    def inserted(event):
        if event.source != pane:
            return
        times.append(time.monotonic())
        if len(times) == 1:
            print("heard", flush=True)
        if wanted in str(event.any_data):
            found.append(True)
            pyatspi.Registry.stop()

    def give_up():
        pyatspi.Registry.stop()
        return False

    def listening():
        print("listening", flush=True)
        return False

    pyatspi.Registry.registerEventListener(inserted, "object:text-changed:insert")
    # The application learns of the listener over the bus, and sends no
    # event before.
    GLib.timeout_add_seconds(1, listening)
    GLib.timeout_add_seconds(30, give_up)
    pyatspi.Registry.start()
    if not found:
        fail(f"no text was announced holding {wanted!r}")
    print(" ".join(f"{later - earlier:.3f}" for earlier, later in zip(times, times[1:])))


def main():
    if len(sys.argv) < 2:
        fail("usage: accessibility.py text|selection|announced TEXT")
    pane = find_pane()
    commands = {
        "text": lambda: print_text(pane),
        "selection": lambda: print_selection(pane),
        "announced": lambda: wait_for_announcement(pane, sys.argv[2]),
    }
    if sys.argv[1] not in commands:
        fail(f"no command {sys.argv[1]}")
    commands[sys.argv[1]]()


main()
