#!/usr/bin/env python3
"""vorlix-projects ws against oracles of its own.

A worktree's folder name is checked against a rule written here over
Python's Unicode categories; the default worktrees folder, its warning and
the primary checkout against folders made here, with a HOME of the test's.
"""

import json
import os
import random
import subprocess
import sys
import tempfile
import unicodedata

TOOL = sys.argv[1]
failures = []
WARNING = ("This folder sits inside the primary checkout. Tools that scan the primary (ripgrep, eslint, watchers) "
           "will recurse into every worktree's files. Consider moving it to a sibling directory.")


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def run(args, env=None, status=0):
    done = subprocess.run([TOOL] + args, capture_output=True, text=True, timeout=60, env=env)
    check(f"exit of {args}", done.returncode, status)
    return done.stdout[:-1] if done.stdout.endswith("\n") else done.stdout


def sanitized(branch):
    """The folder-name rule, from the Unicode categories alone."""
    kept = ""
    for c in branch.strip():
        if c in "/ ":
            kept += "-"
        elif c in "-_." or unicodedata.category(c)[0] in "LN":
            kept += c
    return kept.strip("-_.") or "worktree"


SAMPLES = ["feature/login page", "--x--", "a:b", "###", "  ", "release/2.0_rc1", "über/straße", "日本語 ブランチ",
           "fix-٣", "🚀launch", "a\tb", "x~y^z", "..dots..", "Ω/ω"]
ALPHABET = "aZ09-_./ :~*?é日٣🚀\u0301\u00a0"
rng = random.Random(188)
SAMPLES += ["".join(rng.choice(ALPHABET) for _ in range(rng.randint(0, 12))) for _ in range(200)]
for branch in SAMPLES:
    check(f"sanitize {branch!r}", run(["ws", "sanitize", branch]), sanitized(branch))


def project(**fields):
    record = {"id": "AAAAAAAA-0000-4000-8000-000000000001", "name": "Shop", "hiddenFromRail": False,
              "isDefault": False}
    record.update(fields)
    return json.dumps(record)


with tempfile.TemporaryDirectory() as root:
    env = dict(os.environ, HOME=os.path.join(root, "home"))
    shop = os.path.join(root, "shop")
    os.makedirs(shop)
    worktrees = shop + "-worktrees"
    ask = lambda helper, **fields: run(["ws", helper, project(**fields)], env)

    check("default beside the checkout", ask("default-folder", folderPath=shop), worktrees)
    with open(shop + "-workspaces", "w") as file:
        file.write("not a folder")
    check("a file named -workspaces", ask("default-folder", folderPath=shop), worktrees)
    os.remove(shop + "-workspaces")
    os.makedirs(shop + "-workspaces")
    check("an existing -workspaces folder", ask("default-folder", folderPath=shop), shop + "-workspaces")
    check("a chosen folder under ~", ask("default-folder", folderPath=shop, workspacesFolder="~/wt"),
          os.path.join(env["HOME"], "wt"))
    check("no folder at all", ask("default-folder"), "")

    primary = {"id": "BBBBBBBB-0000-4000-8000-000000000002", "name": "main", "folderPath": f" {shop} ",
               "isPrimary": True, "createdAt": 1}
    check("primary of a workspace list", ask("primary", folderPath="/elsewhere", workspaces=[primary]), shop)
    check("primary of the project's folder", ask("primary", folderPath=shop), shop)
    check("no primary", ask("primary"), "")

    for chosen in [shop, shop + "/", shop + "/wt", shop + "/./a/../wt", "~/../shop/wt"]:
        inside = os.path.normpath(env["HOME"] + chosen[1:] if chosen.startswith("~") else chosen)
        expected = WARNING if inside == shop or inside.startswith(shop + "/") else ""
        check(f"warning for {chosen}", ask("warning", folderPath=shop, workspacesFolder=chosen), expected)
    for chosen in [worktrees, shop + "2", root]:
        check(f"no warning for {chosen}", ask("warning", folderPath=shop, workspacesFolder=chosen), "")

run(["ws", "primary", "{\"name\": 1}"], status=1)
run(["ws", "nothing", "x"], status=2)
run(["ws", "sanitize"], status=2)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
