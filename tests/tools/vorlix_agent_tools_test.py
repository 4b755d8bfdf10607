#!/usr/bin/env python3
"""vorlix-agent-tools: the built-in tool names, and the context of a tool call
over the test desktop with live panes. Each pane runs a shell that reports
its own working directory (OSC 7 of its $PWD) before it waits, so the folder
a context resolves through a pane is the one the shell itself reports.

usage: vorlix_agent_tools_test.py PATH-TO-vorlix-agent-tools
"""

import collections
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

# Prints the shell's folder as the working-directory report, then waits.
REPORTING_SHELL = "/bin/sh -c 'printf \"\\033]7;file://localhost%s\\007\" \"$PWD\"; exec /bin/sh'"


class Harness:
    def __init__(self):
        self.folder = tempfile.TemporaryDirectory()
        root = self.folder.name
        environment = dict(os.environ, HOME=root + "/home", XDG_CONFIG_HOME=root + "/config",
                           XDG_DATA_HOME=root + "/data", XDG_STATE_HOME=root + "/state",
                           XDG_CACHE_HOME=root + "/cache")
        for name in ("home", "config", "data", "state", "cache"):
            os.mkdir(os.path.join(root, name))
        self.process = subprocess.Popen([TOOL], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env=environment)

    def ask(self, request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        if not answer.pop("ok"):
            raise AssertionError(f"{request} failed: {answer['error']}")
        return answer

    def subfolder(self, name):
        path = os.path.join(self.folder.name, name)
        os.mkdir(path)
        return path

    def open_tab(self, cwd, panes=1, **scope):
        """A tab whose shells have all reported `cwd`."""
        tab = self.ask(dict({"op": "openTab", "cwd": cwd, "command": REPORTING_SHELL, "panes": panes}, **scope))
        deadline = time.monotonic() + 20
        for pane in tab["paneIds"]:
            while self.context(pinnedSurfaceId=pane)["pwd"] != cwd:
                if time.monotonic() > deadline:
                    raise AssertionError(f"the shell of {pane} never reported {cwd}")
                self.ask({"op": "run", "ms": 50})
        return tab

    def context(self, **fields):
        return self.ask({"op": "context", "context": fields})

    def close(self):
        self.process.stdin.close()
        assert self.process.wait(timeout=30) == 0
        self.process.stdout.close()
        self.folder.cleanup()


class ToolNames(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.harness = Harness()
        cls.names = cls.harness.ask({"op": "toolNames"})["names"]

    @classmethod
    def tearDownClass(cls):
        cls.harness.close()

    def name(self, text):
        return self.harness.ask({"op": "toolName", "name": text})

    def test_exact_lookup_and_aliases(self):
        # (text, exact case, canonical name)
        table = [
            ("read_terminal", 0, "read_terminal"),
            ("Read_terminal", None, "Read_terminal"),
            ("read_terminal ", None, "read_terminal "),
            ("", None, ""),
            ("workspace_list", None, "worktree_list"),
            ("workspace_merge_cleanup", None, "worktree_merge_cleanup"),
            ("Workspace_list", None, "Workspace_list"),
            ("no_such_tool", None, "no_such_tool"),
            ("worktree_list", 316, "worktree_list"),
        ]
        for text, position, canonical in table:
            with self.subTest(text=text):
                answer = self.name(text)
                self.assertEqual((answer["case"], answer["canonical"]), (position, canonical))
        # The alias resolves once made canonical, to the tool at 316.
        self.assertEqual(self.name(self.name("workspace_list")["canonical"])["case"], 316)
        self.assertNotIn("platform", self.name("Workspace_list"))

    def test_the_list_of_names(self):
        self.assertEqual(len(self.names), 428)
        self.assertEqual((self.names[0], self.names[-1], self.names[316]),
                         ("read_terminal", "pane_tree", "worktree_list"))
        self.assertEqual(len(set(self.names)), 428)
        self.assertEqual([name for name in self.names if not re.fullmatch("[a-z_]+", name)], ["browser_a11y_tree"])
        for position, name in enumerate(self.names):
            self.assertEqual(self.name(name)["case"], position)

    def test_labels_and_approval_without_registry_entries(self):
        answer = self.name("bash")
        self.assertEqual((answer["displayName"], answer["requiresApproval"]), ("bash", True))

    def test_platform_of_named_tools(self):
        table = {
            "browser_request_allowlist": "browserEngine",
            "browser_allowlist_list": "browserEngine",
            "ax_menu_invoke": "macOSDesktop",
            "screenshot": "macOSDesktop",
            "prompt_queue_add": "macOSApp",
            "surface_list": "macOSApp",
            "file_upload": "macOSApp",
            "queue_move": "terminalPane",
            "pane_tree": "terminalPane",
            "run_in_new_tab": "terminalPane",
            "session_replay": "terminalPane",
            "bash": "universal",
            "agent_mcp_server": "universal",
        }
        for name, platform in table.items():
            with self.subTest(name=name):
                self.assertEqual(self.name(name)["platform"], platform)

    def test_class_counts_over_the_whole_list(self):
        counts = collections.Counter(self.name(name)["platform"] for name in self.names)
        self.assertEqual(counts, {"browserEngine": 144, "macOSDesktop": 29, "macOSApp": 69, "terminalPane": 46,
                                  "universal": 140})


class ToolContext(unittest.TestCase):
    """One desktop, built up case by case: the cases before any window opens
    come first."""

    def setUp(self):
        self.harness = Harness()
        self.ask = self.harness.ask

    def tearDown(self):
        self.harness.close()

    def project(self, name, folder=None, workspaces=(), active=None):
        request = {"op": "addProject", "name": name, "workspaces": list(workspaces)}
        if folder is not None:
            request["folder"] = folder
        if active is not None:
            request["activeWorkspace"] = active
        return self.ask(request)

    def test_context_resolution(self):
        h = self.harness
        home = h.subfolder("p")
        first, second = h.subfolder("w1"), h.subfolder("w2")
        pane_folders = [h.subfolder(name) for name in ("d1", "d2", "d3", "d4", "d5", "d6")]
        p = self.project("P", home, [{"name": "main", "folder": first, "primary": True},
                                     {"name": "feature", "folder": second}])
        q = self.project("Q", h.subfolder("q"), [{"name": "main", "folder": "", "primary": True},
                                                 {"name": "other", "folder": ""}])
        bare = self.project("Bare")
        gone = str(uuid.uuid4()).upper()

        # No terminal window at all.
        empty = h.context()
        self.assertEqual((empty["windowTab"], empty["focusedPane"], empty["pwd"]), (None, None, None))
        self.assertIsNone(h.context(projectId=p["id"])["windowTab"])
        self.assertIsNone(h.context(projectId=bare["id"])["pwd"])
        self.assertEqual(h.context(projectId=p["id"])["pwd"], home)
        self.assertEqual(h.context(pwdOverride="", projectId=p["id"]), h.context(projectId=p["id"]))
        self.assertEqual(h.context(pwdOverride="/elsewhere", projectId=p["id"])["pwd"], "/elsewhere")

        plain = h.open_tab(pane_folders[0], panes=2)
        on_p = h.open_tab(pane_folders[1], projectId=p["id"])
        on_feature = h.open_tab(pane_folders[2], projectId=p["id"], workspaceId=p["workspaceIds"][1])
        h.open_tab(pane_folders[3], projectId=q["id"])
        plain_pane = plain["paneIds"][1]

        # Unbound: the front window, its focused pane (the tab's last) and its folder.
        front = h.context()
        self.assertEqual((front["windowTab"], front["focusedPane"], front["pwd"]),
                         (plain["tabId"], plain_pane, pane_folders[0]))
        self.assertEqual(h.context(pwdOverride=""), front)
        # A project without folder, and one that is gone, from the focused
        # pane of their window; the one that is gone has no project folder.
        self.assertIsNone(h.context(projectId=bare["id"])["pwd"])
        h.open_tab(pane_folders[4], projectId=bare["id"])
        self.assertEqual(h.context(projectId=bare["id"])["pwd"], pane_folders[4])
        h.open_tab(pane_folders[5], projectId=gone)
        deleted = h.context(projectId=gone)
        self.assertEqual((deleted["pwd"], deleted["folder"]), (pane_folders[5], None))

        # P's primary workspace is shown by a window scoped to P alone.
        primary = h.context(projectId=p["id"], workspaceId=p["workspaceIds"][0], hostTab=on_p["tabId"])
        self.assertEqual((primary["windowTab"], primary["pwd"], primary["folder"]),
                         (on_p["tabId"], pane_folders[1], first))
        # Another workspace goes to the first window of P and that workspace.
        feature = h.context(projectId=p["id"], workspaceId=p["workspaceIds"][1], hostTab=on_p["tabId"])
        self.assertEqual((feature["windowTab"], feature["pwd"], feature["folder"]),
                         (on_feature["tabId"], pane_folders[2], second))
        # A pinned pane of another workspace's window gives no folder: the workspace's does.
        pinned = h.context(projectId=p["id"], workspaceId=p["workspaceIds"][0], hostTab=on_p["tabId"],
                           pinnedSurfaceId=on_feature["paneIds"][0])
        self.assertEqual((pinned["focusedPane"], pinned["pwd"]), (on_feature["paneIds"][0], first))
        # Q's window shows Q's primary only: no window for its other workspace.
        self.assertIsNone(h.context(projectId=q["id"], workspaceId=q["workspaceIds"][1])["windowTab"])
        # No such workspace: the project's own folder.
        self.assertEqual(h.context(projectId=p["id"], workspaceId=gone)["folder"], home)

        # A window with tabs: the pane host reads the selected tab.
        joined = h.open_tab(pane_folders[3], joinTab=plain["tabId"])
        self.ask({"op": "focus", "paneId": joined["paneIds"][0]})
        through = h.context(hostTab=plain["tabId"])
        self.assertEqual((through["windowTab"], through["focusedPane"]), (plain["tabId"], joined["paneIds"][0]))

        scoped = h.context(projectId=p["id"], scopedProjectIds=[q["id"], p["id"], gone])
        self.assertEqual(scoped["inScope"], ["P", "Q"])

    def test_environment_of_a_call(self):
        h = self.harness
        p = self.project("P", h.subfolder("p"))
        tab = h.open_tab(h.subfolder("d"), projectId=p["id"])
        ids = {key: str(uuid.uuid4()) for key in ("sessionId", "turnId")}
        answer = h.context(mode="observe", projectId=p["id"].lower(), **ids)
        env = answer["env"]
        self.assertEqual(env["mode"], "observe")
        self.assertEqual((env["pwd"], env["surfaceId"], env["projectId"]), (answer["pwd"], tab["paneIds"][0], p["id"]))
        self.assertEqual((env["sessionId"], env["turnId"]), (ids["sessionId"].upper(), ids["turnId"].upper()))
        self.assertIsInstance(env["title"], str)
        self.assertEqual(env["projectEnvironment"], {"VORLIX_PROJECT_ID": p["id"], "VORLIX_PROJECT_NAME": "P"})
        unbound = h.context()["env"]
        self.assertEqual((unbound["mode"], unbound["projectId"], unbound["projectEnvironment"]), ("full", None, {}))
        self.assertEqual(unbound["surfaceId"], tab["paneIds"][0])


if __name__ == "__main__":
    TOOL = os.path.realpath(sys.argv.pop(1))
    unittest.main()
