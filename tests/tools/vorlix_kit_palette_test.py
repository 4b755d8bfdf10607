#!/usr/bin/env python3
"""vorlix-kit palette: the command palette's keys, pointer and argument field
from the shell. Each script of events is checked against the JSON lines the
palette must print after each event, written here from the palette's rules
(the list's order for an empty query is the catalogue's, a typed query ranks
a match at the start of a title first).

usage: vorlix_kit_palette_test.py PATH-TO-vorlix-kit
"""

import json
import os
import subprocess
import sys
import tempfile
import time

TOOL = sys.argv[1]
ENV = {**os.environ, "QT_QPA_PLATFORM": "offscreen"}
failures = []

OPTIONS = "\n".join([
    "Alpha\tfirst\tnew\tid=cmd:alpha",
    "Beta\t\t\tid=cmd:beta",
    "Gamma\tthird\t\talt=in a new tab,id=cmd:gamma",
    "Send Message\tto the agent\t\targ=Message,id=agent:send_message",
]) + "\n"
ALL = ["Alpha", "Beta", "Gamma", "Send Message"]
# What a query of "a" ranks: a match at the start of the title first, then
# shorter titles before longer ones.
BY_A = ["Alpha", "Beta", "Gamma", "Send Message"]


def shown(query="", selected=None, rows=ALL, argument=None, primary="run", alternate=None, recent=None,
          is_open=True, ran=(), scheme="dark"):
    return {"open": is_open, "query": query, "selected": selected, "rows": list(rows), "argument": argument,
            "footer": {"primary": primary, "alternate": alternate,
                       "recent": (query.strip() == "") if recent is None else recent},
            "scheme": scheme, "ran": [{"title": t, "kind": k, "argument": a} for t, k, a in ran]}


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def kit(folder, events, extra=()):
    options = os.path.join(folder, "options.tsv")
    with open(options, "w", encoding="utf-8") as file:
        file.write(OPTIONS)
    return subprocess.run([TOOL, "palette", "--options", options, *extra, *events], capture_output=True, text=True,
                          timeout=60, env=ENV)


def script(name, steps, extra=()):
    """steps: (event, expected state after it) pairs."""
    with tempfile.TemporaryDirectory() as folder:
        result = kit(folder, [event for event, _ in steps], extra)
    check(result.returncode == 0, f"{name}: exit {result.returncode}: {result.stderr.strip()}")
    lines = result.stdout.splitlines()
    check(len(lines) == len(steps), f"{name}: {len(lines)} lines for {len(steps)} events")
    for (event, expected), line in zip(steps, lines):
        got = json.loads(line)
        check(got == expected, f"{name}: after {event}:\n  got      {got}\n  expected {expected}")


send_selected = dict(selected=3, primary="enter argument")

script("arrows on an empty query", [
    ("key:Return", shown()),
    ("key:Alt+Return", shown()),
    ("key:Down", shown(selected=0)),
    ("key:Up", shown(**send_selected)),
    ("key:Up", shown(selected=2, alternate="in a new tab")),
    ("key:Ctrl+N", shown(**send_selected)),
    ("key:Ctrl+N", shown(selected=0)),
    ("key:Left", shown(selected=0)),
    ("key:Right", shown(selected=0)),
    ("key:Ctrl+P", shown(**send_selected)),
])

script("arrows from nothing selected, upwards first", [
    ("key:Ctrl+P", shown(**send_selected)),
])

script("the selection follows the query", [
    ("type:a", shown(query="a", selected=0, rows=BY_A)),
    ("key:Backspace", shown(query="", selected=None)),
    ("type:a", shown(query="a", selected=0, rows=BY_A)),
    ("key:Down", shown(query="a", selected=1, rows=BY_A)),
    ("key:Backspace", shown(query="", selected=1)),
    ("type: ", shown(query=" ", selected=1)),
])

script("one row, then none", [
    ("type:gam", shown(query="gam", selected=0, rows=["Gamma"], alternate="in a new tab")),
    ("key:Down", shown(query="gam", selected=0, rows=["Gamma"], alternate="in a new tab")),
    ("key:Up", shown(query="gam", selected=0, rows=["Gamma"], alternate="in a new tab")),
    ("type:zzz", shown(query="gamzzz", selected=0, rows=[])),
    ("key:Down", shown(query="gamzzz", selected=0, rows=[])),
    ("key:Return", shown(query="gamzzz", selected=0, rows=[])),
])

# Once closed the query is empty, the command just run is the recent one the
# empty list puts first, and the selection, kept, is on it.
script("return runs the selected row and closes", [
    ("type:bet", shown(query="bet", selected=0, rows=["Beta"])),
    ("key:Return", shown(is_open=False, selected=0, rows=["Beta", "Alpha", "Gamma", "Send Message"],
                         ran=[("Beta", "primary", None)])),
])

script("alt+return runs the alternate", [
    ("type:gam", shown(query="gam", selected=0, rows=["Gamma"], alternate="in a new tab")),
    ("key:Alt+Return", shown(is_open=False, selected=0, rows=["Gamma", "Alpha", "Beta", "Send Message"],
                             alternate="in a new tab", ran=[("Gamma", "alternate", None)])),
])

script("a click runs its row", [
    ("click:1", shown(is_open=False, rows=["Beta", "Alpha", "Gamma", "Send Message"],
                      ran=[("Beta", "primary", None)])),
])

script("the context menu runs the alternate, and a row without one has none", [
    ("menu:1", shown()),
    ("menu:2", shown(is_open=False, rows=["Gamma", "Alpha", "Beta", "Send Message"],
                     ran=[("Gamma", "alternate", None)])),
])

asking = dict(query="send", selected=0, rows=["Send Message"], primary="enter argument")
script("the argument field", [
    ("type:send", shown(**asking)),
    # Without an alternate, Alt+Return is Return: the field opens empty and
    # nothing has run.
    ("key:Alt+Return", shown(**asking, argument={"prompt": "Message", "value": ""})),
    ("type:hi there", shown(**asking, argument={"prompt": "Message", "value": "hi there"})),
    ("key:Escape", shown(**asking)),
    ("key:Return", shown(**asking, argument={"prompt": "Message", "value": ""})),
    ("type:  x ", shown(**asking, argument={"prompt": "Message", "value": "  x "})),
    ("key:Return", shown(is_open=False, selected=0, rows=["Send Message", "Alpha", "Beta", "Gamma"],
                         primary="enter argument", ran=[("Send Message", "argument", "  x ")])),
])

for event in ["key:Escape", "focusout"]:
    script(f"{event} closes", [
        ("type:al", shown(query="al", selected=0, rows=["Alpha"])),
        (event, shown(is_open=False, selected=0)),
    ])

# #808080 is just above half luminance, #7F7F7F just below.
for colour, scheme in [("#808080", "light"), ("#7F7F7F", "dark"), ("#FFFFFF", "light"), ("#00FF00", "light"),
                       ("#FF0000", "dark")]:
    script(f"scheme of {colour}", [("key:Left", shown(scheme=scheme))], extra=["--background", colour])

# Statistics of an earlier run put that command first for an empty query.
with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as usage:
    json.dump({"cmd:gamma": {"count": 3, "lastUsed": time.time() - 978307200 - 60}}, usage)
script("usage orders the empty query", [
    ("key:Down", shown(selected=0, rows=["Gamma", "Alpha", "Beta", "Send Message"], alternate="in a new tab")),
], extra=["--usage", usage.name])
os.unlink(usage.name)

# Misuse is told, and exits 2.
with tempfile.TemporaryDirectory() as folder:
    for extra, events, message in [
        (["--background", "red"], [], "--background wants #RRGGBB"),
        ([], ["click:9"], "no row 9"),
        ([], ["key:NoSuchKey"], "no key NoSuchKey"),
        ([], ["wave"], "no event wave"),
    ]:
        result = kit(folder, events, extra)
        check(result.returncode == 2 and message in result.stderr, f"{extra} {events}: {result.stderr.strip()}")
    bad = os.path.join(folder, "bad.tsv")
    with open(bad, "w", encoding="utf-8") as file:
        file.write("Alpha\t\t\tloud\n")
    result = subprocess.run([TOOL, "palette", "--options", bad], capture_output=True, text=True, timeout=60, env=ENV)
    check(result.returncode == 2 and "bad.tsv:1: no flag loud" in result.stderr, f"bad flag: {result.stderr.strip()}")

if failures:
    sys.exit(1)
print("ok")
