#!/usr/bin/env python3
"""vorlix-projects watch against real git operations in repositories made here.

Each git operation either changes what a probe would read (a commit, a
checkout in a linked worktree, a commit on a branch in a new namespace
folder), and then the watcher must name exactly the projects that share the
repository, in one line, or it touches only object storage, reflogs or lock
files, or a folder beside the metadata, and then nothing may be reported.
"""

import os
import select
import subprocess
import sys
import tempfile
import time
import uuid

from git_repositories import ENV, commit, git

TOOL = sys.argv[1]
LATENCY = 0.3
# Long enough for git's writes to settle and a held batch to come out.
QUIET = 1.5
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def new_repository(folder):
    subprocess.run(["git", "init", "-q", "-b", "main", folder], check=True, env=ENV)
    commit(folder, "first.txt")
    return folder


class Watch:
    """The tool watching `targets` (pairs of id and folder)."""

    def __init__(self, targets, sentinel):
        self.process = subprocess.Popen([TOOL, "watch", "--latency", str(LATENCY),
                                         *[f"{id_}={folder}" for id_, folder in targets]],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        # The watches are in place once a change to a file git never writes
        # on its own gets through.
        deadline = time.monotonic() + 20
        while not self.lines(0.5):
            if time.monotonic() > deadline:
                raise SystemExit("the watcher never reported the sentinel change")
            with open(sentinel, "a") as file:
                file.write("x")
        self.lines(QUIET)

    def lines(self, wait):
        """The lines printed within `wait` seconds after the last one."""
        got = []
        while select.select([self.process.stdout], [], [], wait)[0]:
            line = self.process.stdout.readline()
            if not line:
                break
            got.append(line.rstrip("\n"))
        return got

    def close(self):
        self.process.stdin.close()
        check("exit of watch", self.process.wait(timeout=20), 0)


def ids(*values):
    return " ".join(sorted(str(value).upper() for value in values))


with tempfile.TemporaryDirectory() as root:
    root = os.path.realpath(root)
    repo = new_repository(os.path.join(root, "repo"))
    linked = os.path.join(root, "linked")
    git(repo, "worktree", "add", "-q", "-b", "side", linked)
    git(repo, "branch", "other")
    neighbour = new_repository(os.path.join(root, "repo-2"))
    os.mkdir(os.path.join(repo, ".git-backup"))
    outside = os.path.join(root, "plain")
    os.mkdir(outside)

    checkout, worktree, lonely = uuid.uuid4(), uuid.uuid4(), uuid.uuid4()
    watch = Watch([(checkout, os.path.join(repo, "src", "..")), (worktree, linked), (lonely, outside)],
                  os.path.join(repo, ".git", "description"))

    tasks = os.path.join("/proc", str(watch.process.pid), "task")
    names = {open(os.path.join(tasks, task, "comm")).read().strip() for task in os.listdir(tasks)}
    # "git-metadata-watch" as Linux keeps it, in 15 bytes.
    check("the watch thread", "git-metadata-wa" in names, True)

    with open(os.path.join(repo, "second.txt"), "w") as file:
        file.write("second")
    git(repo, "add", "second.txt")
    check("staging a file", watch.lines(QUIET), [ids(checkout, worktree)])
    git(repo, "commit", "-q", "-m", "second")
    check("a commit", watch.lines(QUIET), [ids(checkout, worktree)])

    with open(os.path.join(root, "blob.txt"), "w") as file:
        file.write("a blob")
    git(repo, "hash-object", "-w", os.path.join(root, "blob.txt"))
    with open(os.path.join(repo, ".git", "logs", "HEAD"), "a") as file:
        file.write("0" * 40 + " " + "1" * 40 + " Test <test@example.com> 0 +0000\treflog append\n")
    with open(os.path.join(repo, ".git", "index.lock"), "w"):
        pass
    os.remove(os.path.join(repo, ".git", "index.lock"))
    with open(os.path.join(linked, "untracked.txt"), "w") as file:
        file.write("outside the metadata")
    with open(os.path.join(repo, ".git-backup", "HEAD"), "w") as file:
        file.write("a sibling folder")
    commit(neighbour, "elsewhere.txt")
    check("objects, a reflog, a lock, work files, a sibling folder and another repository", watch.lines(QUIET), [])

    git(linked, "checkout", "-q", "other")
    check("a checkout in the linked worktree", watch.lines(QUIET), [ids(checkout, worktree)])

    # The branch's folder is new; the commit written to it later touches
    # nothing but that folder, objects and reflogs.
    git(repo, "branch", "feature/x")
    check("a new branch namespace", watch.lines(QUIET), [ids(checkout, worktree)])
    tree = git(repo, "rev-parse", "HEAD^{tree}")
    made = git(repo, "commit-tree", tree, "-p", "feature/x", "-m", "on feature/x")
    git(repo, "update-ref", "refs/heads/feature/x", made)
    check("a commit on feature/x", watch.lines(QUIET), [ids(checkout, worktree)])
    watch.close()

    for arguments in (["watch"], ["watch", "--latency", "-1", f"{checkout}={repo}"],
                      ["watch", "--latency", "soon", f"{checkout}={repo}"], ["watch", f"{repo}"],
                      ["watch", "not-an-id=" + repo], ["watch", f"{checkout}="]):
        usage = subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=20)
        check(f"exit of {arguments}", usage.returncode, 2)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
