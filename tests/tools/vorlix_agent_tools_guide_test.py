#!/usr/bin/env python3
"""vorlix-agent-tools: the sidebar agent's fixed prompt, the agent guide
written into real project folders from the application's built template
(git itself as the judge of the exclude entries), and the browser tabs
pinned to chats.

usage: vorlix_agent_tools_guide_test.py PATH-TO-vorlix-agent-tools BUILT-DOCS-FOLDER
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import uuid

import vorlix_agent_tools_test

GIT_ENV = dict(GIT_CONFIG_GLOBAL="/dev/null", GIT_CONFIG_NOSYSTEM="1")
DOCS = None


def driver(docs):
    """A driver over folders of its own, its template folder named by
    VORLIX_DOCS_DIR and no resources folder beside it."""
    return vorlix_agent_tools_test.Harness(VORLIX_DOCS_DIR=docs, NIMBREL_RESOURCES_DIR="/nonexistent")


def git(folder, *arguments):
    return subprocess.run(["git", "-C", folder, *arguments], env=dict(os.environ, **GIT_ENV), check=True,
                          capture_output=True, text=True).stdout


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def write(path, text):
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


class GuideTest(unittest.TestCase):
    def setUp(self):
        self.driver = driver(DOCS)
        self.root = os.path.realpath(self.driver.folder.name)
        self.template = read(os.path.join(DOCS, "claude-skill", "VORLIX.md"))

    def tearDown(self):
        self.driver.close()

    def guide_for(self, server):
        text = self.template.replace("mcp__vorlix__", f"mcp__{server}__").replace("{{SERVER}}", server)
        return text if text.endswith("\n") else text + "\n"

    def repository(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path)
        git(path, "init", "-q", "-b", "main")
        return path

    def install(self, folder, server="vorlix", overwrite=False, set_up=False):
        return self.driver.ask({"op": "installGuide", "folder": folder, "server": server, "overwrite": overwrite,
                                "setUp": set_up})

    def test_the_template_names_the_tools_of_the_server(self):
        self.assertIn("mcp__vorlix__", self.template)
        cases = [
            # what, existing guide, server, overwrite, result, guide afterwards
            ("fresh", None, "vorlix", False, "written", self.guide_for("vorlix")),
            ("kept", "my own guide\n", "vorlix", False, "alreadyExists", "my own guide\n"),
            ("replaced", "my own guide\n", "vorlix", True, "written", self.guide_for("vorlix")),
            ("another server", None, "work", False, "written", self.guide_for("work")),
            ("a server of spaces", None, "   ", False, "written", self.guide_for("vorlix")),
        ]
        for what, existing, server, overwrite, result, guide in cases:
            with self.subTest(what):
                project = self.repository(what.replace(" ", "-"))
                if existing is not None:
                    write(os.path.join(project, "VORLIX.md"), existing)
                answer = self.install(project, server, overwrite)
                self.assertEqual(answer, {"result": result, "path": os.path.join(project, "VORLIX.md"),
                                          "message": None, "report": None})
                self.assertEqual(read(os.path.join(project, "VORLIX.md")), guide)
                self.assertIn("\n@VORLIX.md\n", read(os.path.join(project, "CLAUDE.local.md")))
                self.assertEqual(git(project, "status", "--porcelain"), "")
                if server == "work":
                    self.assertNotIn("mcp__vorlix__", guide)

    def test_setting_up_reports_each_step(self):
        project = self.repository("set-up")
        self.assertEqual(self.install(project, set_up=True)["report"],
                         {"guide": "written", "localInstructions": "written", "exclude": "appended"})
        self.assertEqual(self.install(project, set_up=True)["report"],
                         {"guide": "kept", "localInstructions": "kept", "exclude": "kept"})
        plain = os.path.join(self.root, "plain")
        os.makedirs(plain)
        self.assertEqual(self.install(plain, set_up=True)["report"],
                         {"guide": "written", "localInstructions": "written", "exclude": "notARepository"})

    def test_a_git_file_naming_the_repository_gets_the_entries(self):
        project = os.path.join(self.root, "linked")
        git_folder = os.path.join(self.root, "linked.git")
        os.makedirs(project)
        git(project, "init", "-q", "-b", "main", "--separate-git-dir=" + git_folder)
        self.assertTrue(read(os.path.join(project, ".git")).startswith("gitdir:"))
        self.assertEqual(self.install(project)["result"], "written")
        self.assertEqual(git(project, "status", "--porcelain"), "")
        self.assertIn("\nCLAUDE.local.md\n", read(os.path.join(git_folder, "info", "exclude")))

    def test_a_blank_folder_writes_nothing(self):
        before = sorted(os.listdir(self.root))
        for folder in (None, "   ", "\n\t"):
            with self.subTest(repr(folder)):
                self.assertEqual(self.install(folder), {"result": "noProjectFolder", "path": None, "message": None,
                                                        "report": None})
                self.assertIsNone(self.install(folder, set_up=True)["report"])
        self.assertEqual(sorted(os.listdir(self.root)), before)

    def test_a_file_for_a_folder_fails_with_the_reason(self):
        path = os.path.join(self.root, "a-file")
        write(path, "x")
        answer = self.install(path)
        self.assertEqual(answer["result"], "failed")
        self.assertTrue(answer["message"])
        self.assertEqual(read(path), "x")


class TemplateTest(unittest.TestCase):
    """Templates of its own, each in a driver of its own."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = os.path.realpath(self.folder.name)
        self.project = os.path.join(self.root, "project")
        os.makedirs(self.project)

    def tearDown(self):
        self.folder.cleanup()

    def written_with(self, docs):
        harness = driver(docs)
        try:
            self.assertEqual(harness.ask({"op": "installGuide", "folder": self.project, "server": "vorlix",
                                          "overwrite": True, "setUp": False})["result"], "written")
        finally:
            harness.close()
        return read(os.path.join(self.project, "VORLIX.md"))

    def test_a_template_without_a_final_line_feed_is_written_with_one(self):
        docs = os.path.join(self.root, "docs")
        os.makedirs(os.path.join(docs, "claude-skill"))
        write(os.path.join(docs, "claude-skill", "VORLIX.md"), "Use mcp__vorlix__bash on {{SERVER}}.")
        self.assertEqual(self.written_with(docs), "Use mcp__vorlix__bash on vorlix.\n")

    def test_a_missing_template_writes_the_fallback(self):
        empty = os.path.join(self.root, "empty")
        os.makedirs(empty)
        self.assertEqual(self.written_with(empty),
                         "# VORLIX \u2014 agent capability guide\n\n(Template resource missing from this build.)\n")


class PromptTest(unittest.TestCase):
    def test_the_prompt_lists_every_topic_once_before_the_closing(self):
        harness = driver(DOCS)
        text = harness.ask({"op": "assistantPrompt"})["text"]
        self.assertEqual(harness.ask({"op": "assistantPrompt"})["text"], text)
        harness.close()
        listed = re.search(r"Available topic ids: ((?:`[a-z-]+`(?:, )?)+)\. Call `help_list` if you need", text)
        self.assertIsNotNone(listed)
        ids = re.findall(r"`([a-z-]+)`", listed.group(1))
        self.assertEqual(len(ids), 63)
        self.assertEqual(len(set(ids)), 63)
        self.assertEqual((ids[0], ids[1], ids[-1]), ("getting-started", "orientation", "api-reference"))
        self.assertEqual(listed.group(1), ", ".join(f"`{id}`" for id in ids))
        self.assertEqual(text.count("\n\n"), 7)
        for foreign in ("macOS", "launchd"):
            self.assertNotIn(foreign, text)


class PinningTest(unittest.TestCase):
    def setUp(self):
        self.driver = driver(DOCS)

    def tearDown(self):
        self.driver.close()

    def run_steps(self, steps, live_clients=(), known_chats=()):
        answer = self.driver.ask({"op": "tabPinning", "liveClients": list(live_clients),
                                  "knownChats": list(known_chats), "steps": steps})
        return [step["value"] for step in answer["steps"]]

    def test_pins_and_stale_pins(self):
        s, t1, t2 = (str(uuid.uuid4()).upper() for _ in range(3))
        cases = [
            ("the newer pin wins",
             [{"do": "pin", "session": s, "tab": t1}, {"do": "pin", "session": s, "tab": t2},
              {"do": "pinned", "session": s}, {"do": "pinnedTabIDs"}],
             [None, None, t2, [t2]]),
            ("pinning none clears pin and stale pin",
             [{"do": "pin", "session": s, "tab": t1}, {"do": "markStale", "session": s},
              {"do": "pin", "session": s, "tab": t2}, {"do": "pin", "session": s, "tab": None},
              {"do": "pinned", "session": s}, {"do": "markStale", "session": s}, {"do": "pinnedTabIDs"}],
             [None, t1, None, None, None, None, []]),
            ("stale without a pin",
             [{"do": "markStale", "session": s}, {"do": "pinnedTabIDs"}], [None, []]),
            ("stale with a pin",
             [{"do": "pin", "session": s, "tab": t1}, {"do": "markStale", "session": s},
              {"do": "pinned", "session": s}, {"do": "pinnedTabIDs"}],
             [None, t1, None, []]),
            ("the session none",
             [{"do": "pin", "session": None, "tab": t1}, {"do": "pinned", "session": None},
              {"do": "pinnedTabIDs"}],
             [None, t1, [t1]]),
            ("released",
             [{"do": "pin", "session": s, "tab": t1}, {"do": "release", "session": s},
              {"do": "pinned", "session": s}],
             [None, None, None]),
            ("two sessions on one tab",
             [{"do": "pin", "session": s, "tab": t1}, {"do": "pin", "session": None, "tab": t1},
              {"do": "pinnedTabIDs"}],
             [None, None, [t1]]),
        ]
        for what, steps, values in cases:
            with self.subTest(what):
                self.assertEqual(self.run_steps(steps, known_chats=[s]), values)

    def test_listing_keeps_the_newest_live_tabs(self):
        sessions = [str(uuid.uuid4()).upper() for _ in range(70)]
        tabs = [str(uuid.uuid4()).upper() for _ in range(70)]
        steps = [{"do": "pin", "session": s, "tab": t} for s, t in zip(sessions, tabs)] + [{"do": "pinnedTabIDs"}]
        self.assertEqual(self.run_steps(steps, live_clients=sessions[:35], known_chats=sessions[35:])[-1],
                         tabs[::-1][:64])

    def test_a_session_nobody_knows_is_pruned_with_its_stale_pin(self):
        gone, kept, client = (str(uuid.uuid4()).upper() for _ in range(3))
        t1, t2, t3, t4 = (str(uuid.uuid4()).upper() for _ in range(4))
        steps = [{"do": "pin", "session": gone, "tab": t1}, {"do": "markStale", "session": gone},
                 {"do": "pin", "session": gone, "tab": t2}, {"do": "pin", "session": kept, "tab": t3},
                 {"do": "pin", "session": client, "tab": t4}, {"do": "pinnedTabIDs"},
                 {"do": "pinned", "session": gone}, {"do": "markStale", "session": gone},
                 {"do": "pinned", "session": kept}]
        self.assertEqual(self.run_steps(steps, live_clients=[client], known_chats=[kept]),
                         [None, t1, None, None, None, [t4, t3], None, None, t3])


if __name__ == "__main__":
    vorlix_agent_tools_test.TOOL = os.path.realpath(sys.argv[1])
    DOCS = sys.argv[2]
    unittest.main(argv=sys.argv[:1])
