#!/usr/bin/env python3
"""The executable's watchdog role: started with --lock-failsafe-watchdog, it
waits for its input to end and locks the screen through the first lock
command on PATH that succeeds, unless its parent wrote "disarmed". The lock
commands here are scripts that write down how they were called.

usage: lock_watchdog_test.py PATH-TO-vorlix
"""

import os
import subprocess
import sys
import tempfile
import unittest

VORLIX = None
MESSAGE = "vorlix: the fail-safe watchdog cannot lock the screen in this build\n"


class WatchdogTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.bin = os.path.join(self.folder.name, "bin")
        os.mkdir(self.bin)
        self.record = os.path.join(self.folder.name, "record")

    def lock_command(self, name, status=0):
        path = os.path.join(self.bin, name)
        with open(path, "w") as script:
            script.write(f"#!/bin/sh\necho \"{name} $*\" >> '{self.record}'\nexit {status}\n")
        os.chmod(path, 0o755)

    def watchdog(self, written):
        child = subprocess.run([VORLIX, "--lock-failsafe-watchdog"], input=written, capture_output=True,
                               text=True, timeout=20, env=dict(os.environ, PATH=self.bin))
        recorded = open(self.record).read() if os.path.exists(self.record) else ""
        return child.returncode, child.stderr, recorded

    def test_the_parents_word_decides(self):
        cases = [
            ("disarmed\n", ""),
            ("  disarmed\n\n\n", ""),
            (" " * 300 + "disarmed", ""),
            ("", "loginctl lock-session\n"),
            ("disarm", "loginctl lock-session\n"),
            ("DISARMED\n", "loginctl lock-session\n"),
            ("nonsense disarmed\n", "loginctl lock-session\n"),
        ]
        self.lock_command("loginctl")
        for written, recorded in cases:
            with self.subTest(written=written[:20]):
                if os.path.exists(self.record):
                    os.remove(self.record)
                self.assertEqual(self.watchdog(written), (0, "", recorded))

    def test_the_screen_saver_locks_when_logind_cannot(self):
        self.lock_command("loginctl", status=1)
        self.lock_command("xdg-screensaver")
        self.assertEqual(self.watchdog(""), (0, "", "loginctl lock-session\nxdg-screensaver lock\n"))

    def test_without_a_lock_command_it_says_so(self):
        self.assertEqual(self.watchdog(""), (1, MESSAGE, ""))
        self.lock_command("xdg-screensaver", status=3)
        self.assertEqual(self.watchdog(""), (1, MESSAGE, "xdg-screensaver lock\n"))


if __name__ == "__main__":
    VORLIX = sys.argv.pop(1)
    unittest.main()
