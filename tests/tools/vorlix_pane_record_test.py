#!/usr/bin/env python3
"""vorlix-pane-record against what the commands it runs print, worked out
here: the pseudo-terminal turns each line feed into CR LF, the scrollback
file is the tail of that output and the history file its lines after a
header. A SIGKILL stands for a crash, a small tmpfs for a full disk.

usage: vorlix_pane_record_test.py PATH-TO-vorlix-pane-record
"""

import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

TOOL = None
LIMIT = 262144


def pane_id():
    return str(uuid.uuid4()).upper()


def read(path):
    with open(path, "rb") as file:
        return file.read()


def history_file(data, pane):
    found = glob.glob(os.path.join(data, "terminal-history", "*", pane + ".log"))
    if len(found) != 1:
        raise AssertionError("history files of %s: %r" % (pane, found))
    return read(found[0]).decode()


def after_header(text):
    """The lines after the header block, which an empty line ends."""
    lines = text.split("\n")
    if not lines[0].startswith("# VORLIX terminal history"):
        raise AssertionError("no header: %r" % lines[:3])
    return lines[lines.index("") + 1:]


class Recording(unittest.TestCase):
    def setUp(self):
        self.data = tempfile.mkdtemp(prefix="pane-record-")
        self.pane = pane_id()

    def tearDown(self):
        shutil.rmtree(self.data, ignore_errors=True)

    def record(self, *command, options=(), timeout=120):
        return subprocess.run([TOOL, "--data", self.data, "--id", self.pane, *options, "--", *command],
                              capture_output=True, timeout=timeout)

    def scrollback(self):
        return read(os.path.join(self.data, "scrollback", self.pane + ".vt"))

    def test_a_flood_keeps_its_tail_as_scrollback_and_every_line_in_history(self):
        done = self.record("seq", "1", "200000", options=("--history",))
        self.assertEqual(done.returncode, 0, done.stderr)
        output = "".join("%d\r\n" % i for i in range(1, 200001)).encode()
        self.assertEqual(self.scrollback(), output[-LIMIT:])
        lines = after_header(history_file(self.data, self.pane))
        self.assertEqual(lines, [str(i) for i in range(1, 200001)] + [""])

    def test_input_is_typed_once_the_command_runs_its_escapes_decoded(self):
        done = self.record("sh", "-c", 'IFS= read -r line; printf "<%s>\\n" "$line"',
                           options=("--input", "one\\ttwo\\r"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(b"<one\ttwo>\r\n", self.scrollback())
        for refused in (("--input", "two\nlines"), ("--input", "x", "--project", pane_id())):
            done = self.record("true", options=refused)
            self.assertEqual(done.returncode, 2, refused)

    def test_restored_scrollback_is_shown_saved_again_and_kept_out_of_history(self):
        os.makedirs(os.path.join(self.data, "scrollback"), mode=0o700)
        with open(os.path.join(self.data, "scrollback", self.pane + ".vt"), "wb") as file:
            file.write(b"old line\r\n")
        done = self.record("sh", "-c", "echo new line; exit 3",
                           options=("--history", "--restore", "--print-screen"))
        self.assertEqual(done.returncode, 3, done.stderr)
        # The core's exit notice may come before the last output.
        screen = done.stdout.decode()
        self.assertTrue(screen.startswith("old line\n"), screen)
        self.assertIn("new line", screen)
        self.assertEqual(self.scrollback(), b"old line\r\nnew line\r\n")
        text = history_file(self.data, self.pane)
        self.assertIn("new line", text)
        self.assertNotIn("old line", text)

    def test_a_crash_loses_nothing_older_than_the_last_flush(self):
        marker = os.path.join(self.data, "b-printed")
        script = "echo A; sleep 20; echo B; : > '%s'; exec sleep 100" % marker
        process = subprocess.Popen([TOOL, "--data", self.data, "--id", self.pane, "--history", "--",
                                    "sh", "-c", script], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            deadline = time.monotonic() + 60
            while not os.path.exists(marker):
                self.assertLess(time.monotonic(), deadline, "B was never printed")
                self.assertIsNone(process.poll(), process.stderr.read() if process.poll() is not None else "")
                time.sleep(0.05)
            time.sleep(1)
            process.send_signal(signal.SIGKILL)
            process.wait(timeout=10)
        finally:
            if process.poll() is None:
                process.kill()
            process.stderr.close()
        self.assertEqual(self.scrollback(), b"A\r\n")
        self.assertEqual(after_header(history_file(self.data, self.pane)), ["A", ""])


class FullDisk(unittest.TestCase):
    """The tool in a mount namespace of its own whose data folder is a
    1 MiB tmpfs, filled before the command starts."""

    def setUp(self):
        self.data = tempfile.mkdtemp(prefix="pane-record-disk-")
        probe = subprocess.run(["unshare", "-rm", "sh", "-c", "mount -t tmpfs -o size=1m tmpfs " + self.data],
                               capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no tmpfs can be mounted here")

    def tearDown(self):
        shutil.rmtree(self.data, ignore_errors=True)

    def test_one_report_and_the_pane_keeps_recording(self):
        fill = ('mount -t tmpfs -o size=1m,mode=0700 tmpfs "$0" && mkdir -m 0700 "$0/scrollback" && '
                '{ dd if=/dev/zero of="$0/filler" bs=4096 2>/dev/null; true; } && exec "$@"')
        # The last line has a moment on the screen before the pane's process ends.
        command = "echo first; sleep 5; echo second; sleep 4; echo third; sleep 1"
        done = subprocess.run(["unshare", "-rm", "sh", "-c", fill, self.data, TOOL, "--data", self.data,
                               "--log-stderr", "--print-screen", "--", "sh", "-c", command],
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = [line for line in done.stderr.decode().splitlines() if "(ScrollbackStore)" in line]
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], r"^error \(ScrollbackStore\): save failed, disk full: \d+ bytes to "
                         + self.data + r"/scrollback, .* free; pausing every pane's saves for 5 min: ")
        screen = done.stdout.decode()
        self.assertLess(screen.index("first"), screen.index("second"))
        self.assertLess(screen.index("second"), screen.index("third"))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
