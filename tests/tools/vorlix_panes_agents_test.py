#!/usr/bin/env python3
"""vorlix-panes' agent activity detectors against the activity rules written
again here: what a pane reports for its progress report, its foreground
command line and CPU use, its title and its window's own agent.

usage: vorlix_panes_agents_test.py PATH-TO-vorlix-panes
"""

import decimal
import sys
import unittest

import vorlix_panes_test
from vorlix_panes_test import Harness, pane_id

IDLE = " is idle \u2014 likely waiting for input"
MID_TURN = "VORLIX agent is mid-turn"


def cpu_reason(name, cpu):
    rounded = int(decimal.Decimal(repr(cpu)).quantize(decimal.Decimal(1), decimal.ROUND_HALF_UP))
    return f"{name} is working ({rounded}% CPU)"


class AgentActivityTest(unittest.TestCase):
    def setUp(self):
        self.harness = Harness()
        self.ask = self.harness.ask
        self.pane = pane_id()

    def tearDown(self):
        self.harness.close()

    def detect(self, **inputs):
        answer = self.ask({"op": "detector", "pane": self.pane, **inputs})
        self.assertNotIn("error", answer)
        return answer

    def activity(self):
        answer = self.detect()
        return answer["state"], answer["reason"]

    def advance(self, seconds):
        self.ask({"op": "advance", "seconds": seconds})

    def test_a_command_line_agent_by_its_cpu_use(self):
        self.detect(foreground=["claude", "claude"], title="plain")
        cases = [(0.3, "waitingInput", "claude" + IDLE), (42.6, "working", cpu_reason("claude", 42.6)),
                 (47, "working", cpu_reason("claude", 42.6)), (53.6, "working", cpu_reason("claude", 53.6))]
        for cpu, state, reason in cases:
            answer = self.detect(cpu=cpu)
            self.assertEqual((answer["state"], answer["reason"]), (state, reason), cpu)

    def test_half_a_percent_rounds_away_from_zero(self):
        self.detect(foreground=["claude", "claude"])
        self.assertEqual(self.detect(cpu=2.5)["reason"], "claude is working (3% CPU)")

    def test_a_long_busy_spell_is_followed_by_six_quiet_seconds(self):
        self.detect(foreground=["claude", "claude"], cpu=40)
        self.advance(10)
        self.assertEqual((self.detect(cpu=0)["state"], self.activity()[1]), ("working", "claude is working"))
        self.advance(5.9)
        self.assertEqual(self.activity()[0], "working")
        self.advance(0.2)
        self.assertEqual(self.activity(), ("waitingInput", "claude" + IDLE))
        self.detect(cpu=40)
        self.advance(2)
        self.assertEqual(self.detect(cpu=0)["state"], "waitingInput", "a short spell")

    def test_a_spinner_keeps_an_agent_working(self):
        self.detect(foreground=["claude", "claude"], cpu=0)
        self.assertEqual(self.detect(title="\u280b thinking")["state"], "working")
        self.assertEqual(self.detect(title="\u2800 blank")["state"], "waitingInput")

    def test_the_windows_agent_counts_in_its_focused_pane_only(self):
        self.assertEqual(self.detect(windowAgentStreaming=True)["reason"], MID_TURN)
        answer = self.detect(otherPaneFocused=True)
        self.assertEqual((answer["state"], answer["reason"]), ("idle", None))
        self.assertEqual(self.detect(otherPaneFocused=False)["reason"], MID_TURN)
        self.assertEqual(self.detect(windowAgentStreaming=False)["state"], "idle")

    def test_an_error_report_wins_and_the_programs_end_clears_it(self):
        self.detect(foreground=["claude", "claude"], cpu=80)
        answer = self.detect(progress={"state": "error", "progress": None})
        self.assertEqual((answer["state"], answer["reason"]), ("error", "OSC progress reported an error"))
        self.assertEqual(answer["surfaceProgress"], {"state": "error", "progress": None})
        answer = self.detect(foreground=None)
        self.assertEqual((answer["state"], answer["surfaceProgress"]), ("idle", None))

    def test_progress_reports(self):
        cases = [({"state": "set", "progress": 50}, "working", "OSC progress active (50%)"),
                 ({"state": "indeterminate"}, "working", "OSC progress active"),
                 ({"state": "pause"}, "waitingInput", "OSC progress paused \u2014 waiting on input"),
                 ({"state": "remove"}, "idle", None), (None, "idle", None)]
        for report, state, reason in cases:
            answer = self.detect(progress=report)
            self.assertEqual((answer["state"], answer["reason"]), (state, reason), report)

    def test_known_agents(self):
        cases = [("ollama", "ollama serve", False), ("aider", "/usr/local/bin/aider", True),
                 ("node", "npx codex", True), ("claude", None, True), ("vim", "vim notes", False)]
        for command, argv, agent in cases:
            answer = self.ask({"op": "matchesAgentCLI", "command": command, "argv": argv})
            self.assertEqual(answer["value"], agent, (command, argv))


if __name__ == "__main__":
    vorlix_panes_test.TOOL = sys.argv.pop(1)
    unittest.main()
