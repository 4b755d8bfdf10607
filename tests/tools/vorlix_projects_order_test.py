#!/usr/bin/env python3
"""vorlix-projects remove and move against user defaults written here.

The defaults hold the default project, A, B and W (a primary checkout and a
worktree, current), a recent folder bound to W and layout presets of W and
A. Moving is checked against a model of positions in Python; removal against
what every store keeps afterwards, read back from defaults.json.
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stored_projects import DEFAULT, Defaults, data, project, undata  # noqa: E402

TOOL = sys.argv[1]
failures = []

A = "AAAAAAAA-0000-4000-8000-000000000001"
B = "BBBBBBBB-0000-4000-8000-000000000002"
W = "CCCCCCCC-0000-4000-8000-000000000003"
UNKNOWN = "EEEEEEEE-0000-4000-8000-000000000005"


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


class Store(Defaults):
    def __init__(self, root):
        super().__init__(root)
        projects = [
            project(DEFAULT, "Terminal", isDefault=True, folderPath=self.home),
            project(A, "A", folderPath="/src/a"),
            project(B, "B", folderPath="/src/b"),
            project(W, "W", folderPath="/src/w", activeWorkspaceId="CCCCCCCC-0000-4000-8000-0000000000C1",
                    workspaces=[{"id": "CCCCCCCC-0000-4000-8000-0000000000C1", "name": "main",
                                 "folderPath": "/src/w", "isPrimary": True, "createdAt": 1},
                                {"id": "CCCCCCCC-0000-4000-8000-0000000000C2", "name": "wt",
                                 "folderPath": "/src/w-wt", "isPrimary": False, "createdAt": 1}]),
        ]
        preset = {"id": "DDDDDDDD-0000-4000-8000-000000000001", "name": "Two", "shape": {"leaf": {}}}
        self.write({
            "vorlix.sidebar.projects": data(projects),
            "vorlix.sidebar.currentProjectId": W,
            "vorlix.sidebar.recentFolders": data([
                {"id": "DDDDDDDD-0000-4000-8000-000000000002", "path": "/src/w", "lastVisited": 8e8,
                 "projectId": W},
                {"id": "DDDDDDDD-0000-4000-8000-000000000003", "path": "/src/a", "lastVisited": 7e8,
                 "projectId": A}]),
            "vorlix.splits.layoutPresets": data({W: [preset], A: [preset]}),
        })

    def ids(self):
        return [p["id"] for p in undata(self.read()["vorlix.sidebar.projects"])]

    def run(self, args, status=0):
        done = subprocess.run([TOOL] + args, capture_output=True, text=True, timeout=60, env=self.env)
        check(f"exit of {args} ({done.stderr.strip()})", done.returncode, status)
        return done.stdout.rstrip("\n")


def modelled_move(order, id, position):
    """Where a project lands: never above a default project that stands first."""
    if id not in order or id == DEFAULT:
        return order
    rest = [p for p in order if p != id]
    first = 1 if rest and rest[0] == DEFAULT else 0
    rest.insert(max(first, min(len(rest), position - 1)), id)
    return rest


def check_moves(root):
    store = Store(os.path.join(root, "moves"))
    order = store.ids()
    for id, position in [(B, 1), (A, 0), (W, -3), (A, 99), (DEFAULT, 4), (UNKNOWN, 1), (B, 3), (W, 2)]:
        order = modelled_move(order, id, position)
        printed = json.loads(store.run(["move", id, str(position)]))
        check(f"move {id} to {position}: printed", printed, order)
        check(f"move {id} to {position}: stored", store.ids(), order)
    for bad in [["move", A], ["move", "nope", "1"], ["move", A, "x"], ["move", A, "1", "2"]]:
        store.run(bad, status=2)


def check_removal(root):
    store = Store(os.path.join(root, "removal"))
    before = store.read()
    for id in [DEFAULT, UNKNOWN]:
        check(f"remove {id}", json.loads(store.run(["remove", id, "--delete-history"])),
              {"removed": False, "errors": []})
    check("refusals change nothing", store.ids(), [DEFAULT, A, B, W])
    check("nor the other stores", undata(store.read()["vorlix.sidebar.recentFolders"]),
          undata(before["vorlix.sidebar.recentFolders"]))

    check("remove W", json.loads(store.run(["remove", W])), {"removed": True, "errors": []})
    after = store.read()
    check("W is gone, A unchanged", store.ids(), [DEFAULT, A, B])
    check("the one before W is current", after["vorlix.sidebar.currentProjectId"], B)
    check("recent folders stay, W's without its project",
          [(f["path"], f.get("projectId")) for f in undata(after["vorlix.sidebar.recentFolders"])],
          [("/src/w", None), ("/src/a", A)])
    check("W's layout presets went", sorted(undata(after["vorlix.splits.layoutPresets"])), [A])

    # Without a worktree runner installed, git cannot be asked: each worktree
    # reports its error, and the project goes anyway.
    store = Store(os.path.join(root, "worktrees"))
    printed = json.loads(store.run(["remove", W, "--with-worktrees", "--delete-history"]))
    check("removed with its worktrees", printed["removed"], True)
    check("one error for the one worktree", len(printed["errors"]), 1)
    check("the list after", store.ids(), [DEFAULT, A, B])
    for bad in [["remove"], ["remove", "nope"], ["remove", W, "--force"]]:
        store.run(bad, status=2)


def main():
    with tempfile.TemporaryDirectory() as root:
        check_moves(root)
        check_removal(root)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
