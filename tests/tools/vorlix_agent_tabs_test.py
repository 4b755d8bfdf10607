#!/usr/bin/env python3
"""vorlix-agent's open-tabs commands on data folders written here: each
project's tabs saved under its key and merged into agent/open_tabs.json,
an equal save writing nothing, the restore keeping the live chats in their
order, a file that does not decode replaced by this process's keys, and
two processes saving different projects at once keeping both.

usage: vorlix_agent_tabs_test.py PATH-TO-vorlix-agent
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


def chat(title, archived=False):
    entry = {"id": new_id(), "title": title, "model": "gpt-4o", "createdAt": "2024-05-01T12:00:00Z",
             "updatedAt": "2024-05-01T12:00:00Z", "messageCount": 0, "archived": archived}
    return {"meta": entry, "usage": {}, "messages": []}


class Tabs(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.agent = os.path.join(self.root.name, "vorlix", "agent")
        os.makedirs(os.path.join(self.agent, "sessions"))
        self.a, self.b, self.archived = chat("a"), chat("b"), chat("c", archived=True)
        chats = [self.a, self.b, self.archived]
        for session in chats:
            self.write(f"sessions/{session['meta']['id']}.json", json.dumps(session))
        self.write("index.json", json.dumps([session["meta"] for session in chats]))

    def tearDown(self):
        self.root.cleanup()

    def write(self, relative, text):
        with open(os.path.join(self.agent, relative), "w", encoding="utf-8") as file:
            file.write(text)

    def file(self):
        with open(os.path.join(self.agent, "open_tabs.json"), encoding="utf-8") as file:
            return json.load(file)

    def run_tool(self, *args, code=0):
        done = subprocess.run([TOOL, "--now", "2024-05-01T13:00:00Z", "store", *args],
                              env=dict(os.environ, XDG_DATA_HOME=self.root.name, HOME=self.root.name),
                              capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, code, (args, done.stdout, done.stderr))
        return json.loads(done.stdout) if code == 0 else None

    def repl(self, *commands):
        done = subprocess.run([TOOL, "--now", "2024-05-01T13:00:00Z", "store", "repl"],
                              input="".join(json.dumps(list(command)) + "\n" for command in commands),
                              env=dict(os.environ, XDG_DATA_HOME=self.root.name, HOME=self.root.name),
                              capture_output=True, text=True, check=True)
        return [json.loads(line) for line in done.stdout.splitlines()]

    def ids(self, *chats):
        return ",".join(session["meta"]["id"] for session in chats)

    def test_saves_under_the_key_and_restores_in_the_next_process(self):
        project = new_id()
        a, b, archived = (session["meta"]["id"] for session in (self.a, self.b, self.archived))
        replies = self.repl(["tabs-save", "--open", self.ids(self.a, self.b), "--current", b],
                            ["tabs-save", "--open", self.ids(self.a, self.b), "--current", b],
                            ["tabs-save", "--project", project, "--open", self.ids(self.archived, self.b)],
                            ["tabs-restore"])
        self.assertEqual(replies, [{"key": "global", "dirtyKeys": ["global"]},
                                   {"key": "global", "dirtyKeys": ["global"]},
                                   {"key": project, "dirtyKeys": sorted(["global", project])},
                                   {"openSessionIds": [a, b], "currentSessionId": b}])
        self.assertEqual(self.file(), {"tabs": {"global": {"openSessionIds": [a, b], "currentSessionId": b},
                                                project: {"openSessionIds": [archived, b]}}})
        cases = [
            (["--project", project], {"openSessionIds": [b], "currentSessionId": b}),
            ([], {"openSessionIds": [a, b], "currentSessionId": b}),
            (["--project", new_id()], None),
        ]
        for args, restored in cases:
            with self.subTest(args=args):
                self.assertEqual(self.run_tool("tabs-restore", *args), restored)
        self.run_tool("tabs-save", "--open", a, "--current", archived)
        self.assertEqual(self.run_tool("tabs-restore"), {"openSessionIds": [a], "currentSessionId": a})
        self.run_tool("tabs-save", "--open", "")
        self.assertEqual(self.run_tool("tabs-restore"), None)
        self.assertEqual(self.file()["tabs"]["global"], {"openSessionIds": []})

    def test_a_file_that_does_not_decode_keeps_only_this_processs_keys(self):
        for text in ('{"open": {}}', '{"tabs": {"global": {"currentSessionId": null}}}', "tabs"):
            with self.subTest(text=text):
                self.write("open_tabs.json", text)
                self.assertEqual(self.run_tool("tabs-restore"), None)
                with open(os.path.join(self.agent, "open_tabs.json"), encoding="utf-8") as file:
                    self.assertEqual(file.read(), text, "reading never writes")
                project = new_id()
                self.run_tool("tabs-save", "--project", project, "--open", self.ids(self.a))
                self.assertEqual(self.file(), {"tabs": {project: {"openSessionIds": [self.a["meta"]["id"]]}}})

    def test_two_processes_saving_at_once_keep_both_projects(self):
        projects = [new_id(), new_id()]
        env = dict(os.environ, XDG_DATA_HOME=self.root.name, HOME=self.root.name)
        processes = []
        for project in projects:
            commands = "".join(json.dumps(["tabs-save", "--project", project, "--open", self.ids(*order)]) + "\n"
                               for _ in range(30) for order in ((self.a, self.b), (self.b, self.a)))
            process = subprocess.Popen([TOOL, "store", "repl"], env=env, stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, text=True)
            processes.append((process, commands))
        for process, commands in processes:
            process.stdin.write(commands)
            process.stdin.close()
        for process, _ in processes:
            self.assertEqual(process.wait(), 0)
        last = [self.b["meta"]["id"], self.a["meta"]["id"]]
        self.assertEqual(self.file(), {"tabs": {project: {"openSessionIds": last} for project in projects}})

    def test_bad_command_lines(self):
        for args in (["tabs-save"], ["tabs-save", "--open", "not-an-id"], ["tabs-save", "--open", "a,"],
                     ["tabs-restore", "--open", self.ids(self.a)], ["tabs-restore", "--project"],
                     ["tabs-save", "--open", self.ids(self.a), "--current", self.ids(self.a, self.b)]):
            with self.subTest(args=args):
                self.run_tool(*args, code=2)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
