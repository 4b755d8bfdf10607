#!/usr/bin/env python3
"""vorlix-panes' pane runtimes against readings made here: Python's own
decimal rounding for the stored CPU share, bit arithmetic for whole MiB,
and durations measured on the harness's virtual clock.

usage: vorlix_panes_runtime_test.py PATH-TO-vorlix-panes
"""

import decimal
import random
import sys
import unittest

import vorlix_panes_test
from vorlix_panes_test import Harness, pane_id

SHELL = 4242


def one_decimal(value):
    return float(decimal.Decimal(repr(value * 10)).quantize(decimal.Decimal(1), decimal.ROUND_HALF_UP) / 10)


class RuntimeTest(unittest.TestCase):
    def setUp(self):
        self.harness = Harness()
        self.ask = self.harness.ask
        self.pane = pane_id()
        self.fields = self.ask({"op": "runtime", "pane": self.pane, "shellPid": SHELL})

    def tearDown(self):
        self.harness.close()

    def apply(self, **update):
        return self.ask({"op": "apply", "pane": self.pane, "update": update})

    def test_a_new_runtime_knows_only_its_shell(self):
        self.assertEqual(self.fields["shellPid"], SHELL)
        self.assertIsNone(self.fields["foregroundPid"])
        self.assertEqual(self.fields["agentActivityState"], "idle")
        self.assertEqual((self.fields["cpuPercent"], self.fields["rss"]), (0, 0))
        self.assertFalse(self.fields["hasUnreadOutput"] or self.fields["isDirty"])

    def test_stats_round_as_python_rounds(self):
        rng = random.Random(152)
        cases = [(12.34, 3_500_000), (0.05, 0), (0.15, 1 << 20)]
        cases += [(rng.uniform(0, 999), rng.randrange(1 << 40)) for _ in range(200)]
        for cpu, rss in cases:
            stored = self.ask({"op": "statsUpdate", "cpu": cpu, "rss": rss})
            self.assertAlmostEqual(stored["cpu"], one_decimal(cpu), places=9, msg=cpu)
            self.assertEqual(stored["rss"], rss & ~0xFFFFF, msg=rss)

    def test_a_job_the_shell_did_not_report_ends_when_the_shell_is_back(self):
        self.ask({"op": "advance", "seconds": 10})
        job = self.apply(foregroundPid=300, foregroundCommand="sleep", foregroundArgv="sleep 3")
        started = job["foregroundStartedAt"]
        self.assertEqual((job["foregroundCommand"], job["foregroundArgv"]), ("sleep", "sleep 3"))
        self.ask({"op": "advance", "seconds": 3.5})
        # The same group without a start time is still the same job.
        self.assertEqual(self.apply(foregroundPid=300, foregroundArgv="sleep 3")["foregroundStartedAt"], started)
        # Seen without a start time: nothing is inferred from it.
        self.assertIsNone(self.apply(foregroundPid=SHELL)["lastCommand"])
        self.assertEqual(self.ask({"op": "posted"}), {"posted": []})

        started = self.apply(foregroundPid=301, foregroundArgv="sleep 3", foregroundStartTime=started)
        self.ask({"op": "advance", "seconds": 3.5})
        back = self.apply(foregroundPid=SHELL)
        self.assertEqual(back["lastCommand"], "sleep 3")
        self.assertAlmostEqual(back["lastDuration"], 7, delta=1)
        self.assertIsNone(back["foregroundPid"])
        posted = self.ask({"op": "posted"})["posted"]
        self.assertEqual([(p["pane"], p["command"]) for p in posted], [(self.pane, "sleep 3")])
        self.assertEqual(self.ask({"op": "events"}), {"events": []})

    def test_the_shells_report_is_logged_cut_and_posted_whole(self):
        command = "printf " + "y" * 593
        self.apply(foregroundPid=300, foregroundArgv=command, foregroundStartTime=1000)
        fields = self.ask({"op": "commandFinished", "pane": self.pane, "exit": 3, "durationNs": 2_500_000_000})
        self.assertEqual((fields["lastExitCode"], fields["lastDuration"], fields["isDirty"]), (3, 2.5, True))
        self.assertEqual([p["command"] for p in self.ask({"op": "posted"})["posted"]], [command])
        events = self.ask({"op": "events"})["events"]
        self.assertEqual([e["type"] for e in events], ["command.finished"])
        self.assertEqual(events[0]["refs"]["surface"], self.pane)
        self.assertEqual(events[0]["payload"], {"command": command[:512], "exit_code": 3, "duration_s": 2.5})
        # Back at the prompt: reported already, so no second notice.
        self.apply(foregroundPid=SHELL)
        self.assertEqual(self.ask({"op": "posted"}), {"posted": []})

    def test_the_cpu_share_comes_from_the_previous_sample(self):
        steps = [(0, 0), (3_000_000_000, 200), (18_000_000_000, 999), (1_000_000_000, 0)]
        for total, percent in steps:
            fields = self.ask({"op": "applySample", "pane": self.pane, "update": {}, "cpuTotalNs": total})
            self.assertEqual(fields["cpuPercent"], percent, msg=total)
            self.ask({"op": "advance", "seconds": 1.5})

    def test_requests_without_a_runtime_are_refused(self):
        answer = self.ask({"op": "apply", "pane": pane_id(), "update": {}})
        self.assertEqual(answer["error"]["code"], "bad_request")


if __name__ == "__main__":
    vorlix_panes_test.TOOL = sys.argv.pop(1)
    unittest.main()
