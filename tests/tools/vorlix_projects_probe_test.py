#!/usr/bin/env python3
"""vorlix-projects probe against repositories made here, with git as the oracle.

Each folder's branch, dirty flag and upstream counts must be what git itself
reports; a folder in no repository has no snapshot; under --merge a
workspace branch already in origin's main is merged, one with its own
commit is not, and the base branch itself has no answer; the lines come in the order the folders were given.
"""

import json
import os
import subprocess
import sys
import tempfile

from git_repositories import ENV, commit, git

TOOL = sys.argv[1]
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def probe(*args):
    done = subprocess.run([TOOL, "probe", *args], capture_output=True, text=True, timeout=60)
    check(f"exit of probe {args}", done.returncode, 0)
    return [json.loads(line) for line in done.stdout.splitlines()]


def oracle(folder):
    """The snapshot as git's own commands tell it."""
    try:
        behind, ahead = map(int, git(folder, "rev-list", "--left-right", "--count", "@{u}...HEAD").split())
    except subprocess.CalledProcessError:
        behind, ahead = 0, 0
    return {"branch": git(folder, "rev-parse", "--abbrev-ref", "HEAD"),
            "isDirty": git(folder, "status", "--porcelain") != "", "ahead": ahead, "behind": behind,
            "mergedIntoBase": None}


with tempfile.TemporaryDirectory() as root:
    upstream = os.path.join(root, "upstream.git")
    subprocess.run(["git", "init", "-q", "--bare", "-b", "main", upstream], check=True, env=ENV)
    seed = os.path.join(root, "seed")
    subprocess.run(["git", "init", "-q", "-b", "main", seed], check=True, env=ENV)
    commit(seed, "base.txt")
    git(seed, "push", "-q", upstream, "main")
    clean, dirty = os.path.join(root, "clean"), os.path.join(root, "dirty")
    for clone in (clean, dirty):
        git(root, "clone", "-q", upstream, clone)
    commit(clean, "ahead.txt")
    with open(os.path.join(dirty, "untracked.txt"), "w") as file:
        file.write("new")
    plain = os.path.join(root, "plain")
    os.mkdir(plain)

    folders = [dirty, plain, clean, os.path.join(clean, ".")]
    lines = probe(*folders)
    check("folders in order", [line["folder"] for line in lines], folders)
    for line in lines:
        expected = None if line["folder"] == plain else oracle(line["folder"])
        check(f"snapshot of {line['folder']}", line["snapshot"], expected)

    landed, open_ = os.path.join(root, "landed"), os.path.join(root, "open")
    git(clean, "worktree", "add", "-q", "-b", "landed", landed, "origin/main")
    git(clean, "worktree", "add", "-q", "-b", "open", open_, "origin/main")
    commit(open_, "open.txt")
    merged = {line["folder"]: line["snapshot"]["mergedIntoBase"] for line in probe("--merge", clean, landed, open_)}
    # The base branch itself has no answer.
    check("merged answers", merged, {clean: None, landed: True, open_: False})

    usage = subprocess.run([TOOL, "probe", "--merge"], capture_output=True, text=True, timeout=60)
    check("exit without folders", usage.returncode, 2)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
