#!/usr/bin/env python3
"""vorlix-agent-tools: the built-in tool names, and the context of a tool call
over the test desktop with live panes. Each pane runs a shell that reports
its own working directory (OSC 7 of its $PWD) before it waits, so the folder
a context resolves through a pane is the one the shell itself reports.
Images named by tool results, fitted by the Qt backend, with `file` as the
reader of what comes back; the read-file cache against a model of its own;
tool calls through the runner with test entries under real wire names, and
the audit records they leave.

usage: vorlix_agent_tools_test.py PATH-TO-vorlix-agent-tools
"""

import base64
import collections
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

import image_files

# Prints the shell's folder as the working-directory report, then waits.
REPORTING_SHELL = "/bin/sh -c 'printf \"\\033]7;file://localhost%s\\007\" \"$PWD\"; exec /bin/sh'"


class Harness:
    """The driver over folders of its own, with `variables` added to its
    environment."""

    def __init__(self, **variables):
        self.folder = tempfile.TemporaryDirectory()
        root = self.folder.name
        self.environment = dict(os.environ, HOME=root + "/home", XDG_CONFIG_HOME=root + "/config",
                                XDG_DATA_HOME=root + "/data", XDG_STATE_HOME=root + "/state",
                                XDG_CACHE_HOME=root + "/cache", **variables)
        for name in ("home", "config", "data", "state", "cache"):
            os.mkdir(os.path.join(root, name))
        self.start()

    def start(self):
        self.process = subprocess.Popen([TOOL], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env=self.environment)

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

    def stop(self):
        self.process.stdin.close()
        assert self.process.wait(timeout=30) == 0
        self.process.stdout.close()

    def restart(self):
        """A new process over the same folders."""
        self.stop()
        self.start()

    def close(self):
        self.stop()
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

    def test_labels_and_approval_from_the_registry(self):
        table = {"bash": ("Run (background)", True), "read_terminal": ("Read terminal", False),
                 "kanban_add": ("kanban_add", True)}
        for name, expected in table.items():
            answer = self.name(name)
            self.assertEqual((answer["displayName"], answer["requiresApproval"]), expected)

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


# The limits images sent to a model keep.
LONGEST_SIDE = 2000
MOST_BYTES = 3_932_160


class ToolImages(unittest.TestCase):
    """Each test with a tool of its own, so that the fitted cache starts empty."""

    def setUp(self):
        self.harness = Harness()
        self.folder = self.harness.subfolder("images")

    def tearDown(self):
        self.harness.close()

    def write(self, name, data, mtime_ns=None):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as out:
            out.write(data)
        if mtime_ns is not None:
            os.utime(path, ns=(mtime_ns, mtime_ns))
        return path

    def load(self, path):
        return self.harness.ask({"op": "loadImage", "path": path})

    def fitted(self, path):
        """(media type, what `file` reads of the bytes, byte count) of a loaded image."""
        answer = self.load(path)
        self.assertNotIn("none", answer, path)
        data = base64.b64decode(answer["base64"], validate=True)
        return answer["mediaType"], image_files.described(data, self.harness.folder.name), len(data)

    def cached(self):
        return [(entry["path"], entry["stamp"]) for entry in self.harness.ask({"op": "fittedCache"})["entries"]]

    def test_images_within_the_limits_pass_through_as_they_are(self):
        png = image_files.png(800, 600)
        answer = self.load(self.write("screenshot.jpg", png))
        self.assertEqual(answer["mediaType"], "image/png")
        self.assertEqual(base64.b64decode(answer["base64"], validate=True), png)
        small_gif = image_files.gif(16, 16, [0, 1])
        self.assertEqual(base64.b64decode(self.load(self.write("two.GIF", small_gif))["base64"]), small_gif)
        self.assertEqual(self.cached(), [])

    def test_no_image_for_other_extensions_and_unreadable_files(self):
        table = [
            ("scan.tiff", image_files.png(10, 10)),
            ("notes.png", b"not an image at all"),
            ("empty.png", b""),
        ]
        for name, data in table:
            with self.subTest(name=name):
                self.assertEqual(self.load(self.write(name, data)), {"none": True})
        self.assertEqual(self.load(os.path.join(self.folder, "missing.png")), {"none": True})

    def test_large_images_are_scaled_and_encoded_within_the_limits(self):
        # (name, bytes, media type, format and size as `file` reads them)
        table = [
            ("photo.jpg", image_files.flat_jpeg(4000, 3000), "image/jpeg", ("JPEG", 2000, 1500)),
            ("turned.jpeg", image_files.flat_jpeg(4000, 3000, orientation=6), "image/jpeg", ("JPEG", 1500, 2000)),
            ("noise.png", image_files.png(1500, 1500, noise=True), "image/jpeg", ("JPEG", 1500, 1500)),
            ("animation.gif", image_files.gif(2512, 2512, [0, 1]), "image/png", ("PNG", 2000, 2000)),
            # No known signature, yet an image: JPEG only, though a PNG of it would be small.
            ("bitmap.png", image_files.bmp(2500, 100), "image/jpeg", ("JPEG", 2000, 80)),
        ]
        for name, data, media_type, expected in table:
            with self.subTest(name=name):
                _, width, height = image_files.described(data, self.harness.folder.name)
                self.assertTrue(max(width, height) > LONGEST_SIDE or len(data) > MOST_BYTES, "beyond a limit")
                media, seen, count = self.fitted(self.write(name, data))
                self.assertEqual((media, seen), (media_type, expected))
                self.assertLessEqual(count, MOST_BYTES)
        self.assertEqual([os.path.basename(path) for path, _ in self.cached()], [row[0] for row in table])

    def test_the_cache_serves_an_unchanged_file_and_a_new_stamp_replaces_its_entry(self):
        stamped = 1_700_000_000_500_000_000
        wide = image_files.flat_jpeg(4000, 3000)
        path = self.write("shot.jpg", wide, mtime_ns=stamped)
        self.assertEqual(self.fitted(path)[1], ("JPEG", 2000, 1500))
        # Other pixels of the same byte count at the same time: the stamp is the same, so the cached image comes back.
        tall = image_files.flat_jpeg(3000, 4000)
        self.assertEqual(len(tall), len(wide))
        self.write("shot.jpg", tall, mtime_ns=stamped)
        self.assertEqual(self.fitted(path)[1], ("JPEG", 2000, 1500))
        self.assertEqual(self.cached(), [(path, f"1700000000.5:{len(wide)}")])

        other = self.write("other.jpg", wide)
        self.fitted(other)
        os.utime(path, ns=(1_700_000_100 * 10**9, 1_700_000_100 * 10**9))
        self.assertEqual(self.fitted(path)[1], ("JPEG", 1500, 2000))
        self.assertEqual(self.cached()[0][0], other)
        self.assertEqual(self.cached()[1], (path, f"1700000100.0:{len(tall)}"))

    def test_a_ninth_large_file_pushes_out_the_first(self):
        paths = [self.write(f"shot{index}.jpg", image_files.flat_jpeg(4000 + 8 * index, 3000)) for index in range(9)]
        for path in paths:
            self.fitted(path)
        self.assertEqual([path for path, _ in self.cached()], paths[1:])


class ReadFileCache(unittest.TestCase):
    """The shared cache of one tool, kept from one request to the next, against a model of least-recently-used
    buckets written again here."""

    ENTRIES = 128
    BYTES = 16 * 1024 * 1024

    @classmethod
    def setUpClass(cls):
        cls.harness = Harness()

    @classmethod
    def tearDownClass(cls):
        cls.harness.close()

    def run_calls(self, calls):
        return self.harness.ask({"op": "readCache", "calls": calls})

    @staticmethod
    def insert(turn, path, contents, mtime=1.5):
        return {"fn": "insert", "turn": turn, "path": path, "size": len(contents.encode()), "mtime": mtime,
                "contents": contents}

    @staticmethod
    def lookup(turn, path, mtime, size):
        return {"fn": "lookup", "turn": turn, "path": path, "mtime": mtime, "size": size}

    def model_run(self, model, call):
        """Applies one call to `model` (turn: list of [path, mtime, size, contents], most recent first); a lookup
        gives its answer."""
        turn = call["turn"].upper()
        if call["fn"] == "removeBucket":
            model.pop(turn, None)
            return None
        bucket = model.get(turn)
        if call["fn"] == "lookup":
            for index, (path, mtime, size, contents) in enumerate(bucket or []):
                if path == call["path"]:
                    if (mtime, size) != (call["mtime"], call["size"]):
                        return {"contents": None}
                    bucket.insert(0, bucket.pop(index))
                    return {"contents": contents}
            return {"contents": None}
        bucket = model.setdefault(turn, [])
        bucket[:] = [node for node in bucket if node[0] != call["path"]]
        bucket.insert(0, [call["path"], call["mtime"], call["size"], call["contents"]])
        del bucket[self.ENTRIES:]
        while len(bucket) >= 2 and sum(len(node[3].encode()) for node in bucket) > self.BYTES:
            bucket.pop()
        return None

    @staticmethod
    def model_buckets(model):
        return {turn: {"paths": [node[0] for node in bucket], "bytes": sum(len(node[3].encode()) for node in bucket)}
                for turn, bucket in model.items()}

    def test_random_calls_agree_with_the_model(self):
        rng = __import__("random").Random(223)
        turns = [str(uuid.uuid4()) for _ in range(3)]
        texts = ["", "plain", "caf\u00e9", "\u65e5\u672c\u8a9e", "\U0001f642 smile", "line\nbreak" * 40]
        times = [1.5, 1_700_000_000.123456, math.nextafter(1_700_000_000.123456, 2e9)]
        model = {}
        calls = []
        stored = {}  # (turn, path): the time and size last stored, which a lookup mostly asks for
        for _ in range(3000):
            turn = rng.choice(turns)
            path = f"/src/f{rng.randrange(150)}.txt"
            choice = rng.random()
            if choice < 0.55:
                calls.append(self.insert(turn, path, rng.choice(texts), rng.choice(times)))
                stored[(turn, path)] = (calls[-1]["mtime"], calls[-1]["size"])
            elif choice < 0.995:
                mtime, size = rng.choice(times), rng.choice([len(text.encode()) for text in texts])
                if (turn, path) in stored and rng.random() < 0.8:
                    mtime, size = stored[(turn, path)]
                calls.append(self.lookup(turn, path, mtime, size))
            else:
                calls.append({"fn": "removeBucket", "turn": turn})
        expected = [answer for answer in (self.model_run(model, call) for call in calls) if answer is not None]
        answer = self.run_calls(calls)
        self.assertEqual(answer["answers"], expected)
        self.assertGreater(sum(1 for one in expected if one["contents"] is not None), 100)
        self.assertEqual(answer["buckets"], self.model_buckets(model))
        self.run_calls([{"fn": "removeBucket", "turn": turn} for turn in turns])

    def test_edge_cases(self):
        turn, other = str(uuid.uuid4()), str(uuid.uuid4())
        fraction = 1_700_000_000.123456
        later = math.nextafter(fraction, 2e9)
        answer = self.run_calls([
            self.insert(turn, "/a", "caf\u00e9", fraction),
            self.lookup(turn, "/a", later, 5),
            self.lookup(turn, "/a", fraction, 5),
            self.insert(turn, "/b", "b"),
            self.insert(turn, "/a", "\u65e5\u672c", fraction),
            self.insert(other, "/a", "other turn"),
        ])
        self.assertEqual(answer["answers"], [{"contents": None}, {"contents": "caf\u00e9"}])
        self.assertEqual(answer["buckets"][turn.upper()], {"paths": ["/a", "/b"], "bytes": 6 + 1})
        self.assertEqual(answer["buckets"][other.upper()], {"paths": ["/a"], "bytes": 10})

        # 126 more make 128, "/b" the least recently used; a lookup saves it, and the 129th path evicts "/a".
        fill = [self.insert(turn, f"/many/{index}", "x") for index in range(self.ENTRIES - 1)]
        answer = self.run_calls(fill[:-1] + [self.lookup(turn, "/b", 1.5, 1)] + fill[-1:])
        self.assertEqual(answer["answers"], [{"contents": "b"}])
        paths = answer["buckets"][turn.upper()]["paths"]
        self.assertEqual((len(paths), paths[:2], paths[-1]), (self.ENTRIES, ["/many/126", "/b"], "/many/0"))
        self.assertNotIn("/a", paths)

        huge = "y" * (self.BYTES + 1)
        answer = self.run_calls([self.insert(turn, "/huge", huge)])
        self.assertEqual(answer["buckets"][turn.upper()], {"paths": ["/huge"], "bytes": self.BYTES + 1})
        answer = self.run_calls([self.insert(turn, "/next", "n"), {"fn": "removeBucket", "turn": other}])
        self.assertEqual(answer["buckets"], {turn.upper(): {"paths": ["/next"], "bytes": 1}})
        self.run_calls([{"fn": "removeBucket", "turn": turn}])


class ToolExecution(unittest.TestCase):
    """Tool calls through the runner, each run asked for as a caller does,
    with test entries under real wire names; the audit records they leave."""

    THROTTLED = ("Browser tool throttled: too many `browser_*` calls in a short window. Pause for ~1s and retry. "
                 "If this fires repeatedly, your loop is the bug \u2014 stop and rethink the approach.")

    def setUp(self):
        self.harness = Harness()
        self.ask = self.harness.ask

    def tearDown(self):
        self.harness.close()

    def register(self, name, *results, approval=False):
        self.ask({"op": "registerTestTool", "name": name, "requiresApproval": approval,
                  "results": [{"text": text, "isError": error} for text, error in results]})

    def execute(self, name, **request):
        return self.ask(dict({"op": "execute", "name": name}, **request))

    def records(self):
        return self.ask({"op": "audit"})["records"]

    def test_an_acting_tool_runs_only_when_approved(self):
        self.register("write_file", ("wrote", False), approval=True)
        self.harness.process.stdin.write(json.dumps({"op": "execute", "name": "write_file", "input": {}}) + "\n")
        self.harness.process.stdin.flush()
        self.assertEqual(json.loads(self.harness.process.stdout.readline()), {"ok": False, "error": "needs approval"})
        self.assertEqual(self.records(), [])
        answer = self.execute("write_file", input={"path": "a"}, approved=True, context={"pwdOverride": "/here"})
        self.assertEqual(answer, {"text": "wrote", "isError": False, "replaySurfaceId": None, "imagePaths": []})
        self.assertEqual(self.records(), [{"kind": "tool_call", "name": "write_file", "input": '{"path":"a"}',
                                           "result": "wrote", "status": "success", "cwd": "/here",
                                           "projectId": None}])

    def test_refusals_before_a_run_leave_no_record(self):
        self.register("read_file", ("read", False))
        self.register("write_file", ("wrote", False), approval=True)
        placeholder = self.execute("read_file", inputText='{"token": "{{ key : deploy }}"}')
        self.assertEqual((placeholder["text"], placeholder["isError"]),
                         ("Access keys are not available in this build.", True))
        self.assertEqual(self.execute("workspace_list")["text"], "Unknown tool: workspace_list")
        self.assertEqual(self.execute("kanban_list", approved=True)["text"],
                         "Built-in tool kanban_list has no registry entry.")
        self.assertEqual(self.execute("write_file", approved=True, context={"mode": "observe"})["text"],
                         "Blocked: observe (read-only) mode is on.")
        self.assertEqual(self.records(), [])
        unavailable = self.execute("queue_list")
        self.assertEqual((unavailable["text"], unavailable["isError"]),
                         ("queue_list is not available in this build.", True))
        self.assertEqual(self.execute("spawn_subagent", input={"prompt": "look"}, approved=True)["text"],
                         "spawn_subagent is not available in this build.")
        self.assertEqual([record["status"] for record in self.records()], ["error", "error"])

    def test_a_transient_failure_is_retried_and_a_second_registration_replaces_the_first(self):
        self.register("read_file", ("ECONNRESET while reading", True), ("contents", False))
        self.assertEqual(self.execute("read_file", inputText="not json")["text"],
                         "contents\n[retried: succeeded on attempt 2]")
        # The last result again once they run out.
        self.assertEqual(self.execute("read_file")["text"], "contents")
        self.register("read_file", ("HTTP 503", True))
        self.assertEqual(self.execute("read_file"), {"text": "HTTP 503", "isError": True, "replaySurfaceId": None,
                                                     "imagePaths": []})
        self.register("chat_post", ("rate limit exceeded", True), ("posted", False))
        self.assertEqual(self.execute("chat_post")["text"], "rate limit exceeded")
        self.assertEqual([record["input"] for record in self.records()], ["not json", "{}", "{}", "{}"])

    def test_secrets_are_redacted_unless_redaction_is_skipped(self):
        secret = "export AWS_ACCESS_KEY_ID=AKIAQWERTYUIOPASDFGH"
        self.register("read_file", (secret, False))
        self.register("access_key_get", (secret, False))
        redacted = self.execute("read_file")["text"]
        self.assertNotIn("AKIAQWERTYUIOPASDFGH", redacted)
        self.assertRegex(redacted, r"\[REDACTED:[^\]]+\]\n\n\[scrubber: 1 credential\(s\) redacted before this "
                                   r"output was shown\]$")
        self.assertEqual(self.execute("read_file", skipRedaction=True)["text"], secret)
        self.assertEqual(self.execute("access_key_get", approved=True)["text"], secret)

    def test_a_named_project_routes_the_call_and_the_record_names_it(self):
        h = self.harness
        home = self.ask({"op": "addProject", "name": "home", "folder": h.subfolder("p-home")})["id"]
        web_folder = h.subfolder("p-web")
        web = self.ask({"op": "addProject", "name": "web", "folder": web_folder})["id"]
        self.ask({"op": "addProject", "name": "bare"})
        self.register("read_file", ("read", False))
        self.register("git_status", ("clean", False))
        chat = {"projectId": home, "pwdOverride": "/caller"}
        self.assertEqual(self.execute("read_file", input={"project": " Web "}, context=chat)["text"], "read")
        self.assertEqual(self.execute("git_status", input={"project": "web"}, context=chat)["text"], "clean")
        refusals = {
            "nowhere": "Project nowhere not found. In-scope projects: home.",
            "BARE": "Project bare has no folder configured \u2014 set one in the project sidebar before routing tool "
                    "calls there.",
        }
        for named, expected in refusals.items():
            self.assertEqual(self.execute("read_file", input={"project": named}, context=chat)["text"], expected)
        scoped = dict(chat, scopedProjectIds=[])
        self.assertEqual(self.execute("read_file", input={"project": "web"}, context=scoped)["text"],
                         "Project web is not in this session's scope. Add it via the scope chip first. In-scope: "
                         "home.")
        self.assertEqual([(r["name"], r["cwd"], r["projectId"]) for r in self.records()],
                         [("read_file", "/caller", web), ("git_status", "/caller", home)])

    def test_browser_calls_of_one_chat_are_throttled_after_thirty(self):
        self.register("browser_state", ("page", False))
        chat = {"sessionId": str(uuid.uuid4()).upper()}
        answers = [self.execute("browser_state", context=chat)["text"] for _ in range(31)]
        self.assertEqual(answers, ["page"] * 30 + [self.THROTTLED])
        self.assertEqual(self.execute("browser_state", context={"sessionId": str(uuid.uuid4())})["text"], "page")
        statuses = [record["status"] for record in self.records()]
        self.assertEqual(statuses, ["success"] * 30 + ["blocked", "success"])


if __name__ == "__main__":
    TOOL = os.path.realpath(sys.argv.pop(1))
    unittest.main()
