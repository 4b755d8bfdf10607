#!/usr/bin/env python3
"""vorlix-agent-safety's input lock over its fake desktop: the refusals of
each session kind, what an armed lock holds, unlocking by password, and the
session's notices as escape hatches.

usage: vorlix_agent_safety_lock_test.py PATH-TO-vorlix-agent-safety
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

DRIVER = None
PASSWORD = "tr0ub4dor&3"


class Lock:
    def __init__(self):
        self.folder = tempfile.TemporaryDirectory()
        environment = dict(os.environ, XDG_DATA_HOME=self.folder.name + "/data",
                           XDG_CONFIG_HOME=self.folder.name + "/config")
        self.process = subprocess.Popen([DRIVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, env=environment)

    def ask(self, what, **members):
        self.process.stdin.write(json.dumps(dict(op="lock", do=what, **members)) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        self.folder.cleanup()


class LockTest(unittest.TestCase):
    def setUp(self):
        self.lock = Lock()
        self.addCleanup(self.lock.close)

    def test_refusals_take_nothing(self):
        cases = [
            (dict(session="wayland"),
             "Can't arm: this desktop session (Wayland) doesn't let an application block the keyboard and mouse."),
            (dict(session="offscreen"),
             "Can't arm: this session has no display server, so nothing can block the keyboard and mouse."),
            (dict(session="x11", grabTaken=True),
             "Can't arm: another program holds the keyboard or mouse. Close it, then try again."),
        ]
        for configuration, error in cases:
            with self.subTest(**configuration):
                self.lock.ask("configure", password=PASSWORD, **configuration)
                answer = self.lock.ask("arm")
                self.assertFalse(answer["armed"])
                self.assertEqual(answer["lastArmError"], error)
                self.assertIsNone(answer["lastArmWarning"])
                self.assertFalse(answer["grabbed"] or answer["inhibited"] or answer["watchdogRunning"])

    def test_the_password_unlocks_and_is_never_logged(self):
        self.lock.ask("configure", session="x11", password=PASSWORD)
        armed = self.lock.ask("arm")
        self.assertTrue(armed["armed"] and armed["grabbed"] and armed["inhibited"] and armed["watchdogRunning"])
        self.assertIn("Lock armed.", armed["log"])
        field = self.lock.ask("requestUnlock")
        self.assertTrue(field["isPasswordFallbackActive"])
        self.assertFalse(field["grabbed"])
        denied = self.lock.ask("submit", password="wrong " + PASSWORD)
        self.assertTrue(denied["isArmed"])
        self.assertIsNotNone(denied["lastDeniedAt"])
        self.assertIn("Password fallback: verification failed.", denied["log"])
        unlocked = self.lock.ask("submit", password=PASSWORD)
        self.assertFalse(unlocked["isArmed"])
        self.assertFalse(unlocked["grabbed"] or unlocked["inhibited"] or unlocked["watchdogRunning"])
        self.assertEqual(unlocked["log"][-1], "Lock disarmed.")
        for line in armed["log"] + field["log"] + denied["log"] + unlocked["log"]:
            self.assertNotIn(PASSWORD, line)

    def test_sleep_and_the_session_lock_disarm(self):
        for notice in ("sleep", "sessionLocked"):
            with self.subTest(notice=notice):
                self.lock.ask("configure", session="x11", password=PASSWORD)
                self.assertTrue(self.lock.ask("arm")["armed"])
                self.lock.ask("advance", ms=5000)
                answer = self.lock.ask(notice)
                self.assertFalse(answer["isArmed"])
                self.assertFalse(answer["grabbed"])

    def test_bad_requests_are_answered(self):
        self.assertFalse(self.lock.ask("configure", session="mir")["ok"])
        self.assertFalse(self.lock.ask("dance")["ok"])


if __name__ == "__main__":
    DRIVER = sys.argv.pop(1)
    unittest.main()
