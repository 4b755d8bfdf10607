#!/usr/bin/env python3
"""vorlix-pane-record's commands typed into a pane made through the bridge,
each recorded by the command history store. The shell script marks its
command's start and end with the prompt marks a shell integration prints;
gcc, run here on its own, is the oracle of the error the record holds.

usage: vorlix_pane_record_commands_test.py PATH-TO-vorlix-pane-record
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = None

BROKEN_C = "int main(void) { return 0 }\n"
# The command between the prompt marks, its status in the end mark.
MARKED = """printf '\\033]133;C\\007'
%s
status=$?
printf '\\033]133;D;%%s\\007' "$status"
"""


class Commands(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="pane-commands-")
        with open(os.path.join(self.folder, "broken.c"), "w") as file:
            file.write(BROKEN_C)
        self.script("fail.sh", "gcc -c broken.c -o /dev/null")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def script(self, name, command):
        with open(os.path.join(self.folder, name), "w") as file:
            file.write(MARKED % command)

    def run_tool(self, *options, timeout=60):
        return subprocess.run([TOOL, *options, "--", "/bin/sh"], cwd=self.folder, capture_output=True,
                              timeout=timeout)

    def recorded(self, *options):
        done = self.run_tool("--json", *options)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return json.loads(done.stdout)

    @unittest.skipUnless(shutil.which("gcc"), "no gcc")
    def test_a_failed_compile_is_recorded_with_its_error_and_who_typed_it(self):
        oracle = subprocess.run(["gcc", "-c", "broken.c", "-o", "/dev/null"], cwd=self.folder,
                                capture_output=True, text=True)
        self.assertEqual(oracle.returncode, 1)
        first_error = re.search(r"^(broken\.c):(\d+):\d+: error: (.*)$", oracle.stderr, re.M)
        for options, provenance in ((["--mark", "agent"], "agent"), ([], "human")):
            output = self.recorded("--records", "1", *options, "--type", "sh fail.sh")
            self.assertEqual(len(output["records"]), 1, output)
            record = output["records"][0]
            self.assertEqual(record["exit_code"], 1)
            self.assertEqual(record["provenance"], provenance)
            self.assertIn("duration_seconds", record)
            self.assertGreater(record["duration_seconds"], 0)
            self.assertEqual(record["errors"][0], {"kind": "compiler", "file": first_error.group(1),
                                                   "line": int(first_error.group(2)),
                                                   "message": first_error.group(3)})
            self.assertIn(first_error.group(0), record["output_tail"])
            self.assertIn(first_error.group(0), output["screen"])
            names = [notice["name"] for notice in output["notices"]]
            self.assertEqual(names, ["vorlix.commandFinished", "vorlix.commandRecorded"])
            finished, announced = output["notices"]
            self.assertEqual(finished["user_info"]["exit_code"], 1)
            self.assertEqual(announced["user_info"]["exit_code"], 1)
            self.assertEqual(announced["user_info"]["surface_id"], record["pane_id"])

    def test_commands_are_recorded_in_order_and_a_success_keeps_no_errors(self):
        self.script("ok.sh", "echo 'x.c:3:1: error: only printed'")
        self.script("three.sh", "sh -c 'exit 3'")
        output = self.recorded("--records", "2", "--mark", "queue", "--type", "sh ok.sh", "--type", "sh three.sh")
        records = output["records"]
        self.assertEqual([record["exit_code"] for record in records], [0, 3])
        self.assertEqual([record["provenance"] for record in records], ["queue", "queue"])
        self.assertNotIn("errors", records[0])

    def test_the_timeout_ends_a_run_that_records_too_little(self):
        done = self.run_tool("--json", "--records", "2", "--timeout", "1", "--type", "sh fail.sh")
        self.assertEqual(done.returncode, 1)
        self.assertIn("timed out", done.stderr.decode())
        self.assertEqual(len(json.loads(done.stdout)["records"]), 1)

    def test_bad_options(self):
        for options in (["--mark", "Agent", "--type", "ls"], ["--mark", "agent"], ["--records", "0"],
                        ["--timeout", "soon"], ["--json", "--history"]):
            done = self.run_tool(*options)
            self.assertEqual(done.returncode, 2, options)
            self.assertIn("usage:", done.stderr.decode(), options)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
