#!/usr/bin/env python3
"""vorlix-sidebar against the right sidebar's tab table as written out here,
apart from the application's code, and against the user defaults file read
with Python's own JSON parser.

usage: vorlix_sidebar_test.py PATH-TO-vorlix-sidebar
"""

import json
import os
import subprocess
import sys
import tempfile

KEY = "vorlix.rightSidebar.selectedTab"

# case, raw value, title, tooltip, symbol, list, position within the list
TABS = [
    ("agent", "agent", "Agent", "Agent", "sparkles", "strip", 1),
    ("prompts", "prompts", "Prompts", "Prompts", "text.bubble", "strip", 2),
    ("jobs", "jobs", "Jobs", "Background jobs", "clock.arrow.circlepath", "more", 5),
    ("queue", "queue", "Queue", "Command queue", "list.bullet.indent", "strip", 3),
    ("connections", "connections", "Conn", "Connections", "network", "more", 6),
    ("files", "files", "Files", "File browser", "folder", "strip", 4),
    ("plugins", "plugins", "Plugins", "Plugins", "puzzlepiece.extension", "more", 13),
    ("browser", "browser", "Web", "Browser", "globe", "strip", 5),
    ("notes", "notes", "Notes", "Project notes", "note.text", "more", 4),
    ("chat", "chat", "Chat", "Chat: the project's message threads, shared with its agents",
     "bubble.left.and.bubble.right", "more", 1),
    ("kanban", "kanban", "Tasks", "Tasks: the project's Kanban board", "checklist", "more", 2),
    ("review", "review", "Review", "Review: notes on the working diff, sent to the agent as one message",
     "text.bubble", "more", 3),
    ("workflows", "workflows", "Flows", "Workflows: runbooks, browser actions, tab-monitor rules",
     "arrow.triangle.branch", "more", 10),
    ("localLlm", "local-llm", "Local LLM", "Local LLM: installed models, pulls, running models, inline chat",
     "cube", "more", 11),
    ("activity", "activity", "Activity", "Activity Monitor: running processes by CPU and memory",
     "waveform.path.ecg", "more", 12),
    ("help", "help", "Help", "Help", "questionmark.circle", "more", 14),
    ("devices", "devices", "Devices", "iOS simulators: boot, shutdown, erase", "iphone", "more", 9),
    ("docker", "docker", "Docker", "Docker: running containers, images, compose, ports", "shippingbox", "more", 8),
    ("accessKeys", "access-keys", "Keys", "Access keys: API keys for integrations, stored in the Keychain",
     "key.horizontal", "more", 7),
]
STRIP = ["agent", "prompts", "queue", "files", "browser"]
MORE = ["chat", "kanban", "review", "notes", "jobs", "connections", "accessKeys", "docker", "devices",
        "workflows", "localLlm", "activity", "plugins", "help"]

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


class Home:
    def __init__(self, tool, root):
        self.tool = tool
        self.config = os.path.join(root, "config")
        self.env = {"HOME": root, "XDG_CONFIG_HOME": self.config, "PATH": "/usr/bin:/bin",
                    "VORLIX_LOG": "stderr,no-macos"}

    def run(self, *args):
        done = subprocess.run([self.tool, *args], env=self.env, capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout

    def file(self):
        return os.path.join(self.config, "vorlix", "defaults.json")

    def stored(self):
        try:
            with open(self.file()) as f:
                return json.load(f).get(KEY)
        except FileNotFoundError:
            return None

    def store(self, value):
        os.makedirs(os.path.dirname(self.file()), mode=0o700, exist_ok=True)
        with open(self.file(), "w") as f:
            json.dump({KEY: value}, f)


def check_tabs(home):
    status, out = home.run("tabs")
    check("tabs exit", status, 0)
    lines = [json.loads(line) for line in out.splitlines()]
    expected = [{"case": c, "raw": r, "title": t, "help": h, "symbol": s, "list": l, "position": p}
                for c, r, t, h, s, l, p in TABS]
    check("tabs lines", lines, expected)
    for name, order in (("strip", STRIP), ("more", MORE)):
        listed = sorted((line for line in lines if line["list"] == name), key=lambda line: line["position"])
        check(f"{name} order", [line["case"] for line in listed], order)
    check("every tab in one list", sorted(STRIP + MORE), sorted(t[0] for t in TABS))


def check_right(tool):
    with tempfile.TemporaryDirectory() as root:
        home = Home(tool, root)
        check("first open", home.run("right-open"), (0, "agent\n"))
        check("opening writes nothing", home.stored(), None)
        check("select docker", home.run("right-select", "docker"), (0, "ok\n"))
        check("stored docker", home.stored(), "docker")
        check("next window opens on docker", home.run("right-open"), (0, "docker\n"))
        check("select local model", home.run("right-select", "local-llm"), (0, "ok\n"))
        check("stored raw value", home.stored(), "local-llm")
        for bad in ("localLlm", "Agent", "", " agent"):
            check(f"select {bad!r}", home.run("right-select", bad), (1, "error unknown tab\n"))
        check("bad selections store nothing", home.stored(), "local-llm")

    for stored, opened in (("local-llm", "local-llm"), ("localLlm", "agent"), (5, "agent"), ("notes", "notes")):
        with tempfile.TemporaryDirectory() as root:
            home = Home(tool, root)
            home.store(stored)
            check(f"open with {stored!r} stored", home.run("right-open"), (0, opened + "\n"))

    with tempfile.TemporaryDirectory() as root:
        home = Home(tool, root)
        check("focus notes", home.run("right-focus", '"notes"'), (0, "notes notes\n"))
        check("focus stores", home.stored(), "notes")
        check("focus three", home.run("right-focus", '"access-keys"', "3"), (0, "access-keys " * 2 + "access-keys\n"))
        home.store("docker")
        for ignored in ("5", '"Agent"', "null", '["notes"]', '{"tab": "notes"}'):
            check(f"focus {ignored}", home.run("right-focus", ignored), (0, "docker docker\n"))
        check("ignored focus stores nothing", home.stored(), "docker")
        check("bad count", home.run("right-focus", '"notes"', "0")[0], 2)


CHAT_SYMBOL_NEW = "bubble.left.and.bubble.right.fill"
TASKS_SYMBOL_LATE = "exclamationmark.triangle.fill"


def expected_header(selected, registered, unread, overdue):
    """The header as the rules for it read: the strip holds the registered strip tabs, the menu the
    registered More tabs; the selection is the stored tab when registered, else the first registered
    tab of the strip, then of the menu."""
    by_case = {t[0]: t for t in TABS}
    raw_case = {t[1]: t[0] for t in TABS}
    offered = set(raw_case[r] for r in registered)
    shown = raw_case[selected]
    if shown not in offered:
        shown = next((c for c in STRIP + MORE if c in offered), None)
    strip = [c for c in STRIP if c in offered]
    more_selected = shown in MORE
    items = []
    for case in (c for c in MORE if c in offered):
        _, raw, title, _, symbol, _, _ = by_case[case]
        if case == "chat" and unread > 0:
            title, symbol = f"{title} — {unread} new", CHAT_SYMBOL_NEW
        if case == "kanban" and overdue > 0:
            title, symbol = f"{title} — {overdue} late", TASKS_SYMBOL_LATE
        items.append({"raw": raw, "title": title, "symbol": symbol, "checked": case == shown})
    return {
        "strip": {"segments": [{"raw": by_case[c][1], "title": by_case[c][2], "help": by_case[c][3]} for c in strip],
                  "selected": strip.index(shown) if shown in strip else -1,
                  "accessibilityLabel": "Right sidebar tab"},
        "more": {"label": by_case[shown][2] if more_selected else "More",
                 "help": "Tasks, notes, background jobs, connections, plugins, and help",
                 "accessibilityLabel": "More sidebar tabs" + (", " + by_case[shown][3] if more_selected else ""),
                 "items": items},
        "hide": {"help": "Hide right sidebar", "identifier": "right-sidebar-hide"},
    }


def check_header(tool):
    every = [t[1] for t in TABS]
    cases = [
        ("files", "all", 0, 0),
        ("docker", "all", 0, 0),
        ("local-llm", "all", 3, 1),
        ("agent", "all", 12, 0),
        ("docker", ["files", "notes", "agent"], 0, 2),
        ("chat", ["chat", "help"], 1, 0),
        ("browser", [], 0, 0),
    ]
    for selected, registered, unread, overdue in cases:
        with tempfile.TemporaryDirectory() as root:
            home = Home(tool, root)
            request = {"selected": selected, "registered": registered, "unread": unread, "overdue": overdue}
            status, out = home.run("header", json.dumps(request))
            check(f"header {request} exit", status, 0)
            got = json.loads(out) if status == 0 else None
            expected = expected_header(selected, every if registered == "all" else registered, unread, overdue)
            check(f"header {request}", got, expected)
    for bad in ('{"selected": "Agent"}', '{"selected": "files", "registered": ["nope"]}',
                '{"selected": "files", "unread": "3"}', '[]', 'nope'):
        with tempfile.TemporaryDirectory() as root:
            check(f"header {bad}", Home(tool, root).run("header", bad)[0], 2)


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as root:
        check_tabs(Home(tool, root))
    check_right(tool)
    check_header(tool)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
