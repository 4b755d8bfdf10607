#!/usr/bin/env python3
"""vorlix-agent-tools: terminal panes as the agent's tools see them. Staged
lines and their two-key reasons, the VT screen cut to its last lines, what a
pane is sent, and a live pane's screen read as VT bytes that tmux, fed them
in a pane of the same size, shows with the same text and colour.

usage: vorlix_agent_tools_panes_test.py PATH-TO-vorlix-agent-tools
"""

import base64
import os
import re
import subprocess
import sys
import time
import unittest
import uuid

import vorlix_agent_tools_test as tools

PRINTING_BASH = ("/bin/bash --norc --noprofile -c "
                 "\"printf '\\\\e[31mred\\\\e[0m plain\\\\n'; exec sleep 600\"")


def tmux_shows(data, cols, rows, folder):
    """What a fresh tmux pane of that size shows of `data`: plain and with
    its styles."""
    path = os.path.join(folder, "screen.vt")
    with open(path, "wb") as file:
        file.write(data)
    tmux = ["tmux", "-L", "vt-round-trip", "-f", "/dev/null"]
    environment = {**os.environ, "TMUX_TMPDIR": folder}
    command = "stty -onlcr; cat %s; tmux -L vt-round-trip wait-for -S shown; exec sleep 60" % path
    subprocess.run(tmux + ["new-session", "-d", "-x", str(cols), "-y", str(rows), command, ";",
                           "set", "-g", "status", "off"], env=environment, check=True)
    try:
        subprocess.run(["timeout", "10"] + tmux + ["wait-for", "shown"], env=environment, check=True)
        plain = subprocess.run(tmux + ["capture-pane", "-p"], env=environment, check=True,
                               capture_output=True).stdout.decode()
        styled = subprocess.run(tmux + ["capture-pane", "-p", "-e"], env=environment, check=True,
                                capture_output=True).stdout.decode()
    finally:
        subprocess.run(tmux + ["kill-server"], env=environment, capture_output=True)
    return trimmed(plain), styled


def trimmed(text):
    lines = [line.rstrip(" ") for line in text.split("\n")]
    while lines and lines[-1] == "":
        lines.pop()
    return lines


class DriverTest(unittest.TestCase):
    """One driver process for the tests of a class."""

    @classmethod
    def setUpClass(cls):
        cls.harness = tools.Harness()

    @classmethod
    def tearDownClass(cls):
        cls.harness.close()


class StagedLines(DriverTest):
    def steps(self, steps, guard=None):
        request = {"op": "stagedLines", "steps": steps}
        if guard:
            request["guard"] = guard
        return [step["value"] for step in self.harness.ask(request)["steps"]]

    def test_a_staged_push_needs_a_second_key_only_with_a_guard_holding_it(self):
        pane, other = str(uuid.uuid4()), str(uuid.uuid4())
        enter = {"do": "twoKeyReason", "tool": "terminal_press_enter", "input": {"pane_id": pane}}
        reason = "Enter submits the staged line `git push origin`: git push origin."
        self.assertEqual(self.steps([{"do": "append", "pane": pane, "text": "git push origin"}, enter]),
                         [None, None])
        self.assertEqual(self.steps([
            enter,
            {"do": "twoKeyReason", "tool": "terminal_press_key", "input": '{"key":"enter","mods":["shift"]}'},
            {"do": "twoKeyReason", "tool": "terminal_press_key", "input": {"key": "m", "mods": ["ctrl"]}},
            {"do": "append", "pane": other, "text": "   "},
            {"do": "candidates", "text": "x"},
            {"do": "candidates", "pane": other, "text": ""},
            {"do": "take", "pane": pane},
            {"do": "take", "pane": pane},
            {"do": "clear", "pane": other},
            enter,
        ], guard="holding"), [reason, None, reason, None, ["git push originx", "   x"], ["   "],
                              "git push origin", None, None, None])

    def test_long_or_multi_line_text_defers_its_enter(self):
        texts = ["x" * 200, "x" * 201, "a\u2028b", "a\r\nb", ""]
        self.assertEqual(self.steps([{"do": "needsDeferredEnter", "text": text} for text in texts]),
                         [False, True, True, True, False])

    def test_a_bad_step_is_refused(self):
        with self.assertRaises(AssertionError):
            self.steps([{"do": "append", "pane": "not-a-uuid", "text": "ls"}])


class ScreenVT(DriverTest):
    def test_the_cut_keeps_whole_last_lines_behind_a_style_reset(self):
        record = {"vt": base64.b64encode(b"a\r\nb\r\nc").decode(), "cols": 80, "rows": 3, "lines": 3,
                  "cursorX": 1, "cursorY": 2, "cursorVisible": True}
        cut = self.harness.ask(dict(record, op="keepLastLines", n=2))
        self.assertEqual(base64.b64decode(cut.pop("vt")), b"\x1b[0mb\r\nc")
        self.assertEqual(cut, {"cols": 80, "rows": 3, "lines": 2, "cursorX": 1, "cursorY": 1,
                               "cursorVisible": True})
        cut = self.harness.ask(dict(record, op="keepLastLines", n=1, cursorY=0))
        self.assertEqual((cut["cursorY"], cut["cursorVisible"], cut["lines"]), (0, False, 1))
        for n in (0, -1, 3, 4):
            self.assertEqual(self.harness.ask(dict(record, op="keepLastLines", n=n)), record)

    def test_a_live_screen_read_as_vt_redraws_in_tmux(self):
        pane = self.harness.ask({"op": "openTab", "cwd": self.harness.folder.name, "command": PRINTING_BASH})
        pane = pane["paneIds"][0]
        deadline = time.monotonic() + 20
        while True:
            payload = self.harness.ask({"op": "readScreenVT", "paneId": pane, "scope": "visible"})
            data = base64.b64decode(payload["vt"])
            if b"plain" in data:
                break
            if time.monotonic() > deadline:
                raise AssertionError("the pane never showed the program's output: %r" % data)
            self.harness.ask({"op": "run", "ms": 50})
        self.assertEqual(sorted(payload), ["cols", "cursor", "encoding", "format", "lines", "rows", "vt"])
        self.assertEqual((payload["format"], payload["encoding"]), ("vt", "base64"))
        self.assertEqual(payload["lines"], payload["rows"])
        self.assertEqual(sorted(payload["cursor"]), ["visible", "x", "y"])
        self.assertEqual(payload["cursor"]["y"], 1, "the cursor waits on the line after the output")
        self.assertTrue(data.endswith(b"\x1b[0m"))
        self.assertLessEqual(data.count(b"\r\n"), payload["lines"] - 1)
        plain, styled = tmux_shows(data, payload["cols"], payload["rows"], self.harness.folder.name)
        self.assertEqual(plain, ["red plain"])
        colour = re.search("\x1b\\[(?:31|38;2;(\\d+);(\\d+);(\\d+))mred", styled)
        self.assertIsNotNone(colour, styled)
        if colour.group(1):
            red, green, blue = (int(part) for part in colour.groups())
            self.assertGreater(red, max(green, blue), styled)

        full = self.harness.ask({"op": "readScreenVT", "paneId": pane, "scope": "full"})
        self.assertIn(b"red", base64.b64decode(full["vt"]))
        self.assertEqual(self.harness.ask({"op": "sent", "paneId": pane}), {"sent": []})

    def test_requests_on_no_pane_are_refused(self):
        for request in ({"op": "screen", "paneId": str(uuid.uuid4())},
                        {"op": "setReadOnly", "paneId": str(uuid.uuid4()), "on": True}):
            with self.assertRaises(AssertionError):
                self.harness.ask(request)

        for request in ({"op": "readScreenVT", "paneId": str(uuid.uuid4()), "scope": "visible"},
                        {"op": "sent", "paneId": "nope"}):
            with self.assertRaises(AssertionError):
                self.harness.ask(request)


class PaneTools(DriverTest):
    """The pane tools on a live /bin/sh, through the runner as every caller
    runs them."""

    def setUp(self):
        self.harness.ask({"op": "setCommandRules", "deny": [], "allow": []})
        opened = self.harness.ask({"op": "openTab", "cwd": self.harness.folder.name})
        self.tab, self.pane = opened["tabId"], opened["paneIds"][0]
        # "# " for root.
        self.prompt = self.wait_for(lambda text: text.rstrip()[-1:] in ("$", "#")).rstrip()[-1]
        self.harness.ask({"op": "sent", "paneId": self.pane})

    def tool(self, name, approved=True, mode="full", **given):
        request = {"op": "execute", "name": name, "input": {"pane_id": self.pane, **given},
                   "context": {"mode": mode}, "approved": approved}
        return self.harness.ask(request)

    def wait_for(self, shows):
        deadline = time.monotonic() + 20
        while True:
            text = self.harness.ask({"op": "screen", "paneId": self.pane})["text"]
            if shows(text):
                return text
            if time.monotonic() > deadline:
                raise AssertionError("the pane shows %r" % text)
            self.harness.ask({"op": "run", "ms": 50})

    def sent(self):
        return self.harness.ask({"op": "sent", "paneId": self.pane})["sent"]

    def test_read_terminal_keeps_the_last_lines_printf_printed(self):
        printed = subprocess.run(["printf", "row %s\\n"] + [str(n) for n in range(1, 11)],
                                 capture_output=True, text=True, check=True).stdout
        answer = self.tool("run_command", command="clear; printf 'row %s\\n' $(seq 1 10)")
        self.assertFalse(answer["isError"], answer)
        self.wait_for(lambda text: "row 10" in text)
        last = self.tool("read_terminal", max_lines=3)["text"].split("\n")
        every = printed.rstrip("\n").split("\n") + [self.prompt]
        self.assertEqual(last, every[-3:])
        for limit in (0, -1):
            self.assertEqual(self.tool("read_terminal", max_lines=limit)["text"].split("\n")[-11:], every[-11:])
        self.assertEqual(self.tool("read_terminal", format="TEXT")["text"],
                         'Unknown format "TEXT". Use "text" (default) or "vt".')
        self.assertEqual(self.tool("read_terminal", scope="Full")["text"], self.tool("read_terminal")["text"])

    def test_typing_tools_need_approval(self):
        for name, given in (("send_keys", {"text": "ls"}), ("run_command", {"command": "ls"}),
                            ("terminal_press_enter", {}), ("terminal_press_key", {"key": "a"})):
            with self.assertRaisesRegex(AssertionError, "needs approval"):
                self.tool(name, approved=False, **given)
        self.assertEqual(self.sent(), [])

    def test_a_denied_staged_line_is_never_submitted(self):
        self.harness.ask({"op": "setCommandRules", "deny": ["forbidden-cmd"], "allow": []})
        for part in ("echo ", "forbidden", "-cmd"):
            self.assertFalse(self.tool("send_keys", text=part)["isError"])
        self.sent()
        refused = self.tool("terminal_press_enter")
        self.assertEqual((refused["text"], refused["isError"]),
                         ("Blocked by command rule: forbidden-cmd The line staged in this pane was not submitted.",
                          True))
        self.assertEqual(self.sent(), [], "Enter was pressed")
        pressed = self.tool("terminal_press_key", key="^c")
        self.assertTrue(pressed["text"].startswith("Pressed ctrl+c."), pressed)
        self.assertEqual([(entry["key"], entry["action"]) for entry in self.sent()], [("c", "press"), ("c", "release")])
        self.assertFalse(self.tool("terminal_press_enter")["isError"], "the discarded line is no longer checked")

    def test_a_long_submitted_line_gets_its_enter_later_or_at_the_next_call(self):
        line = "#" + "x" * 200
        self.assertTrue(self.tool("send_keys", text=line, submit=True)["text"].startswith(
            "Typed 201 character(s) and pressed Enter."))
        self.tool("send_keys", text="y")
        self.assertEqual([entry.get("key") or entry["text"] for entry in self.sent()], [line, "enter", "enter", "y"])
        self.tool("send_keys", text=line, submit=True)
        self.assertEqual(self.sent(), [{"text": line}])
        self.harness.ask({"op": "run", "ms": 300})
        self.assertEqual([entry.get("key") for entry in self.sent()], ["enter", "enter"])

    def test_dry_run_types_only_a_comment_and_a_read_only_pane_takes_nothing(self):
        answer = self.tool("run_command", mode="dryRun", command="ls\n")
        self.assertEqual(answer["text"], "Dry-run; command staged in terminal without Enter.")
        self.assertEqual(self.sent(), [{"text": "# dry-run: ls"}])
        self.harness.ask({"op": "setReadOnly", "paneId": self.pane, "on": True})
        for mode in ("full", "dryRun"):
            for name, given in (("send_keys", {"text": "ls", "submit": True}), ("run_command", {"command": "ls"}),
                                ("terminal_press_key", {"key": "enter"})):
                self.assertTrue(self.tool(name, mode=mode, **given)["isError"], (name, mode))
        self.assertEqual(self.sent(), [])
        self.harness.ask({"op": "setReadOnly", "paneId": self.pane, "on": False})


if __name__ == "__main__":
    tools.TOOL = os.path.realpath(sys.argv.pop(1))
    unittest.main()
