#!/usr/bin/env python3
"""vorlix-agent-tools: the system context of a model request (its blocks in
order, the budgeted context of extra projects, the visible tabs, the one
cache breakpoint) and the meter's estimate per bucket, and the gathering
over pinned-files and scratchpad files written into the data folder.

usage: vorlix_agent_tools_system_test.py PATH-TO-vorlix-agent-tools
"""

import json
import os
import sys
import unittest

import vorlix_agent_tools_test

TAB = "AAAAAAAA-0000-4000-8000-000000000001"
PROJECT = "BBBBBBBB-0000-4000-8000-000000000002"
CHAT = "CCCCCCCC-0000-4000-8000-000000000003"


def categories(answer):
    return [block["category"] for block in answer["blocks"]]


class SystemContextTest(unittest.TestCase):
    def setUp(self):
        self.driver = vorlix_agent_tools_test.Harness()

    def tearDown(self):
        self.driver.close()

    def assemble(self, **fields):
        return self.driver.ask(dict({"op": "assemble", "folder": None, "name": None}, **fields))

    def test_edge_cases_of_the_assembly(self):
        extra = {"projectId": None, "name": "Loose", "folder": None}
        cases = [
            ("no extras", {}, ["Base prompt", "Environment"]),
            ("an extra without a folder", {"inputs": {"extraProjects": [extra]}},
             ["Base prompt", "Environment", "Projects in scope"]),
            ("pins, memory and notes left out by the scope keep the pad and plug-ins",
             {"inputs": {"scratchpad": "pad", "pluginFragments": [{"id": "p", "text": "t"}]},
              "scope": {"includePinned": False, "includeMemory": False, "includeNotes": False}},
             ["Base prompt", "Environment", "Scratchpad", "Plugin prompt"]),
            ("dry run", {"settings": {"mode": "dryRun"}}, ["Base prompt", "Environment", "Mode note"]),
            ("observe", {"settings": {"mode": "observe"}}, ["Base prompt", "Environment", "Mode note"]),
            ("a blank persona", {"persona": {"name": "Q", "systemPrompt": "  "}}, ["Base prompt", "Environment"]),
            ("project context off in the settings",
             {"settings": {"includeProjectContext": False}, "folder": "/p"}, ["Base prompt", "Environment"]),
        ]
        for name, fields, expected in cases:
            with self.subTest(name):
                answer = self.assemble(**fields)
                self.assertEqual(categories(answer), expected)
                cacheable = [block["cacheable"] for block in answer["system"]]
                self.assertEqual(cacheable.count(True), 1)
                self.assertTrue(answer["system"][len(expected) - 1]["cacheable"])
        self.assertIn("- **Loose** — `(no folder)`",
                      self.assemble(inputs={"extraProjects": [extra]})["blocks"][2]["text"])
        self.assertTrue(self.assemble(settings={"mode": "dryRun"})["blocks"][-1]["text"].startswith("MODE: dry-run."))

    def test_the_tabs_come_last_and_never_carry_the_breakpoint(self):
        tabs = [{"id": TAB, "title": "", "pwd": None, "recentText": "  \n"}]
        answer = self.assemble(tabs=tabs)
        self.assertEqual(categories(answer)[-1], "Visible tabs")
        self.assertEqual(answer["blocks"][-1]["text"],
                         "# Visible tabs (read-only snapshot)\n\n## 🖥️ (untitled tab)\n_(empty)_")
        self.assertEqual([block["cacheable"] for block in answer["system"]], [False, True, False])
        self.assertEqual(self.assemble(tabs=tabs)["blocks"][-1], answer["blocks"][-1])
        tabs[0]["recentText"] = "x"
        self.assertIn("```\nx\n```", self.assemble(tabs=tabs)["blocks"][-1]["text"])

    def test_tool_figures(self):
        deferred = {"name": "far", "description": "d", "inputSchema": {}, "loading": "deferred"}
        eager = {"name": "near", "description": "dd", "inputSchema": {"type": "object"}, "loading": "eager"}
        share = (len("near") + len("dd") + len(json.dumps({"type": "object"}, separators=(",", ":"))) + 60) // 4
        self.assertEqual(self.assemble(tools=[deferred])["toolDefsApproxTokens"], 150)
        both = self.assemble(tools=[eager, deferred])
        self.assertEqual(both["toolDefsApproxTokens"], share + 150)
        self.assertEqual(both["toolNames"], ["near", "far"])

    def test_budgeted_contexts(self):
        pairs = [{"name": "A", "text": "a" * 60000}, {"name": "B", "text": "b" * 50000},
                 {"name": "C", "text": "c" * 10000}]
        blocks = self.driver.ask({"op": "budgetedContexts", "pairs": pairs})["blocks"]
        self.assertEqual(len(blocks), 2)
        self.assertIn("left out for 2 more projects in scope to stay within budget: B, C.", blocks[1]["text"])
        single = self.driver.ask({"op": "budgetedContexts", "pairs": pairs[1:2] + [{"name": "X", "text": None}]})
        self.assertEqual(len(single["blocks"]), 1)
        blocks = self.driver.ask({"op": "budgetedContexts",
                                  "pairs": [{"name": "Big", "text": "x" * 100000}]})["blocks"]
        self.assertIn("for 1 more project in scope", blocks[0]["text"])

    def test_tail_truncation_never_splits_a_character(self):
        text = "ж" * 2500
        cut = self.driver.ask({"op": "truncateTail", "text": text, "max": 4096})["text"]
        marker = "…(truncated)\n"
        self.assertTrue(cut.startswith(marker))
        kept = cut[len(marker):].encode("utf-8")
        self.assertLessEqual(len(kept), 4096)
        self.assertEqual(kept.decode("utf-8"), "ж" * 2048)

    def test_estimates(self):
        big = os.path.join(self.driver.folder.name, "big.bin")
        with open(big, "wb") as file:
            file.truncate(1 << 20)
        cases = [
            ("empty chat", {"messages": []}, 0),
            ("400 bytes and two images", {"messages": [{"text": "x" * 400, "imagePaths": ["/a", "/b"]}]}, 3300),
            ("1 MiB and a missing file", {"messages": [{"filePaths": [big, big + ".missing"]}]}, (262344 + 200) // 4),
            ("provisional and harness calls", {"messages": [
                {"text": "p" * 400, "isProvisional": True},
                {"toolCalls": [{"inputJSON": "h" * 400, "ranByHarness": True}]}]}, 0),
            ("thinking counted", {"includeThinking": True, "messages": [{"thinking": ["t" * 40]}]}, 10),
        ]
        for name, fields, history in cases:
            with self.subTest(name):
                answer = self.driver.ask(dict({"op": "estimate"}, **fields))["byBucket"]
                self.assertEqual(answer, {"history": history, "tools": 0})
        answer = self.driver.ask({"op": "estimate", "includeTools": False, "toolDefsApproxTokens": 9,
                                  "blocks": [{"category": "Mode note", "text": "abcdefgh"},
                                             {"category": "Visible tabs", "text": "abc"}]})["byBucket"]
        self.assertEqual(answer, {"system": 2, "files": 0, "history": 0})

    def test_gather_reads_the_stores_of_the_data_folder(self):
        agent = os.path.join(self.driver.folder.name, "data", "vorlix", "agent")
        os.makedirs(agent, exist_ok=True)
        with open(os.path.join(agent, "pinned_files.json"), "w", encoding="utf-8") as file:
            json.dump({PROJECT: ["README.md"], "__global__": ["/etc/hostname"]}, file)
        with open(os.path.join(agent, "scratchpads.json"), "w", encoding="utf-8") as file:
            json.dump({CHAT: "remember", "junk": "skipped"}, file)
        extra = {"projectId": None, "name": "Loose", "folder": "/l"}
        inputs = self.driver.ask({"op": "gather", "projectId": PROJECT, "sessionId": CHAT, "extras": [extra]})["inputs"]
        self.assertEqual(inputs["pinPaths"], ["README.md"])
        self.assertEqual(inputs["extraPinPaths"], [{"project": extra, "paths": ["/etc/hostname"]}])
        self.assertEqual(inputs["scratchpad"], "# Conversation scratchpad\n\nremember")
        self.assertEqual(inputs["extraProjects"], [extra])
        unpinned = self.driver.ask({"op": "gather", "projectId": PROJECT, "sessionId": None,
                                    "scope": {"includePinned": False}})["inputs"]
        self.assertEqual(unpinned["pinPaths"], [])
        self.assertIsNone(unpinned["scratchpad"])


if __name__ == "__main__":
    vorlix_agent_tools_test.TOOL = os.path.realpath(sys.argv[1])
    unittest.main(argv=sys.argv[:1])
