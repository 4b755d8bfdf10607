#!/usr/bin/env python3
"""vorlix-agent's memory and marks commands on data folders written here:
the memories a project sees newest first (Python's own stable sort as the
oracle), removal by name in one scope, the marks file pretty with its keys
sorted and ids alternating with marks, and files that do not decode kept
under backups/ before the next change replaces them.

usage: vorlix_agent_memory_test.py PATH-TO-vorlix-agent
"""

import glob
import json
import os
import subprocess
import sys
import tempfile
import unittest
import uuid

TOOL = None
PROJECT_A = "AAAAAAAA-0000-4000-8000-000000000001"
PROJECT_B = "BBBBBBBB-0000-4000-8000-000000000002"


def new_id():
    return str(uuid.uuid4()).upper()


def memory(name, minute, project=None, kind="project"):
    entry = {"id": new_id(), "name": name, "description": f"about {name}", "type": kind, "body": "text",
             "createdAt": "2024-05-01T12:00:00Z", "updatedAt": f"2024-05-01T12:{minute:02}:00Z"}
    if project:
        entry["projectId"] = project
    return entry


class Folder(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.root.name, "vorlix")

    def tearDown(self):
        self.root.cleanup()

    def run_tool(self, *args, code=0):
        env = dict(os.environ, XDG_DATA_HOME=self.root.name, HOME=self.root.name)
        done = subprocess.run([TOOL, *args], env=env, capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, code, (args, done.stdout, done.stderr))
        if code == 2:
            return None
        lines = done.stdout.splitlines()
        self.assertEqual(len(lines), 1, done.stdout)
        return json.loads(lines[0])

    def path(self, relative):
        return os.path.join(self.data, relative)

    def read(self, relative):
        with open(self.path(relative), encoding="utf-8") as file:
            return file.read()

    def plant(self, relative, text):
        os.makedirs(os.path.dirname(self.path(relative)), exist_ok=True)
        with open(self.path(relative), "w", encoding="utf-8") as file:
            file.write(text)

    def backups(self, label):
        found = []
        for path in glob.glob(os.path.join(self.data, "backups", f"{label}-decode-failure-*.json")):
            with open(path, encoding="utf-8") as file:
                found.append(file.read())
        return found


class Memory(Folder):
    def add(self, entry, code=0):
        source = os.path.join(self.root.name, "entry.json")
        with open(source, "w", encoding="utf-8") as file:
            json.dump(entry, file)
        return self.run_tool("memory", "add", source, code=code)

    def names(self, *args):
        return [entry["name"] for entry in self.run_tool("memory", "list", *args)]

    def test_a_project_sees_its_own_and_the_global_memories_newest_first(self):
        entries = [memory("g old", 1), memory("a", 5, PROJECT_A), memory("b", 9, PROJECT_B), memory("g new", 7),
                   memory("a tie", 5, PROJECT_A, "user")]
        for entry in entries:
            self.assertEqual(self.add(entry), entry)
        self.assertEqual(json.loads(self.read("agent/memory.json")), entries)
        for project in (None, PROJECT_A, PROJECT_B, new_id()):
            visible = [e for e in entries if e.get("projectId") in (None, project)]
            expected = [e["name"] for e in sorted(visible, key=lambda e: e["updatedAt"], reverse=True)]
            args = ("--project", project) if project else ()
            self.assertEqual(self.names(*args), expected, project)

    def test_removal_takes_every_entry_of_the_name_in_that_scope_only(self):
        for entry in [memory("dup", 1), memory("dup", 2, PROJECT_A), memory("dup", 3), memory("keep", 4)]:
            self.add(entry)
        self.assertEqual(self.run_tool("memory", "remove", " dup\n"), {"removed": True})
        self.assertEqual([(e["name"], e.get("projectId")) for e in json.loads(self.read("agent/memory.json"))],
                         [("dup", PROJECT_A), ("keep", None)])
        self.assertEqual(self.run_tool("memory", "remove", "Dup", "--project", PROJECT_A), {"removed": False})
        self.assertEqual(self.run_tool("memory", "remove", "dup", "--project", PROJECT_A), {"removed": True})
        self.assertEqual(self.names(), ["keep"])

    def test_an_undecodable_file_is_kept_aside_and_replaced_only_by_the_next_change(self):
        broken = json.dumps([{k: v for k, v in memory("no summary", 1).items() if k != "description"}])
        self.plant("agent/memory.json", broken)
        self.assertEqual(self.names(), [])
        self.assertEqual(self.read("agent/memory.json"), broken)
        self.assertEqual(self.backups("agent-memory"), [broken])
        entry = memory("fresh", 2)
        self.add(entry)
        self.assertEqual(json.loads(self.read("agent/memory.json")), [entry])

    def test_bad_input(self):
        self.assertEqual(self.run_tool("memory", "list", "--project", "nope", code=1), {"error": "not an id: nope"})
        self.run_tool("memory", "list", "--projects", PROJECT_A, code=2)
        self.run_tool("memory", "forget", code=2)
        self.assertIn("error", self.add(memory("x", 1, kind="note"), code=1))
        self.assertFalse(os.path.exists(self.path("agent/memory.json")))


def alternating(metas):
    """The marks file's form of a map keyed by message ids."""
    return [item for id in sorted(metas) for item in (id, metas[id])]


class Marks(Folder):
    FILE = "agent_message_meta.json"

    def marks(self, *args, code=0):
        return self.run_tool("marks", *args, code=code)

    def test_marks_change_as_the_user_sets_them_and_the_file_holds_the_last_state(self):
        one, two = new_id(), new_id()
        self.marks("pin", one)
        self.marks("tag", " bug\n", two)
        self.marks("tag", "x", two)
        self.marks("tag", "Bug", two)
        self.marks("pin", one)
        state = self.marks("untag", "x", two)
        self.assertEqual(state, {"conversationTags": [], "metas": alternating(
            {one: {"isPinned": False, "tags": []}, two: {"isPinned": False, "tags": ["bug", "Bug"]}})})
        self.assertEqual(json.loads(self.read(self.FILE)), state)
        self.assertEqual(self.marks("untag", "anything", one)["metas"],
                         alternating({two: {"isPinned": False, "tags": ["bug", "Bug"]}}))
        self.assertEqual(self.marks("forget", f"{new_id()},{two}"), {"conversationTags": [], "metas": []})
        self.assertEqual(self.marks("show"), json.loads(self.read(self.FILE)))

    def test_the_file_is_pretty_with_sorted_keys(self):
        one, two = new_id(), new_id()
        self.marks("tag", "bug", one)
        state = self.marks("pin", two)
        self.assertEqual(self.read(self.FILE), json.dumps(state, indent=2, sort_keys=True))
        self.assertLess(self.read(self.FILE).index('"conversationTags"'), self.read(self.FILE).index('"metas"'))

    def test_nothing_changed_writes_nothing(self):
        one = new_id()
        self.marks("untag", "bug", one)
        self.marks("forget", one)
        self.marks("tag", "  ", one)
        self.assertFalse(os.path.exists(self.path(self.FILE)))

    def test_an_undecodable_file_is_ignored_whole_and_kept_aside(self):
        broken = json.dumps({"conversationTags": ["kept"], "metas": [new_id(), {"isPinned": True}]})
        self.plant(self.FILE, broken)
        self.assertEqual(self.marks("show"), {"conversationTags": [], "metas": []})
        self.assertEqual(self.read(self.FILE), broken)
        self.assertEqual(self.backups("agent-message-meta"), [broken])

    def test_bad_input(self):
        self.assertEqual(self.marks("pin", "nope", code=1), {"error": "not an id: nope"})
        trailing = new_id() + ","
        self.assertEqual(self.marks("forget", trailing, code=1), {"error": "not a list of ids: " + trailing})
        self.marks("tag", new_id(), code=2)
        self.marks("shout", code=2)
        self.assertFalse(os.path.exists(self.path(self.FILE)))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
