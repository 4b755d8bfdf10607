"""vorlix-worktrees against git run on repositories made in a temporary folder of the test's own."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from git_repositories import ENV, commit, git  # noqa: E402

TOOL = sys.argv[1]
failures = []


def run(*args, stdin=""):
    done = subprocess.run([TOOL, *args], input=stdin, capture_output=True, text=True, env=ENV, timeout=120)
    return done.returncode, json.loads(done.stdout)


def check(name, got, expected):
    if got != expected:
        failures.append(f"{name}: got {got!r}, expected {expected!r}")


def check_pure():
    for name, rule in [("head", None), ("x@y", None), ("-", "Cannot start with '-' (git treats it as a flag)"),
                       ("x@{1}", "Cannot contain '@{'"), ("a..b", "Cannot contain '..'")]:
        check(f"validate {name}", run("validate", name), (0, rule))
    check("glob star crosses slashes", run("glob", "a*z", "a/b/z"), (0, True))
    check("glob question is one", run("glob", "a?", "abc"), (0, False))
    check("matches folder entry", run("matches", "a/node_modules/", "node_modules"), (0, True))
    check("matches path glob", run("matches", "app.json", "config/*.json"), (0, False))
    check("matches no globs", run("matches", ".env"), (0, False))
    check("describe prefers stderr", run("describe", json.dumps({"exitCode": 1, "output": "o", "stderrOutput": " e \n"}),
                                         "git add"), (0, "git add: e"))
    check("describe timeout", run("describe", json.dumps({"timedOut": True}), "fetch"), (0, "fetch: timed out"))
    porcelain = "worktree /a\nHEAD 1\nbranch refs/heads/main\n\nworktree /b\nHEAD 2\ndetached"
    check("parse", run("parse", stdin=porcelain),
          (0, [{"path": "/a", "branch": "main", "isMain": True}, {"path": "/b", "branch": None, "isMain": False}]))


def check_repositories(root):
    app = os.path.join(root, "app")
    origin = os.path.join(root, "origin.git")
    os.makedirs(app)
    git(app, "init", "-q", "-b", "main")
    with open(os.path.join(app, ".gitignore"), "w") as file:
        file.write(".env\n")
    git(app, "add", ".gitignore")
    commit(app, "README")
    git(root, "init", "-q", "--bare", origin)
    git(app, "remote", "add", "origin", origin)
    git(app, "push", "-q", "origin", "main")
    with open(os.path.join(app, ".env"), "w") as file:
        file.write("SECRET=1\n")

    feature = os.path.join(root, "worktrees", "feature")
    status, outcome = run("create", json.dumps({"sourceFolder": app, "targetFolder": feature, "branchName": "feature",
                                                "envCopyGlobs": [".env"], "pushToRemote": True}))
    check("create", (status, outcome["createdBranch"], outcome["copiedFiles"], outcome["pushResult"]),
          (0, True, [".env"], {"kind": "pushed", "remote": "origin"}))
    check("create lists the worktree", f"worktree {feature}\n" in git(app, "worktree", "list", "--porcelain") + "\n",
          True)
    check("env file copied", open(os.path.join(feature, ".env")).read(), "SECRET=1\n")
    status, listed = run("list", app)
    check("list", (status, [entry["path"] for entry in listed][1:], listed[1]["branch"]), (0, [feature], "feature"))
    check("current", run("current", feature), (0, "feature"))
    check("uncommitted clean", run("uncommitted", feature), (0, False))

    with open(os.path.join(feature, "work"), "w") as file:
        file.write("work\n")
    check("uncommitted", run("uncommitted", feature), (0, True))
    check("changed keeps git's lines", run("changed", feature), (0, ["?? work"]))
    check("blank message", run("commit", feature, "  \n"),
          (1, {"error": "gitFailed", "text": "git failed: Commit message is required"}))
    status, hash_ = run("commit", feature, "work")
    check("commit gives the hash", (status, hash_), (0, git(feature, "rev-parse", "HEAD")))
    check("push", run("push", feature), (0, {"kind": "pushed", "remote": "origin"}))
    check("pushed to origin", git(origin, "rev-parse", "feature"), hash_)
    check("fetch", run("fetch", feature), (0, None))
    check("default", run("default", app), (0, "main"))
    status, branches = run("branches", app)
    check("branches", (status, sorted(branches)), (0, ["feature", "main"]))

    check("rename onto an existing name", run("rename", app, "feature", "main"), (0, False))
    git(app, "branch", "spare")
    check("rename", run("rename", app, "spare", "extra"), (0, True))
    check("renamed", git(app, "branch", "--list", "extra").strip(), "extra")

    git(feature, "checkout", "-q", "--detach")
    check("detached push", run("push", feature),
          (1, {"error": "noBranch", "text": "Worktree is in detached HEAD — open a branch first."}))

    check("remove", run("remove", app, feature), (0, None))
    check("removed folder", os.path.exists(feature), False)
    check("delete branch", run("delete-branch", app, "--force", "feature"), (0, None))
    plain = os.path.join(root, "plain")
    os.makedirs(plain)
    check("delete branch elsewhere", run("delete-branch", plain, "x"), (0, "not a git repository: " + plain))

    made = os.path.join(root, "worktrees", "made")
    status, outcome = run("create", json.dumps({"sourceFolder": app, "targetFolder": made, "branchName": "made"}))
    check("create without push", (status, outcome["pushResult"]), (0, {"kind": "notRequested"}))
    check("rollback", run("rollback", app, json.dumps(outcome)), (0, None))
    check("rolled back", (os.path.exists(made), git(app, "branch", "--list", "made")), (False, ""))

    check("bad name", run("create", json.dumps({"sourceFolder": app, "targetFolder": made, "branchName": "a..b"})),
          (1, {"error": "invalidBranchName", "text": "Invalid branch name: Cannot contain '..'"}))
    check("no source", run("create", json.dumps({"sourceFolder": os.path.join(root, "gone"), "targetFolder": made,
                                                 "branchName": "x"})),
          (1, {"error": "sourceNotFound", "text": "Source folder does not exist: " + os.path.join(root, "gone")}))
    check("list elsewhere", run("list", os.path.join(root, "gone")), (0, None))


def main():
    check_pure()
    root = tempfile.mkdtemp(prefix="vorlix-worktrees-")
    try:
        ENV["HOME"] = root
        check_repositories(root)
    finally:
        shutil.rmtree(root)
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
