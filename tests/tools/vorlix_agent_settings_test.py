#!/usr/bin/env python3
"""vorlix-agent's settings commands on data folders written here: the
effective settings of a project composed from the global ones and the
fields it owns, kept across processes in agent/projects.json; bad input;
a write that fails (its folder made read-only, run as an unprivileged
user) reported once and written by the next save; and two processes
updating different projects at the same time, neither losing the other's.

usage: vorlix_agent_settings_test.py PATH-TO-vorlix-agent
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import uuid

TOOL = None
NOBODY = 65534


def new_id():
    return str(uuid.uuid4()).upper()


class Settings(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.agent = os.path.join(self.root.name, "vorlix", "agent")
        os.makedirs(os.path.join(self.agent, "sessions"))
        self.count = 0

    def tearDown(self):
        self.root.cleanup()

    def env(self):
        return dict(os.environ, XDG_DATA_HOME=self.root.name, HOME=self.root.name)

    def run_tool(self, *args, code=0, prefix=()):
        done = subprocess.run([*prefix, TOOL, "store", *args], env=self.env(), capture_output=True, text=True,
                              check=False, timeout=60)
        self.assertEqual(done.returncode, code, (args, done.stdout, done.stderr))
        return done

    def store(self, *args, code=0):
        lines = self.run_tool(*args, code=code).stdout.splitlines()
        self.assertEqual(len(lines), 1, lines)
        return json.loads(lines[0])

    def settings_file(self, settings):
        self.count += 1
        path = os.path.join(self.root.name, f"settings-{self.count}.json")
        with open(path, "w", encoding="utf-8") as file:
            json.dump(settings, file)
        os.chmod(path, 0o644)
        return path

    def update(self, settings, code=0):
        return self.store("settings-update", self.settings_file(settings), code=code)

    def edited(self, project=None, **changes):
        """The scope's effective settings with the changes, as a caller passes them back."""
        current = self.store("settings", *(["--project", project] if project else []))
        return dict(current, **changes)

    def on_disk(self):
        with open(os.path.join(self.agent, "projects.json"), encoding="utf-8") as file:
            return json.load(file)

    def test_a_project_follows_the_global_settings_except_what_it_owns(self):
        project = new_id()
        fresh = self.store("settings", "--project", project)
        self.assertEqual(fresh["projectId"], project)
        self.assertEqual(len(fresh), 17)
        self.assertEqual(self.store("owned", project), None)

        self.update(self.edited(approvalRules=[{"id": new_id(), "tool": "bash", "allow": True}], autoApprove=True))
        owned = self.update(self.edited(project, costCapUSD=9.5))
        self.assertEqual((owned["costCapUSD"], owned["approvalRules"], owned.get("autoApprove")), (9.5, [], None))
        self.assertEqual(self.store("owned", project), ["costCapUSD"])

        self.update(self.edited(mode="observe", costCapUSD=1, defaultModel="gpt-4o"))
        effective = self.store("settings", "--project", project)
        self.assertEqual((effective["mode"], effective["costCapUSD"], effective["defaultModel"]),
                         ("observe", 9.5, "gpt-4o"))
        stored = self.on_disk()["byProject"][project]
        self.assertNotIn("defaultModel", stored)
        self.assertEqual(self.on_disk()["ownedFields"], {project: ["costCapUSD"]})

        self.assertEqual(self.store("settings-remove", project), {"removed": True})
        self.assertEqual(self.store("settings-remove", project), {"removed": False})
        self.assertEqual(self.on_disk()["byProject"], {})
        self.assertEqual(self.store("settings", "--project", project)["costCapUSD"], 1)

    def test_bad_input(self):
        settings = self.store("settings")
        del settings["mode"]
        self.assertIn("mode", self.update(settings, code=1)["error"])
        self.assertIn("error", self.update(dict(self.edited(), payWith={"k": "bogus"}), code=1))
        self.assertEqual(self.store("settings", "--project", "nope", code=1), {"error": "not an id: nope"})
        self.assertEqual(self.store("settings-update", "/nonexistent", code=1), {"error": "cannot read /nonexistent"})
        for args in (["settings", "--project"], ["settings-update"], ["settings-remove"], ["owned", "a", "b"]):
            with self.subTest(args=args):
                self.run_tool(*args, code=2)
        self.assertFalse(os.path.exists(os.path.join(self.agent, "projects.json")))

    def repl(self, prefix):
        return subprocess.Popen([*prefix, TOOL, "--notices", "store", "repl"], env=self.env(),
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def step(self, process, *words):
        """The notices before the command's reply, and the reply."""
        process.stdin.write(json.dumps(list(words)) + "\n")
        process.stdin.flush()
        notices = []
        while "notice" in (line := json.loads(process.stdout.readline())):
            notices.append(line)
        return notices, line

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv"), "needs root to act as another user")
    def test_a_failed_write_is_reported_once_and_written_by_the_next_save(self):
        for below, folders, files in os.walk(self.root.name):
            for name in [below] + [os.path.join(below, entry) for entry in folders + files]:
                os.chown(name, NOBODY, NOBODY)
        prefix = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
        global_settings = self.edited(gitLogCount=2)
        first, second = new_id(), new_id()
        process = self.repl(prefix)
        notices = []
        try:
            for words in (["settings-update", self.settings_file(global_settings)], ["flush"]):
                notices += self.step(process, *words)[0]
            os.chmod(self.agent, 0o555)
            try:
                notices += self.step(process, "settings-update",
                                     self.settings_file(dict(global_settings, projectId=first, gitLogCount=5)))[0]
                failed, _ = self.step(process, "flush")
            finally:
                os.chmod(self.agent, 0o700)
            self.assertNotIn(first, self.on_disk()["byProject"])
            for words in (["settings-update", self.settings_file(dict(global_settings, projectId=second))],
                          ["flush"]):
                notices += self.step(process, *words)[0]
        finally:
            process.stdin.close()
            self.assertEqual(process.wait(), 0)
            process.stdout.close()
        self.assertEqual(failed, [{"notice": "failure", "store": "agent/projects.json", "operation": "write"}])
        self.assertEqual(notices, [])
        projects = self.on_disk()["byProject"]
        self.assertEqual(projects[first]["gitLogCount"], 5)
        self.assertIn(second, projects)

    def test_two_processes_updating_different_projects_keep_both(self):
        projects = [new_id(), new_id()]
        defaults = self.store("settings")
        for round_ in range(20):
            runs = [subprocess.Popen([TOOL, "store", "settings-update",
                                      self.settings_file(dict(defaults, projectId=project, gitLogCount=round_ * 2 + n))],
                                     env=self.env(), stdout=subprocess.DEVNULL)
                    for n, project in enumerate(projects)]
            self.assertEqual([run.wait(timeout=60) for run in runs], [0, 0])
        stored = self.on_disk()["byProject"]
        self.assertEqual([stored[project]["gitLogCount"] for project in projects], [38, 39])
        self.assertEqual(self.on_disk()["ownedFields"], {project: ["gitLogCount"] for project in projects})


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
