#!/usr/bin/env python3
"""vorlix-portable setup and skills on real folders: projects in temporary
git repositories, checked with git's own view of them (`git status
--porcelain` shows neither file, `git check-ignore` names both) and with
file hashes and times for the runs that must change nothing; the skills
installed from the texts the build ships, under a temporary HOME, and found
through an installed copy of the resources.

usage: vorlix_portable_claude_test.py PATH-TO-vorlix-portable BUILD-DIR PATH-TO-cmake
"""

import hashlib
import json
import os
import subprocess
import sys
import tempfile

failures = []
HEADER = "# VORLIX: Claude Code integration files (see specs/claude-code-worktrees)"
BLOCK = HEADER + "\nVORLIX.md\nCLAUDE.local.md\n"
MARKER = ("# Managed by VORLIX.\n# Delete this file to detach the skill dir from VORLIX \u2014 install/uninstall\n"
          "# will then leave it alone.")
SKILLS = ["vorlix-terminal", "vorlix-browser", "vorlix-connections", "vorlix-automation", "vorlix-worktrees",
          "vorlix-desktop"]
GIT_ENV = {"GIT_CONFIG_GLOBAL": "/dev/null", "GIT_CONFIG_NOSYSTEM": "1", "PATH": "/usr/bin:/bin"}


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def git(folder, *args):
    done = subprocess.run(["git", "-C", folder, *args], capture_output=True, text=True, env=GIT_ENV, timeout=60)
    return done.stdout


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def write(path, data, mode="w"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode) as f:
        f.write(data)


def state(folder):
    """Every file's hash and modification time under `folder`."""
    files = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            files[path] = (hashlib.sha256(read(path, "rb")).hexdigest(), os.stat(path).st_mtime_ns)
    return files


class Tool:
    def __init__(self, path, home):
        self.path = path
        self.env = {"HOME": home, "PATH": "/usr/bin:/bin"}

    def run(self, *args, env=None):
        done = subprocess.run([self.path, *args], capture_output=True, text=True, timeout=60,
                              env={**self.env, **(env or {})})
        lines = done.stdout.splitlines()
        check(f"one answer line for {args}", len(lines), 1)
        return done.returncode, json.loads(lines[0]) if lines else None


def ignored_by_git(what, folder):
    check(f"{what}: git status", git(folder, "status", "--porcelain"), "")
    check(f"{what}: git check-ignore", git(folder, "check-ignore", "VORLIX.md", "CLAUDE.local.md"),
          "VORLIX.md\nCLAUDE.local.md\n")


def setup_cases(tool, root, guide):
    fresh = os.path.join(root, "fresh")
    git(root, "init", "-q", "-b", "main", fresh)
    comments = read(os.path.join(fresh, ".git", "info", "exclude"))
    check("git writes comment lines into a new exclude file", comments.startswith("#"), True)
    os.remove(os.path.join(fresh, ".git", "info", "exclude"))
    check("fresh", tool.run("setup", fresh, guide),
          (0, "VORLIX.md added; @VORLIX.md in CLAUDE.local.md added; git exclude added"))
    check("fresh exclude", read(os.path.join(fresh, ".git", "info", "exclude")), BLOCK)
    check("guide copied", read(os.path.join(fresh, "VORLIX.md")), read(guide))
    ignored_by_git("fresh", fresh)

    before = state(root)
    check("second run", tool.run("setup", fresh, guide),
          (0, "VORLIX.md already in place; @VORLIX.md in CLAUDE.local.md already in place; "
              "git exclude already in place"))
    check("second run changes nothing", state(root), before)
    other_guide = os.path.join(root, "other-guide.md")
    write(other_guide, "another guide")
    check("replace", tool.run("setup", fresh, other_guide, "--replace"),
          (0, "VORLIX.md added; @VORLIX.md in CLAUDE.local.md already in place; git exclude already in place"))
    after = state(root)
    changed = sorted(path for path in after if after[path] != before.get(path))
    check("replace changes only the guide", changed, sorted([other_guide, os.path.join(fresh, "VORLIX.md")]))
    check("replaced guide", read(os.path.join(fresh, "VORLIX.md")), "another guide\n")

    with_comments = os.path.join(root, "with-comments")
    git(root, "init", "-q", "-b", "main", with_comments)
    check("git's comments", tool.run("setup", with_comments, guide)[1].endswith("git exclude updated"), True)
    check("comments kept", read(os.path.join(with_comments, ".git", "info", "exclude")), comments + BLOCK)
    ignored_by_git("with comments", with_comments)

    half = os.path.join(root, "half")
    git(root, "init", "-q", "-b", "main", half)
    write(os.path.join(half, ".git", "info", "exclude"), "VORLIX.md")
    write(os.path.join(half, "CLAUDE.local.md"), "my notes")
    check("half", tool.run("setup", half, guide),
          (0, "VORLIX.md added; @VORLIX.md in CLAUDE.local.md updated; git exclude updated"))
    check("half exclude", read(os.path.join(half, ".git", "info", "exclude")),
          "VORLIX.md\n" + HEADER + "\nCLAUDE.local.md\n")
    check("half local", read(os.path.join(half, "CLAUDE.local.md")), "my notes\n\n@VORLIX.md\n")
    ignored_by_git("half", half)

    for text, expected in [("\t @VORLIX.md \t\n", "already in place"), ("@VORLIX.md is the guide\n", "updated")]:
        folder = os.path.join(root, "import-" + str(len(text)))
        os.makedirs(folder)
        write(os.path.join(folder, "CLAUDE.local.md"), text)
        summary = tool.run("setup", folder, guide)[1]
        check(f"import line {text!r}", summary.split("; ")[1], "@VORLIX.md in CLAUDE.local.md " + expected)

    main = os.path.join(root, "main")
    git(root, "init", "-q", "-b", "main", main)
    git(main, "-c", "user.name=t", "-c", "user.email=t@example.com", "commit", "-q", "--allow-empty", "-m", "first")
    linked = os.path.join(root, "linked")
    git(main, "worktree", "add", "-q", "-b", "feature", linked)
    check("a linked worktree has a .git file", os.path.isfile(os.path.join(linked, ".git")), True)
    check("linked", tool.run("setup", linked, guide)[1].endswith("git exclude updated"), True)
    check("linked exclude lives in the main repository",
          read(os.path.join(main, ".git", "info", "exclude")).endswith(BLOCK), True)
    ignored_by_git("linked", linked)

    plain = os.path.join(root, "plain")
    os.makedirs(plain)
    check("plain", tool.run("setup", plain, guide),
          (0, "VORLIX.md added; @VORLIX.md in CLAUDE.local.md added; git exclude skipped (not a git repository)"))

    latin = os.path.join(root, "latin")
    os.makedirs(latin)
    write(os.path.join(latin, "CLAUDE.local.md"), b"caf\xe9\n", "wb")
    check("not UTF-8", tool.run("setup", latin, guide),
          (1, "VORLIX.md added; @VORLIX.md in CLAUDE.local.md failed: CLAUDE.local.md is not UTF-8 text; "
              "git exclude skipped (not a git repository)"))
    check("not UTF-8 left alone", read(os.path.join(latin, "CLAUDE.local.md"), "rb"), b"caf\xe9\n")

    modes = os.path.join(root, "modes")
    os.makedirs(modes)
    write(os.path.join(modes, "VORLIX.md"), "old")
    os.chmod(os.path.join(modes, "VORLIX.md"), 0o664)
    previous = os.umask(0o022)
    try:
        tool.run("setup", modes, guide, "--replace")
    finally:
        os.umask(previous)
    check("replaced guide keeps its mode", os.stat(os.path.join(modes, "VORLIX.md")).st_mode & 0o7777, 0o664)
    check("a new file has the usual mode", os.stat(os.path.join(modes, "CLAUDE.local.md")).st_mode & 0o7777, 0o644)

    check("a missing guide file", tool.run("setup", plain, os.path.join(root, "absent"))[0], 1)
    check("misuse", tool.run("setup", plain)[0], 2)


def skill_cases(tool, root, build, cmake):
    shipped = os.path.join(build, "share", "vorlix", "docs", "claude-skill")
    check("the build tree's source", tool.run("skills", "source", "--exe", os.path.join(build, "bin", "vorlix")),
          (0, shipped))
    prefix = os.path.join(root, "prefix")
    done = subprocess.run([cmake, "-DCMAKE_INSTALL_PREFIX=" + prefix, "-P",
                           os.path.join(build, "resources", "cmake_install.cmake")],
                          capture_output=True, text=True, timeout=120)
    check("install", done.returncode, 0)
    installed = os.path.join(prefix, "share", "vorlix", "docs", "claude-skill")
    check("the installed application's source",
          tool.run("skills", "source", "--exe", os.path.join(prefix, "bin", "vorlix")), (0, installed))
    check("the documents folder wins", tool.run("skills", "source", "--exe", os.path.join(build, "bin", "vorlix"),
                                                env={"VORLIX_DOCS_DIR": os.path.join(prefix, "share", "vorlix",
                                                                                     "docs")}), (0, installed))
    check("nothing to find", tool.run("skills", "source", "--exe", "/vorlix"), (0, None))
    check("the resources folder", tool.run("skills", "source", "--resources", os.path.join(prefix, "share", "vorlix")),
          (0, installed))

    skills = os.path.join(tool.env["HOME"], ".claude", "skills")
    write(os.path.join(skills, "vorlix-terminal", "SKILL.md"), "the user's own")
    check("install", tool.run("skills", "install", installed, "--server", " work "),
          (0, {"directory": skills, "installed": SKILLS}))
    check("the user's skill is kept", read(os.path.join(skills, "vorlix-terminal", "SKILL.md")), "the user's own")
    for name in SKILLS[1:]:
        folder = os.path.join(skills, name)
        check(f"{name} files", sorted(os.listdir(folder)), [".vorlix-managed", "SKILL.md"])
        check(f"{name} marker", read(os.path.join(folder, ".vorlix-managed")), MARKER)
        body = read(os.path.join(folder, "SKILL.md"))
        check(f"{name} front matter", body.splitlines()[:2], ["---", "name: " + name])
        check(f"{name} names the renamed server", "mcp__work__" in body and "mcp__vorlix__" not in body, True)

    os.remove(os.path.join(skills, "vorlix-browser", ".vorlix-managed"))
    write(os.path.join(skills, "vorlix-browser", "SKILL.md"), "detached")
    write(os.path.join(skills, "vorlix-desktop", "mine.txt"), "mine")
    check("reinstall", tool.run("skills", "install", installed, "--names", "vorlix-browser,vorlix-worktrees")[1],
          {"directory": skills, "installed": ["vorlix-browser", "vorlix-worktrees"]})
    check("detached stays", read(os.path.join(skills, "vorlix-browser", "SKILL.md")), "detached")
    check("reinstalled for the default server",
          "mcp__vorlix__" in read(os.path.join(skills, "vorlix-worktrees", "SKILL.md")), True)
    check("uninstall", tool.run("skills", "uninstall")[1], {"directory": skills})
    check("left after uninstall", sorted(os.listdir(skills)), ["vorlix-browser", "vorlix-desktop", "vorlix-terminal"])
    check("the user's file stays", sorted(os.listdir(os.path.join(skills, "vorlix-desktop"))), ["mine.txt"])
    check("misuse", tool.run("skills", "fly")[0], 2)


def main():
    tool_path, build, cmake = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.realpath(scratch)
        home = os.path.join(root, "home")
        os.makedirs(home)
        tool = Tool(tool_path, home)
        guide = os.path.join(build, "share", "vorlix", "docs", "claude-skill", "VORLIX.md")
        setup_cases(tool, root, guide)
        skill_cases(tool, root, build, cmake)
    for failure in failures:
        print(failure)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
