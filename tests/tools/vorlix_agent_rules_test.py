#!/usr/bin/env python3
"""vorlix-agent's approval-rule commands on data folders written here: rules
saved by one process decide the calls another matches, a new answer replaces
the old one of its scope, a tool's rules are cleared with their count, a
project never sees the global rules, and a call's path is resolved against
its working directory on real folders and links made here, the real path
checked against Python's own resolution.

usage: vorlix_agent_rules_test.py PATH-TO-vorlix-agent
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest
import uuid

TOOL = None


def new_id():
    return str(uuid.uuid4()).upper()


def rule(tool, allow=True, path=None, host=None):
    made = {"id": new_id(), "tool": tool, "allow": allow}
    if path is not None:
        made["pathPrefix"] = path
    if host is not None:
        made["originHost"] = host
    return made


class Rules(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.home = os.path.join(self.root.name, "home")
        os.makedirs(os.path.join(self.root.name, "vorlix", "agent", "sessions"))
        os.makedirs(self.home)
        self.count = 0

    def tearDown(self):
        self.root.cleanup()

    def run_tool(self, *args, code=0):
        done = subprocess.run([TOOL, *args], env=dict(os.environ, XDG_DATA_HOME=self.root.name, HOME=self.home),
                              capture_output=True, text=True, check=False, timeout=60)
        self.assertEqual(done.returncode, code, (args, done.stdout, done.stderr))
        lines = done.stdout.splitlines()
        return json.loads(lines[0]) if lines else None

    def store(self, *args, code=0):
        return self.run_tool("store", *args, code=code)

    def save(self, saved, project=None):
        self.count += 1
        path = os.path.join(self.root.name, f"rule-{self.count}.json")
        with open(path, "w", encoding="utf-8") as file:
            json.dump(saved, file)
        return self.store("rule-save", path, *(["--project", project] if project else []))["rules"]

    def match(self, tool, *options):
        return self.store("rule-match", tool, *options)["rule"]

    def projects_file(self):
        return os.path.join(self.root.name, "vorlix", "agent", "projects.json")

    def test_saved_rules_decide_later_calls_and_clear_with_their_count(self):
        project = new_id()
        everywhere = rule("browser_navigate")
        allow_host = rule("browser_navigate", host="example.com")
        deny_host = rule("browser_navigate", allow=False, host="example.com")
        other = rule("bash")
        self.save(allow_host, project)
        self.save(everywhere, project)
        self.save(other, project)
        self.assertEqual(self.save(deny_host, project), [everywhere, other, deny_host])

        on = ["--project", project]
        self.assertEqual(self.match("browser_navigate", "--host", "Docs.Example.COM", *on), deny_host)
        self.assertEqual(self.match("browser_navigate", "--host", "notexample.com", *on), everywhere)
        self.assertEqual(self.match("browser_navigate", *on), everywhere)
        self.assertEqual(self.match("read_file", "--path", "/a", *on), None)

        self.assertEqual(self.store("rule-clear", "browser_navigate", *on), {"removed": 2})
        self.assertEqual(self.match("browser_navigate", "--host", "example.com", *on), None)
        self.assertEqual(self.match("bash", *on), other)

    def test_legacy_and_current_names_share_a_scope(self):
        legacy = rule("workspace_remove", path="/w")
        current = rule("worktree_remove", allow=False, path="/w")
        self.save(legacy)
        self.assertEqual(self.save(current), [current])
        self.assertEqual(self.match("workspace_remove", "--path", "/w/x"), current)
        self.assertEqual(self.store("rule-clear", "workspace_remove"), {"removed": 1})

    def test_a_project_never_sees_the_global_rules(self):
        deny = rule("bash", allow=False)
        self.save(deny)
        self.assertEqual(self.match("bash"), deny)
        self.assertEqual(self.match("bash", "--project", new_id()), None)
        self.assertEqual(self.store("rule-clear", "bash", "--project", new_id()), {"removed": 0})
        self.assertEqual(self.match("bash"), deny)

    def test_clearing_nothing_leaves_the_file_as_it_was(self):
        self.assertEqual(self.store("rule-clear", "bash"), {"removed": 0})
        self.assertFalse(os.path.exists(self.projects_file()))
        project = new_id()
        self.save(rule("bash"), project)
        with open(self.projects_file(), "rb") as file:
            before = file.read()
        self.assertEqual(self.store("rule-clear", "read_file", "--project", project), {"removed": 0})
        self.assertEqual(self.store("rule-clear", "bash", "--project", new_id()), {"removed": 0})
        with open(self.projects_file(), "rb") as file:
            self.assertEqual(file.read(), before)

    def test_a_link_out_of_the_working_directory_is_matched_where_it_leads(self):
        work = os.path.join(self.root.name, "w")
        outside = os.path.join(self.root.name, "elsewhere")
        os.makedirs(os.path.join(work, "sub"))
        os.makedirs(outside)
        os.symlink(outside, os.path.join(work, "out"))
        os.symlink(os.path.join(work, "sub"), os.path.join(work, "inner"))
        folder_rule = rule("read_file", path=work)
        self.save(folder_rule)

        for path, decided in (("out/secret.txt", None), ("inner/a.txt", folder_rule), ("sub/../b.txt", folder_rule)):
            with self.subTest(path=path):
                self.assertEqual(self.match("read_file", "--path", path, "--cwd", work), decided)
                resolved = self.run_tool("resolve-path", path, "--cwd", work)["path"]
                lexical = os.path.normpath(os.path.join(work, path))
                real = os.path.realpath(lexical)
                self.assertEqual(resolved, lexical if real.startswith(os.path.realpath(work) + "/") else real)
        self.assertEqual(self.match("read_file", "--path", "notes.txt"), None)

    def test_resolving_paths(self):
        work = os.path.join(self.root.name, "w")
        os.makedirs(work)
        for path, cwd, expected in (
                ("~", None, self.home),
                ("~/x", work, os.path.join(self.home, "x")),
                ("notes.txt", work, os.path.join(work, "notes.txt")),
                ("notes.txt", None, None),
                ("notes.txt", "w", None),
                ("/a/./b/../c", None, "/a/c"),
                ("", work, None)):
            with self.subTest(path=path, cwd=cwd):
                reply = self.run_tool("resolve-path", path, *(["--cwd", cwd] if cwd else []))
                self.assertEqual(reply, {"path": expected})

    def test_bad_input(self):
        self.store("rule-match", "bash", "--depth", "2", code=2)
        self.store("rule-match", "bash", "--path", code=2)
        self.store("rule-clear", code=2)
        self.store("rule-other", "bash", code=2)
        self.run_tool("resolve-path", code=2)
        self.assertIn("error", self.store("rule-clear", "bash", "--project", "nope", code=1))
        broken = os.path.join(self.root.name, "broken.json")
        with open(broken, "w", encoding="utf-8") as file:
            json.dump({"tool": "bash", "allow": True}, file)
        self.assertIn("error", self.store("rule-save", broken, code=1))
        self.assertFalse(os.path.exists(self.projects_file()))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
