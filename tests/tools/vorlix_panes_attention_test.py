#!/usr/bin/env python3
"""vorlix-panes' attention flags and pane notices against readings made
here: the flag order sorted by Python, Python's own "%.0f" for durations,
and the notification centre's held and sent notices.

usage: vorlix_panes_attention_test.py PATH-TO-vorlix-panes
"""

import random
import sys
import unittest

import vorlix_panes_test
from vorlix_panes_test import Harness, pane_id


def short_duration(seconds):
    if seconds < 60:
        return "%.0fs" % seconds
    whole = int(seconds)
    return "%dm %ds" % (whole // 60, whole % 60)


class AttentionTest(unittest.TestCase):
    def setUp(self):
        self.harness = Harness()
        self.ask = self.harness.ask

    def tearDown(self):
        self.harness.close()

    def test_flags_are_listed_as_python_sorts_them(self):
        rng = random.Random(150)
        raised = []
        for step in range(40):
            if rng.random() < 0.5:
                self.assertEqual(self.ask({"op": "advance", "seconds": 1}), {"ok": True})
            pane = pane_id()
            self.assertEqual(self.ask({"op": "raise", "pane": pane, "reason": "r%d" % step}), {"ok": True})
            raised.append(pane)
        # Times as the store keeps them: whole seconds apart from the start.
        clock, times = 0, {}
        rng = random.Random(150)
        for pane in raised:
            if rng.random() < 0.5:
                clock += 1
            times[pane] = clock
        self.assertEqual(self.ask({"op": "flagged"})["panes"], sorted(raised, key=lambda p: (times[p], p)))
        self.assertEqual(self.ask({"op": "counts"}), {"flagged": 40, "suppressed": 0, "revision": 40})
        self.assertEqual(self.ask({"op": "lower", "pane": raised[0], "by": "operator"}), {"ok": True})
        self.assertEqual(self.ask({"op": "lower", "pane": raised[0]}), {"ok": True})
        self.assertEqual(self.ask({"op": "counts"}), {"flagged": 39, "suppressed": 0, "revision": 41})

    def test_a_flag_on_a_live_pane_in_quiet_hours_is_held_an_hour(self):
        pane = pane_id()
        self.assertEqual(self.ask({"op": "view", "pane": pane, "title": "  build  ", "pwd": "/tmp"}), {"ok": True})
        self.assertEqual(self.ask({"op": "raise", "pane": pane, "reason": "answer", "by": "agent"}), {"ok": True})
        sent = self.ask({"op": "notices"})
        self.assertEqual(sent, {"muted": 0, "notices": [{
            "title": "build needs you", "subtitle": "", "body": "answer", "category": "VORLIX.surfaceFlag",
            "thread": "vorlix.project.none", "summary": "", "queued": False,
            "userInfo": {"vorlix.surfaceId": pane, "vorlix.kind": "surface_flag"}}]})
        # From midnight to midnight: all day.
        self.assertEqual(self.ask({"op": "quietHours", "enabled": True, "start": 0, "end": 0}), {"ok": True})
        self.ask({"op": "lower", "pane": pane})
        self.ask({"op": "advance", "seconds": 60})
        self.ask({"op": "raise", "pane": pane, "reason": "again"})
        held = self.ask({"op": "notices"})
        self.assertEqual(held["muted"], 1)
        self.assertEqual([(n["body"], n["queued"], n["staleAfter"]) for n in held["notices"]], [("again", True, 3600)])
        self.assertEqual(self.ask({"op": "notices"}), {"muted": 1, "notices": []})

    def test_a_long_command_notice_keeps_the_whole_command(self):
        pane = pane_id()
        command = "pytest " + "x" * 293
        self.assertEqual(self.ask({"op": "longCommand", "command": command, "pane": pane, "duration": 119.9}),
                         {"ok": True})
        self.ask({"op": "longCommand", "command": "   ", "pane": pane, "duration": 30})
        notices = self.ask({"op": "notices"})["notices"]
        self.assertEqual(notices[0]["title"], "pytest finished")
        self.assertEqual(notices[0]["subtitle"], "1m 59s")
        self.assertEqual(notices[0]["body"], command[:120])
        self.assertEqual(notices[0]["category"], "VORLIX.longCommandFinished")
        self.assertEqual(notices[0]["thread"], "vorlix.project.none")
        self.assertEqual(notices[0]["userInfo"], {"vorlix.surfaceId": pane, "vorlix.openCommand": command,
                                                  "vorlix.kind": "longCommand"})
        self.assertEqual((notices[1]["title"], notices[1]["body"]), ("command finished", "   "))

    def test_durations_read_as_python_formats_them(self):
        rng = random.Random(45)
        samples = [0, 0.5, 1.5, 2.5, 42.4, 59.49, 59.6, 60, 119.9, 125, 3599.99, 86400.7]
        samples += [rng.uniform(0, 200) for _ in range(200)]
        for seconds in samples:
            self.assertEqual(self.ask({"op": "duration", "seconds": seconds}), {"text": short_duration(seconds)},
                             seconds)
        self.assertIn("error", self.ask({"op": "duration", "seconds": -1}))

    def test_the_threshold_is_stored_at_one_second_or_more(self):
        self.assertEqual(self.ask({"op": "threshold"}), {"seconds": 30})
        for written, read in [(0, 1), (0.5, 1), (45, 45), (2.5, 2.5)]:
            self.assertEqual(self.ask({"op": "setThreshold", "seconds": written}), {"ok": True})
            self.assertEqual(self.ask({"op": "threshold"}), {"seconds": read})

    def test_a_stale_status_is_signalled_once(self):
        pane = pane_id()
        self.ask({"op": "write", "pane": pane, "entries": [["status", "building"], ["progress", 0.5]]})
        self.ask({"op": "advance", "seconds": 301})
        self.ask({"op": "tick"})
        self.ask({"op": "advance", "seconds": 300})
        self.assertEqual(self.ask({"op": "signals", "pane": pane}), {"count": 1})
        self.assertEqual(self.ask({"op": "publications", "pane": pane}), {"count": 1})


if __name__ == "__main__":
    vorlix_panes_test.TOOL = sys.argv.pop(1)
    unittest.main()
