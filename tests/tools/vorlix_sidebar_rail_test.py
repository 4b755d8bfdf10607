#!/usr/bin/env python3
"""vorlix-sidebar's project rail against a model of its rules written here
apart from the application's code: which tiles a height holds, the more
button with its count and badge, and the add menu's entries.

usage: vorlix_sidebar_rail_test.py PATH-TO-vorlix-sidebar
"""

import json
import random
import subprocess
import sys
import uuid

failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def ask(tool, *args):
    done = subprocess.run([tool, *args], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        return ("exit", done.returncode)
    return json.loads(done.stdout)


# Tiles are 32 points high and 12 apart; the more button takes the place of
# one tile whenever some project is not on the rail. Counted by walking the
# slots, not by the division the application uses.
def model_rail(request):
    height = request["height"]
    slots = 1
    while 32 * (slots + 1) + 12 * slots <= height:
        slots += 1
    projects = request["projects"]
    visible = [i for i, p in enumerate(projects) if not p.get("hiddenFromRail", False)]
    hidden = [i for i, p in enumerate(projects) if p.get("hiddenFromRail", False)]
    more = len(visible) > slots or bool(hidden)
    tiles = visible[:slots - 1] if more else visible
    counts = {}
    for tab in request["tabs"]:
        if tab.get("projectId") is not None:
            counts[tab["projectId"]] = counts.get(tab["projectId"], 0) + 1
    off_rail = [projects[i]["id"] for i in visible[len(tiles):] + hidden]
    more_count = sum(counts.get(pid, 0) for pid in off_rail)
    badge = None if more_count == 0 else ("99+" if more_count > 99 else str(more_count))
    return {"capacity": slots, "tiles": tiles, "more": more, "moreCount": more_count, "moreBadge": badge}


def rail_request(rng):
    projects = [{"id": str(uuid.UUID(int=rng.getrandbits(128), version=4)).upper(),
                 "hiddenFromRail": rng.random() < 0.25,
                 "iconPath": rng.choice([None, "/icons/a.png"])} for _ in range(rng.randint(0, 12))]
    tabs = []
    for _ in range(rng.randint(0, 40)):
        owner = rng.choice(projects + [None, None]) if projects else None
        tabs.append({"projectId": owner["id"] if owner else None})
    if projects and rng.random() < 0.2:
        tabs += [{"projectId": projects[0]["id"]}] * rng.randint(95, 105)
    return {"height": rng.choice([rng.uniform(-50, 700), rng.randint(0, 16) * 44 - 12, 0]), "projects": projects,
            "tabs": tabs}


def check_rail(tool):
    named = [
        {"height": 100, "projects": [{"id": str(uuid.uuid4())}, {"id": str(uuid.uuid4())}], "tabs": []},
        {"height": 1, "projects": [{"id": str(uuid.uuid4()), "hiddenFromRail": True}], "tabs": []},
    ]
    rng = random.Random(165)
    for request in named + [rail_request(rng) for _ in range(300)]:
        check(f"rail of {json.dumps(request)[:160]}", ask(tool, "rail", json.dumps(request)), model_rail(request))
    check("a project without an id", ask(tool, "rail", '{"height": 100, "projects": [{}], "tabs": []}'), ("exit", 2))
    check("no height", ask(tool, "rail", '{"projects": [], "tabs": []}'), ("exit", 2))


def item(title, tooltip=None):
    entry = {"kind": "item", "title": title, "role": None, "symbol": None, "items": []}
    if tooltip is not None:
        entry["tooltip"] = tooltip
    return entry


def sub(title, items):
    return {"kind": "submenu", "title": title, "role": None, "symbol": None, "items": items}


SEP = {"kind": "separator", "title": "", "role": None, "symbol": None, "items": []}


def display_name(path):
    last = path.rsplit("/", 1)[-1]
    return last if last else path


def model_add_menu(request):
    menu = [item("New Tab"), item("New Window"), SEP, item("New Project"), item("From GitHub\u2026"),
            item("Project Order\u2026")]
    if request.get("currentProjectId"):
        menu += [item("Project Settings\u2026"), item("Find in Project\u2026")]
    folders = request.get("recentFolders", [])
    if folders:
        menu += [SEP, sub("Recent Folders", [item(display_name(f["path"]), f["path"]) for f in folders]
                          + [SEP, item("Clear")])]
    menu += [SEP, item("Save Workspace\u2026")]
    sessions = request.get("savedSessions", [])
    if sessions:
        names = [item(s["name"]) for s in sessions]
        menu += [sub("Open Workspace", names), sub("Delete Workspace", names)]
    return menu


def check_add_menu(tool):
    rng = random.Random(122)
    # As the recent-folders store keeps them: no trailing "/" but on "/".
    paths = ["/src/app", "/home/u/notes", "/", "/a/b/c", "relative/dir"]
    for _ in range(60):
        request = {
            "currentProjectId": rng.choice([None, str(uuid.uuid4())]),
            "recentFolders": [{"id": str(uuid.uuid4()), "path": rng.choice(paths)} for _ in range(rng.randint(0, 3))],
            "savedSessions": [{"id": str(uuid.uuid4()), "name": f"S{n}"} for n in range(rng.choice([0, 0, 1, 3]))],
        }
        check(f"add menu of {json.dumps(request)[:160]}", ask(tool, "add-menu", json.dumps(request)),
              model_add_menu(request))
    check("an unreadable current project", ask(tool, "add-menu", '{"currentProjectId": "x"}'), ("exit", 2))


def main():
    tool = sys.argv[1]
    check_rail(tool)
    check_add_menu(tool)
    for failure in failures[:30]:
        print(failure)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
