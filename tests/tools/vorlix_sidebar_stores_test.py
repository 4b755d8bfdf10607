#!/usr/bin/env python3
"""vorlix-sidebar recent and collapse against models of the two stores
written here, apart from the application's code: fixed sessions with the
answers expected of each, and random sessions over several processes, each
command's answer checked against what the model says, and the stored forms
read with Python's own JSON parser.

usage: vorlix_sidebar_stores_test.py PATH-TO-vorlix-sidebar
"""

import glob
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import uuid

HOME = "/home/u"
CAPACITY = 20
UPPER_UUID = re.compile(r"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


class Folders:
    def __init__(self, tool, root):
        self.tool = tool
        self.root = root
        self.env = {"HOME": HOME, "XDG_CONFIG_HOME": os.path.join(root, "config"),
                    "XDG_DATA_HOME": os.path.join(root, "data"), "VORLIX_LOG": "stderr"}

    def run(self, group, commands):
        done = subprocess.run([self.tool, group], input="".join(c + "\n" for c in commands),
                              capture_output=True, text=True, timeout=60, env=self.env)
        check(f"exit of {group} {commands[:2]}", done.returncode, 0)
        answers = done.stdout.splitlines()
        check(f"answers to {commands}", len(answers), len(commands))
        return answers

    def backups(self):
        return sorted(glob.glob(os.path.join(self.root, "data", "vorlix", "backups", "*")))


def standardized(path):
    """The list's lexical form of a path, worked out component by component."""
    if path == "~" or path.startswith("~/"):
        path = HOME + path[1:]
    if not path.startswith("/"):
        while "//" in path:
            path = path.replace("//", "/")
        while "/./" in path:
            path = path.replace("/./", "/")
        return path.rstrip("/") or path
    parts = []
    for part in path.split("/"):
        if part in ("", "."):
            continue
        if part == "..":
            if parts:
                parts.pop()
        else:
            parts.append(part)
    return "/" + "/".join(parts)


class RecentModel:
    """The list as [path, project] pairs, with the undoable clears of a process."""

    def __init__(self):
        self.folders = []
        self.undo = []

    def visit(self, path, project):
        if path is None or not path.strip():
            return
        path = standardized(path.strip())
        self.folders = ([[path, project]] + [f for f in self.folders if f[0] != path])[:CAPACITY]

    def unlink(self, project):
        for folder in self.folders:
            if folder[1] == project:
                folder[1] = None

    def clear(self):
        if self.folders:
            self.undo.append(self.folders)
            self.folders = []

    def undo_clear(self):
        if self.undo:
            self.folders = self.undo.pop()


def check_listing(what, listing, model, earlier_ids):
    entries = json.loads(listing)
    check(f"{what}: paths and projects", [[e["path"], e["projectId"]] for e in entries], model.folders)
    for entry in entries:
        check(f"{what}: id form {entry['id']}", bool(UPPER_UUID.match(entry["id"])), True)
        name = entry["path"].rstrip("/").split("/")[-1] or entry["path"]
        check(f"{what}: display name of {entry['path']}", entry["displayName"], name)
    times = [e["lastVisited"] for e in entries]
    check(f"{what}: most recent first", times, sorted(times, reverse=True))
    check(f"{what}: one id per visit", len({e["id"] for e in entries}), len(entries))
    return {e["path"]: e["id"] for e in entries} | earlier_ids


SPELLINGS = ["/a", "/a/", "/a//b", "/a/./b/", "/a/b/c/..", "~", "~/x", "~/x/", " /a \t", "rel//y/./z",
             "~bob/w", "/"] + [f"/d{n}" for n in range(24)]
PROJECTS = [str(uuid.UUID(int=n * 0x1111)).upper() for n in range(1, 4)]


def random_recent(tool, seed):
    rng = random.Random(seed)
    with tempfile.TemporaryDirectory() as root:
        folders = Folders(tool, root)
        model = RecentModel()
        for process in range(4):
            model.undo = []
            commands, expected = [], []
            for _ in range(rng.randint(10, 40)):
                roll = rng.random()
                if roll < 0.7:
                    path = rng.choice(SPELLINGS + [None, "   "])
                    project = rng.choice([None, None] + PROJECTS)
                    commands.append(f"visit {json.dumps(path)}" + (f" {project.lower()}" if project else ""))
                    model.visit(path, project)
                elif roll < 0.8:
                    project = rng.choice(PROJECTS)
                    commands.append(f"unlink {project}")
                    model.unlink(project)
                elif roll < 0.88:
                    commands.append("clear")
                    model.clear()
                elif roll < 0.96:
                    commands.append("undo")
                    model.undo_clear()
                else:
                    commands.append("redo")
                expected.append(json.dumps([list(f) for f in model.folders]))
            answers = folders.run("recent", [c for pair in zip(commands, ["list"] * len(commands)) for c in pair])
            for index, command in enumerate(commands):
                check(f"seed {seed} process {process}: {command}", answers[2 * index], "ok")
                got = json.loads(answers[2 * index + 1])
                check(f"seed {seed} process {process} after {command}",
                      [[e["path"], e["projectId"]] for e in got], json.loads(expected[index]))
        # What a new process reads is what the last one left.
        listing, stored = folders.run("recent", ["list", "stored"])
        check_listing(f"seed {seed} relaunch", listing, model, {})
        stored = json.loads(stored)
        check(f"seed {seed} stored paths", [e["path"] for e in stored], [f[0] for f in model.folders])
        for entry in stored:
            check(f"seed {seed} stored keys", set(entry), {"id", "path", "lastVisited"} |
                  ({"projectId"} if entry.get("projectId") else set()))
            check(f"seed {seed} seconds since 2001", 7e8 < entry["lastVisited"] < 3e9, True)


def fixed_recent(tool):
    with tempfile.TemporaryDirectory() as root:
        folders = Folders(tool, root)
        first, again = folders.run("recent", ['visit "/home/u/proj/"', "list", 'visit "/home/u/proj"', "list"])[1::2]
        first, again = json.loads(first), json.loads(again)
        check("a second spelling keeps one entry", [e["path"] for e in again], ["/home/u/proj"])
        check("the revisit has a new id", again[0]["id"] != first[0]["id"], True)
        check("the revisit is later", again[0]["lastVisited"] > first[0]["lastVisited"], True)
        check("display name", again[0]["displayName"], "proj")

        answers = folders.run("recent", ['visit "/p" ' + PROJECTS[0], "list", "clear", "list", "undo", "list",
                                         "redo", "list"])
        before, cleared, undone, redone = (json.loads(a) for a in answers[1::2])
        check("clear empties", cleared, [])
        check("undo gives back the same entries", undone, before)
        check("no redo after the undo", redone, before)
        check("the undone list is stored", json.loads(folders.run("recent", ["list"])[0]), before)

        check("unknown commands", folders.run("recent", ["visit 12", "visit \"/x\" nope", "frob"]),
              ["error bad path", "error bad project", "error bad command"])

    with tempfile.TemporaryDirectory() as root:
        folders = Folders(tool, root)
        raw = '[{"id":"0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6","path":"/a"}]'
        answers = folders.run("recent", ["plant " + raw, "list", "stored"])
        check("a list without lastVisited loads empty", answers[1], "[]")
        check("and is not overwritten", answers[2], json.dumps(json.loads(raw), separators=(",", ":")))
        backups = folders.backups()
        check("one backup", len(backups), 1)
        if backups:
            check("backup name", bool(re.search(r"/recent-folders-decode-failure-[^/:]+\.json$", backups[0])), True)
            with open(backups[0]) as backup:
                check("backup holds the raw data", backup.read(), raw)


class CollapseModel:
    def __init__(self):
        self.state = {}

    @staticmethod
    def key(scope, section):
        return ("global" if scope == "global" else scope.upper()) + "|" + section

    def collapsed(self, scope, section, default):
        return self.state.get(self.key(scope, section), default)


def random_collapse(tool, seed):
    rng = random.Random(seed)
    scopes = ["global"] + [p.lower() for p in PROJECTS[:2]] + [PROJECTS[2]]
    sections = ["prompts.stuck", "prompts.recent", "prompts.library.x|y"]
    with tempfile.TemporaryDirectory() as root:
        folders = Folders(tool, root)
        model = CollapseModel()
        for process in range(3):
            commands, expected = [], []
            for _ in range(30):
                scope, section = rng.choice(scopes), rng.choice(sections)
                flag = rng.choice(["true", "false"])
                kind = rng.choice(["set", "setexpanded", "get", "expanded"])
                commands.append(f"{kind} {scope} {section} {flag}")
                value = flag == "true"
                if kind == "set":
                    model.state[model.key(scope, section)] = value
                    expected.append("ok")
                elif kind == "setexpanded":
                    model.state[model.key(scope, section)] = not value
                    expected.append("ok")
                elif kind == "get":
                    expected.append(json.dumps(model.collapsed(scope, section, value)))
                else:
                    expected.append(json.dumps(not model.collapsed(scope, section, not value)))
            commands.append("state")
            expected.append(json.dumps(model.state, sort_keys=True, separators=(",", ":")))
            check(f"collapse seed {seed} process {process}", folders.run("collapse", commands), expected)
        with open(os.path.join(root, "config", "vorlix", "defaults.json")) as file:
            stored = json.load(file)["vorlix.sidebar.collapse.state.v1"]
        check(f"collapse seed {seed} stored map", stored, model.state)


def fixed_collapse(tool):
    a = PROJECTS[0]
    with tempfile.TemporaryDirectory() as root:
        folders = Folders(tool, root)
        check("a fresh store gives every default",
              folders.run("collapse", ["get global prompts.all true", "get global prompts.all false",
                                       f"expanded {a.lower()} prompts.all true", "state"]),
              ["true", "false", "true", "{}"])
        check("a fold in one project only",
              folders.run("collapse", [f"set {a.lower()} prompts.recent true", f"get {a} prompts.recent false",
                                       f"get {PROJECTS[1]} prompts.recent false", "get global prompts.recent false",
                                       "setexpanded global prompts.recent true", "state"]),
              ["ok", "true", "false", "false", "ok",
               json.dumps({f"{a}|prompts.recent": True, "global|prompts.recent": False}, sort_keys=True,
                          separators=(",", ":"))])
        check("a map with a non-Boolean is ignored whole",
              folders.run("collapse", ['plant {"global|a": true, "global|b": 1}', "get global a false",
                                       "set global c true", "state"]),
              ["ok", "false", "ok", '{"global|c":true}'])
        check("bad lines", folders.run("collapse", ["get nope a true", "set global a maybe", "plant {"]),
              ["error bad scope", "error bad command", "error bad value"])


def main():
    tool = sys.argv[1]
    fixed_recent(tool)
    fixed_collapse(tool)
    for seed in range(6):
        random_recent(tool, seed)
        random_collapse(tool, seed)
    for failure in failures[:40]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
