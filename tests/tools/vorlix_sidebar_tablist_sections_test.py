#!/usr/bin/env python3
"""vorlix-sidebar tab-list, sections and close-all against the list's rules
written here, apart from the application's code: which items the tab list
stacks for random states, what its bars and sections say, and when closing
all tabs in scope asks first.

usage: vorlix_sidebar_tablist_sections_test.py PATH-TO-vorlix-sidebar
"""

import json
import random
import subprocess
import sys
import uuid

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def ask(tool, command, request):
    done = subprocess.run([tool, command, json.dumps(request)], capture_output=True, text=True, timeout=120)
    check(f"exit of {command} {request}", done.returncode, 0)
    return json.loads(done.stdout) if done.returncode == 0 else None


def expected_items(state):
    if state.get("collapsed"):
        return []
    project = state["currentProjectId"]
    tabs = len(state["displayed"])
    items = ["introspector", "scrollUp"]
    if state["currentProjectFound"] and state["workspaceSelector"]:
        items.append("workspaceSelector")
    if tabs:
        items.append("closeTabsBar")
    if project is not None:
        items.append("filterToggle")
    items.append("broadcastBar")
    if state["pins"]:
        items.append("pinned")
    items += [f"row:{n}" for n in range(tabs)]
    if tabs:
        items.append("endZone")
    if project is not None and not tabs and not state["pins"] and state["pendingSpawnProjectId"] != project:
        items.append("placeholder")
    if state["archives"]:
        items.append("archived")
    items.append("scrollDown")
    return items


def check_tab_list(tool):
    rng = random.Random(169)
    ids = [str(uuid.uuid4()) for _ in range(2)]
    for _ in range(60):
        project = rng.choice([None, ids[0]])
        tabs = sorted(rng.sample(range(6), rng.randint(0, 3)))
        state = {
            "currentProjectId": project,
            "currentProjectFound": project is not None and rng.random() < 0.8,
            "workspaceSelector": rng.random() < 0.5,
            "displayed": tabs,
            "activeTabIndex": rng.choice([None, 0, 1, 2, 3]),
            "pins": rng.choice([0, 0, 2]),
            "archives": rng.choice([0, 1]),
            "pendingSpawnProjectId": rng.choice([None, ids[0], ids[1]]),
            "mode": rng.choice(["currentProject", "all"]),
            "highContrast": rng.random() < 0.5,
            "collapsed": rng.random() < 0.1,
        }
        got = ask(tool, "tab-list", state)
        if got is None:
            continue
        check(f"items of {state}", got["items"], expected_items(state))
        fills = {"active": 0.25, "surface": 0.12} if state["highContrast"] else {"active": 0.12, "surface": 0.05}
        check(f"fills of {state}", got["fills"], fills)
        rows = [{"index": n, "isActive": state["activeTabIndex"] == n, "showProjectIcon": state["mode"] == "all"}
                for n in tabs]
        check(f"rows of {state}", got["rows"], rows)


TOOLTIP = "Mirror keystrokes from the focused split into every other split in this window."


def check_sections(tool):
    pins = [{"displayName": f"pin {n}", "folderPath": None if n % 2 else f"/w/{n}"} for n in range(11)]
    archives = [{"name": "logs", "folderPath": None}, {"name": "build", "folderPath": "/w/b"}]
    for mode, on in (("all", True), ("currentProject", False), ("all", False)):
        got = ask(tool, "sections", {"mode": mode, "isOn": on, "pins": pins, "archives": archives})
        if got is None:
            continue
        check(f"filter of {mode}", got["filter"], [
            {"title": "Project", "tooltip": "Show only tabs tagged with the current project",
             "selected": mode == "currentProject"},
            {"title": "All", "tooltip": "Show every tab in this window", "selected": mode == "all"}])
        bar = ({"text": "Broadcasting to splits", "symbol": "antenna.radiowaves.left.and.right"} if on else
               {"text": "Broadcast input off", "symbol": "antenna.radiowaves.left.and.right.slash"})
        bar["tooltip"] = TOOLTIP
        check(f"broadcast bar when {on}", got["broadcast"], bar)
        check("pinned rows", got["pinned"], [
            {"title": pin["displayName"], "hint": f"Alt+{n + 1}" if n < 9 else None,
             "tooltip": pin["folderPath"] or pin["displayName"]} for n, pin in enumerate(pins)])
        check("archived rows", got["archived"], [
            {"title": "logs", "tooltip": "logs", "accessibilityLabel": "Archived tab: logs", "hint": "Restore this tab"},
            {"title": "build", "tooltip": "build — /w/b", "accessibilityLabel": "Archived tab: build",
             "hint": "Restore this tab"}])


def check_close_all(tool):
    cases = [
        (True, [[False], [False, True], [True]], 1),
        (False, [[False, False], [False, True]], 1),
        (False, [[True], [True]], 0),
        (True, [[False], [False]], None),
    ]
    for scoped, tabs, first_running in cases:
        got = ask(tool, "close-all", {"scoped": scoped, "tabs": tabs})
        if got is None:
            continue
        action = "Close Project Tabs" if scoped else "Close All Tabs"
        check(f"action of {tabs}", got["action"], action)
        check(f"tab asked on of {tabs}", got["onTab"], first_running)
        if first_running is None:
            check(f"confirm of {tabs}", got["confirm"], None)
            check(f"closed at once {tabs}", (got["open"], got["undo"]), (0, action))
        else:
            check(f"confirm of {tabs}", got["confirm"], {
                "message": action + "?", "informative": "Tabs with running processes will be terminated.",
                "buttons": [action, "Cancel"]})
            check(f"asked once, Cancel keeps {tabs}", (got["asked"], got["open"], got["undo"]), (1, len(tabs), None))
    nothing = ask(tool, "close-all", {"scoped": False, "tabs": []})
    if nothing is not None:
        check("nothing in scope", (nothing["action"], nothing["confirm"]), (None, None))


def main():
    tool = sys.argv[1]
    check_tab_list(tool)
    check_sections(tool)
    check_close_all(tool)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
