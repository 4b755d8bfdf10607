#!/usr/bin/env python3
"""vorlix-pane-record's command queue against a real shell: each queued
command is typed once the one before reported its end, and a stop-on-error
entry drops the rest after a failure. The script prints the prompt marks a
shell integration prints around its word, with the status it is given.

usage: vorlix_pane_record_queue_test.py PATH-TO-vorlix-pane-record
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = None

STEP = """printf '\\033]133;C\\007'
echo "$1"
printf '\\033]133;D;%s\\007' "$2"
exit "$2"
"""


class Queue(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="pane-queue-")
        with open(os.path.join(self.folder, "step.sh"), "w") as file:
            file.write(STEP)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def run_queue(self, *options):
        done = subprocess.run([TOOL, "--json", "--timeout", "20", *options, "--", "/bin/sh"], cwd=self.folder,
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return json.loads(done.stdout)

    def words(self, output):
        """The lines the script echoed, in screen order. The first command is
        typed before the shell's first prompt, so its output follows it."""
        lines = [line.removeprefix("# ").removeprefix("$ ") for line in output["screen"].splitlines()]
        return [line for line in lines if line in ("one", "two", "three")]

    def queue_notices(self, output):
        return [(notice["name"], notice["user_info"]) for notice in output["notices"]
                if notice["name"].startswith("vorlix.terminalQueue.")]

    def test_a_failure_before_a_stop_on_error_entry_drops_it(self):
        output = self.run_queue("--queue", "sh step.sh one 0", "--queue", "sh step.sh two 3",
                                "--queue-stop-on-error", "sh step.sh three 0")
        self.assertEqual(self.words(output), ["one", "two"])
        aborted = [info for name, info in self.queue_notices(output) if name == "vorlix.terminalQueue.aborted"]
        self.assertEqual(aborted, [{"exit_code": 3, "dropped_count": 1}])
        self.assertEqual([(r["command"], r["exit_code"], r["provenance"]) for r in output["records"]],
                         [("sh step.sh one 0", 0, "queue"), ("sh step.sh two 3", 3, "queue")])

    def test_without_stop_on_error_every_command_runs_in_order(self):
        output = self.run_queue("--queue", "sh step.sh one 0", "--queue", "sh step.sh two 3",
                                "--queue", "sh step.sh three 0")
        self.assertEqual(self.words(output), ["one", "two", "three"])
        names = [name for name, _ in self.queue_notices(output)]
        self.assertNotIn("vorlix.terminalQueue.aborted", names)
        # Three enqueued, three typed: one change each.
        self.assertEqual(names, ["vorlix.terminalQueue.changed"] * 6)

    def test_text_without_enter_waits_at_the_prompt(self):
        output = self.run_queue("--queue", "sh step.sh one 0", "--queue-no-enter", "echo typed")
        self.assertEqual(self.words(output), ["one"])
        # Typed at the script's end mark, which comes just before the shell
        # prompts again: the echo can come before the prompt or after it.
        self.assertIn(output["screen"].rstrip().splitlines()[-1],
                      ("# echo typed", "$ echo typed", "echo typed#", "echo typed$"))
        self.assertEqual(len(output["records"]), 1)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
