#!/usr/bin/env python3
"""vorlix-projects settings-save against user defaults written here.

The defaults hold the default project, A (with an icon, emoji, environment
overlay and font size) and W (a primary checkout and a worktree, the worktree
active). What the tool prints is checked against what it stored, read back
from defaults.json.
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
W = "CCCCCCCC-0000-4000-8000-000000000003"
W_MAIN = "CCCCCCCC-0000-4000-8000-0000000000C1"
W_TREE = "CCCCCCCC-0000-4000-8000-0000000000C2"
UNKNOWN = "EEEEEEEE-0000-4000-8000-000000000005"


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


class Store(Defaults):
    def __init__(self, root):
        super().__init__(root)
        projects = [
            project(DEFAULT, "Terminal", isDefault=True, folderPath=self.home),
            project(A, "A", folderPath="/src/a", iconPath="/icons/a.png", emoji="🅰",
                    envOverlay={"PORT": "3000"}, fontSize=12.5, theme="Nord", detectedKind="generic"),
            project(W, "W", folderPath="/src/w-wt", activeWorkspaceId=W_TREE, detectedKind="generic",
                    workspaces=[{"id": W_MAIN, "name": "main", "folderPath": "/src/w", "isPrimary": True,
                                 "createdAt": 1},
                                {"id": W_TREE, "name": "wt", "folderPath": "/src/w-wt", "isPrimary": False,
                                 "createdAt": 1}]),
        ]
        self.write({"vorlix.sidebar.projects": data(projects), "vorlix.sidebar.currentProjectId": A})

    def stored(self, id):
        listed = undata(self.read()["vorlix.sidebar.projects"])
        return next(p for p in listed if p["id"] == id)

    def save(self, args, status=0):
        done = subprocess.run([TOOL, "settings-save"] + args, capture_output=True, text=True, timeout=60,
                              env=self.env)
        check(f"exit of {args} ({done.stderr.strip()})", done.returncode, status)
        return done.stdout.rstrip("\n")


def check_save(root):
    store = Store(os.path.join(root, "save"))
    printed = json.loads(store.save([A, "name=  ", "fontSizeText= 14 ", "iconPath=",
                                     "browserAdditionalURLsText=\\r\\nhttp://a  \\r\\n\\r\\n\thttp://b\\n",
                                     "colorHex= #FF8800 ", "theme=", "xcodeScheme= App ", "startupCommand=npm start"]))
    check("printed is stored", printed, store.stored(A))
    expected = {"name": "A", "fontSize": 14, "browserAdditionalURLs": ["http://a", "http://b"],
                "colorHex": "#FF8800", "xcodeScheme": "App", "startupCommand": "npm start",
                "emoji": "🅰", "envOverlay": {"PORT": "3000"}, "folderPath": "/src/a"}
    for key, value in expected.items():
        check(f"A's {key}", printed.get(key), value)
    for gone in ["iconPath", "theme"]:
        check(f"A's {gone} cleared", gone in printed, False)

    printed = json.loads(store.save([A, "fontSizeText=12pt", r"browserAdditionalURLsText= \n\r\n"]))
    check("an unreadable size saves none", "fontSize" in printed, False)
    check("blank lines save no addresses", "browserAdditionalURLs" in printed, False)

    printed = json.loads(store.save([W, "folderPath=/moved"]))
    check("the worktree stays the project's folder", printed["folderPath"], "/src/w-wt")
    check("the primary checkout moves", [w["folderPath"] for w in printed["workspaces"]], ["/moved", "/src/w-wt"])

    store.save([UNKNOWN, "name=X"], status=1)
    for bad in [[], ["nope"], [A, "name"], [A, "emoji=x"], [A, "isDefault=true"]]:
        store.save(bad, status=2)


def main():
    with tempfile.TemporaryDirectory() as root:
        check_save(root)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
