#!/usr/bin/env python3
"""vorlix-agent-tools: stored tool calls and record words decoded and
encoded again, with Python's json module as the writer and reader of the
stored form; the tool policy's calls, with the defaults file read here as
the oracle of what is saved, and a new process as the reader of it.

usage: vorlix_agent_tools_records_test.py PATH-TO-vorlix-agent-tools
"""

import base64
import json
import os
import sys
import unittest
import uuid

import vorlix_agent_tools_test as tools
from vorlix_agent_tools_panes_test import DriverTest

POLICY_KEY = "vorlix.agent.toolPolicy.persistent"


class ToolCalls(DriverTest):
    def round_trip(self, record):
        encoded = self.harness.ask({"op": "toolCallDecode", "json": json.dumps(record)})["encoded"]
        return json.loads(encoded)

    def test_a_saved_call_reads_back_with_its_members_and_their_types(self):
        record = {"id": " toolu_01 ", "name": "read_file", "inputJSON": json.dumps({"path": "a.txt"}),
                  "originalInputJSON": "{}", "status": {"failed": {"_0": "no such file"}},
                  "resultText": "No such file", "isResultError": True, "resultImagePaths": ["/tmp/shot.png"],
                  "ranByHarness": True, "textOffset": 12}
        back = self.round_trip(record)
        self.assertEqual(back, record)
        types = {"id": str, "name": str, "inputJSON": str, "originalInputJSON": str, "status": dict,
                 "resultText": str, "isResultError": bool, "resultImagePaths": list, "ranByHarness": bool,
                 "textOffset": int}
        self.assertEqual({name: type(value) for name, value in back.items()}, types)

    def test_absent_and_null_optionals_are_left_out(self):
        record = {"id": "c1", "name": "mcp__files__read", "inputJSON": "[1]", "originalInputJSON": "[1]",
                  "status": {"running": {}, "other": 1}, "isResultError": False, "textOffset": None,
                  "resultText": None, "extra": "ignored"}
        self.assertEqual(self.round_trip(record),
                         {"id": "c1", "name": "mcp__files__read", "inputJSON": "[1]", "originalInputJSON": "[1]",
                          "status": {"running": {}}, "isResultError": False})

    def test_a_record_that_does_not_decode_fails_with_the_reason(self):
        good = {"id": "c1", "name": "bash", "inputJSON": "{}", "originalInputJSON": "{}",
                "status": {"completed": {}}, "isResultError": False}
        table = [
            ({k: v for k, v in good.items() if k != "isResultError"}, "isResultError"),
            (dict(good, status={"running": {}, "completed": {}}), "Invalid number of keys found, expected one."),
            (dict(good, status={}), "Invalid number of keys found, expected one."),
            (dict(good, status={"failed": {}}), "_0"),
            (dict(good, textOffset="12"), "type must be integer"),
        ]
        for record, reason in table:
            with self.subTest(reason=reason), self.assertRaisesRegex(AssertionError, reason):
                self.round_trip(record)
        with self.assertRaisesRegex(AssertionError, "parse error"):
            self.harness.ask({"op": "toolCallDecode", "json": "{"})


class RecordWords(DriverTest):
    def word(self, kind, value):
        return self.harness.ask({"op": "recordWord", "type": kind, "json": json.dumps(value)})

    def test_known_words_keep_their_case_and_others_become_unknown(self):
        table = [
            ("kind", "assistant_text_grow", "assistantTextGrow", "assistant_text_grow"),
            ("kind", "tool_call", "toolCall", "tool_call"),
            ("kind", "Tool_call", "unknown", "unknown"),
            ("kind", "toolCall", "unknown", "unknown"),
            ("kind", "", "unknown", "unknown"),
            ("kind", "unknown", "unknown", "unknown"),
            ("kind", "sandbox_violation", "sandboxViolation", "sandbox_violation"),
            ("status", "success", "success", "success"),
            ("status", "ok", "ok", "ok"),
            ("status", "error", "error", "error"),
            ("status", "failed", "failed", "failed"),
            ("status", "Success", "unknown", "unknown"),
        ]
        for kind, word, case, encoded in table:
            with self.subTest(kind=kind, word=word):
                self.assertEqual(self.word(kind, word), {"case": case, "encoded": json.dumps(encoded)})

    def test_a_value_that_is_no_string_fails(self):
        for kind, value, reason in [("status", 3, "type must be string, but is number"),
                                    ("kind", {"tool_call": {}}, "type must be string, but is object"),
                                    ("status", None, "value not found")]:
            with self.subTest(value=value), self.assertRaisesRegex(AssertionError, reason):
                self.word(kind, value)
        with self.assertRaisesRegex(AssertionError, "kind or status"):
            self.word("outcome", "ok")


class ToolPolicy(unittest.TestCase):
    def setUp(self):
        self.harness = tools.Harness()
        self.project = str(uuid.uuid4())

    def tearDown(self):
        self.harness.close()

    def calls(self, *calls):
        answer = self.harness.ask({"op": "policy", "calls": list(calls)})
        self.assertEqual(answer["persistent"], self.saved())
        return answer["answers"]

    def saved(self):
        """The table as the defaults file holds it, read here."""
        path = os.path.join(self.harness.folder.name, "config", "vorlix", "defaults.json")
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as file:
            stored = json.load(file).get(POLICY_KEY)
        return None if stored is None else json.loads(base64.b64decode(stored["$data"]))

    def test_choices_are_answered_saved_and_read_back_by_a_new_process(self):
        project = self.project
        answers = self.calls(
            {"fn": "unlockPersistently", "tool": "workspace_list", "project": project.lower()},
            {"fn": "stateForTool", "tool": "worktree_list", "project": project},
            {"fn": "stateForTool", "tool": "worktree_list"},
            {"fn": "unlockForSession", "tool": "read_file"},
            {"fn": "unlockForSession", "tool": "bash"},
            {"fn": "sessionUnlocks"},
            {"fn": "deny", "tool": "bash", "reason": ""},
            {"fn": "stateForTool", "tool": "bash"},
            {"fn": "setAlwaysPrompt", "tool": "grep", "project": project, "on": True},
            {"fn": "isAlwaysPrompt", "tool": "grep", "project": project},
            {"fn": "isAlwaysPrompt", "tool": "grep"},
            {"fn": "stateForTool", "tool": "read_file"},
            {"fn": "entries", "project": project},
        )
        self.assertEqual(answers, [
            {}, {"state": {"unlocked": "persistent"}}, {"state": "unset"}, {}, {}, {"tools": ["bash", "read_file"]},
            {}, {"state": {"denied": "Tool 'bash' is denied for this project: denied by user"}},
            {}, {"flag": True}, {"flag": False}, {"state": {"unlocked": "session"}},
            {"entries": {"grep": {"alwaysPrompt": True}, "worktree_list": {"unlock": "persistent"}}},
        ])
        self.assertEqual(self.saved(), {
            project.upper(): {"grep": {"alwaysPrompt": True}, "worktree_list": {"unlock": "persistent"}},
            "_global": {"bash": {"denyReason": "denied by user"}},
        })
        self.harness.restart()
        self.assertEqual(self.calls({"fn": "stateForTool", "tool": "read_file"}, {"fn": "sessionUnlocks"},
                                    {"fn": "stateForTool", "tool": "workspace_list", "project": project},
                                    {"fn": "revoke", "tool": "worktree_list", "project": project},
                                    {"fn": "entries", "project": project}),
                         [{"state": "unset"}, {"tools": []}, {"state": {"unlocked": "persistent"}}, {},
                          {"entries": {"grep": {"alwaysPrompt": True}}}])

    def test_nothing_is_saved_before_a_change(self):
        self.assertEqual(self.harness.ask({"op": "policy", "calls": [{"fn": "unlockForSession", "tool": "bash"}]}),
                         {"answers": [{}], "persistent": None})

    def test_a_bad_call_is_refused(self):
        for call, reason in [({"fn": "forget", "tool": "bash"}, "no policy operation forget"),
                             ({"fn": "revoke", "tool": "bash", "project": "P1"}, "not a project id: P1")]:
            with self.subTest(reason=reason), self.assertRaisesRegex(AssertionError, reason):
                self.harness.ask({"op": "policy", "calls": [call]})


if __name__ == "__main__":
    tools.TOOL = os.path.realpath(sys.argv.pop(1))
    unittest.main()
