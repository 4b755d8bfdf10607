#!/usr/bin/env python3
"""vorlix-sidebar dialog against the dialog texts written out here, apart
from the application's code: every kind of project and workspace dialog,
with worktree counts from none to many, folders under a HOME of the test's
own, and a bad command line.

usage: vorlix_sidebar_dialogs_test.py PATH-TO-vorlix-sidebar
"""

import json
import os
import subprocess
import sys
import tempfile
import uuid

failures = []

WORKTREE_BOX = "Also delete on-disk worktrees (uncommitted changes will be lost)"
HISTORY_BOX = "Also delete agent history (otherwise sessions are kept globally)"
MOVES = "Open windows in this project will move to another project."
ADVICE = "Update the project's folder in Project Settings to point at a valid checkout."
SETTINGS = "Open Project Settings…"


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def dialog(tool, kind, value, env=None):
    done = subprocess.run([tool, "dialog", kind, json.dumps(value)], capture_output=True, text=True, timeout=60,
                          env=env)
    check(f"exit of dialog {kind} {value}", done.returncode, 0)
    text = done.stdout.strip()
    return None if text == "none" else json.loads(text)


def expected(message, informative, buttons, style="warning", destructive=None, escape=None, checkboxes=(),
             field=None):
    return {"style": style, "message": message, "informative": informative, "buttons": list(buttons),
            "destructive": destructive, "escape": escape,
            "checkboxes": [{"title": title, "checked": False} for title in checkboxes], "field": field}


def delete_expected(name, worktrees):
    if not worktrees:
        return expected(f'Delete "{name}"?', MOVES, ["Delete", "Cancel"], destructive=0, escape=1,
                        checkboxes=[HISTORY_BOX])
    listed = ", ".join(worktrees[:3]) + (", …" if len(worktrees) > 3 else "")
    noun = "worktree" if len(worktrees) == 1 else "worktrees"
    text = f"This project has {len(worktrees)} extra {noun} ({listed}). {MOVES}"
    return expected(f'Delete "{name}"?', text, ["Delete", "Cancel"], destructive=0, escape=1,
                    checkboxes=[WORKTREE_BOX, HISTORY_BOX])


def check_delete(tool):
    for count in [0, 1, 2, 3, 4, 5, 9]:
        names = [f"feature-{index}" for index in range(count)]
        workspaces = [{"name": "main", "folderPath": "/r", "isPrimary": True}]
        # The primary checkout may sit anywhere in the list; only the others count.
        for position, name in enumerate(names):
            workspaces.insert(len(workspaces) if position % 2 else 0, {"name": name, "folderPath": "/w/" + name})
        ordered = [w["name"] for w in workspaces if not w.get("isPrimary")]
        got = dialog(tool, "delete", {"name": "Shop", "folderPath": "/r", "workspaces": workspaces})
        check(f"delete with {count} worktrees", got, delete_expected("Shop", ordered))


def check_fixed(tool):
    check("rename", dialog(tool, "rename", {"name": "Shop"}),
          expected("Rename Project", "Enter a new name for this project.", ["Rename", "Cancel"],
                   style="informational", field={"value": "Shop", "placeholder": "Project name"}))
    check("agent-running", dialog(tool, "agent-running", "Shop"),
          expected('An agent is running in "Shop"', "Deleting the project will cancel the in-flight turn. Continue?",
                   ["Cancel & Continue", "Keep Running"], escape=1))
    check("failures", dialog(tool, "failures", ["one failed", "two failed"]),
          expected("Some worktrees couldn't be removed", "one failed\ntwo failed", []))
    uncommitted_text = ("Your edits will stay safely in that workspace's folder, but the foreground tab will switch to "
                        "the new workspace. Commit / stash first if you want to come back to a clean slate.")
    for left, shown in [("feature", "feature"), (None, "current")]:
        check(f"uncommitted {left}", dialog(tool, "uncommitted", left),
              expected(f'Worktree "{shown}" has uncommitted changes', uncommitted_text, ["Switch Anyway", "Cancel"],
                       style="informational", escape=1))
    check("missing primary", dialog(tool, "missing-folder", {"name": "main", "folderPath": "~/r", "isPrimary": True}),
          expected("Primary folder is missing",
                   f"The primary folder for this project no longer exists:\n~/r\n\n{ADVICE}", [SETTINGS, "Cancel"],
                   escape=1))
    check("missing worktree", dialog(tool, "missing-folder", {"name": "wt", "folderPath": "~/w"}),
          expected("Worktree folder is missing",
                   'The folder for "wt" no longer exists:\n~/w\n\n'
                   "Opening a tab here would land you in a shell at $HOME. Remove the worktree entry?",
                   ["Remove Worktree", "Keep"], destructive=0, escape=1))
    check("pull-request", dialog(tool, "pull-request", {"name": "wt", "folderPath": "/w"}),
          expected('Open PR for "wt"',
                   "Runs `git push -u origin <branch>` then `gh pr create --fill`. Title and body are inferred from "
                   "the branch's commits. Requires `gh` installed and authenticated.", ["Open PR", "Cancel"],
                   escape=1, checkboxes=["Open as draft"]))
    check("pull-request-error", dialog(tool, "pull-request-error", "push rejected"),
          expected("Couldn't open the pull request", "push rejected", []))


def check_folders(tool):
    with tempfile.TemporaryDirectory() as home:
        os.makedirs(os.path.join(home, "code"))
        env = dict(os.environ, HOME=home)
        missing = "/nowhere/" + uuid.uuid4().hex
        active = str(uuid.uuid4())
        cases = [
            ("tilde folder", {"name": "T", "folderPath": "~/code"}, None),
            ("home itself", {"name": "T", "folderPath": "~"}, None),
            ("padded missing", {"name": "P", "folderPath": f"  {missing}\n"},
             expected("Project folder is missing", f'The folder for "P" no longer exists:\n{missing}\n\n{ADVICE}',
                      [SETTINGS, "Cancel"])),
            ("tilde missing", {"name": "P", "folderPath": "~/gone"},
             expected("Project folder is missing", f'The folder for "P" no longer exists:\n~/gone\n\n{ADVICE}',
                      [SETTINGS, "Cancel"])),
            ("no folder", {"name": "U"},
             expected("Project has no folder",
                      '"U" doesn\'t have a folder set yet. Set one in Project Settings so new tabs land in the right '
                      "place instead of $HOME.", [SETTINGS, "Cancel"])),
            ("blank folder", {"name": "U", "folderPath": " \t"},
             expected("Project has no folder",
                      '"U" doesn\'t have a folder set yet. Set one in Project Settings so new tabs land in the right '
                      "place instead of $HOME.", [SETTINGS, "Cancel"])),
            ("active workspace missing", {"name": "W", "folderPath": home, "activeWorkspaceId": active,
                                          "workspaces": [{"name": "main", "folderPath": home, "isPrimary": True},
                                                         {"id": active, "name": "f", "folderPath": missing}]},
             expected("Project folder is missing", f'The folder for "W" no longer exists:\n{missing}\n\n{ADVICE}',
                      [SETTINGS, "Cancel"])),
        ]
        for what, project, answer in cases:
            check(f"folder-check {what}", dialog(tool, "folder-check", project, env), answer)


def check_bad_usage(tool):
    for args in [["dialog"], ["dialog", "rename"], ["dialog", "unknown", "{}"], ["dialog", "rename", "{"]]:
        done = subprocess.run([tool, *args], capture_output=True, text=True, timeout=60)
        check(f"exit of {args}", done.returncode, 2)


def main():
    tool = sys.argv[1]
    check_delete(tool)
    check_fixed(tool)
    check_folders(tool)
    check_bad_usage(tool)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
