#!/usr/bin/env python3
"""vorlix-panes against readings made here: the size of a pane's values as
Python's own compact JSON writes them (the cap), the freshness window on the
harness's virtual clock, and the event records the store leaves.

usage: vorlix_panes_test.py PATH-TO-vorlix-panes
"""

import json
import os
import random
import subprocess
import sys
import tempfile
import unittest
import uuid

TOOL = None
CAP = 65536


def pane_id():
    return str(uuid.uuid4()).upper()


def compact_size(values):
    return len(json.dumps(values, separators=(",", ":"), ensure_ascii=False, sort_keys=True).encode())


class Harness:
    def __init__(self):
        self.folder = tempfile.TemporaryDirectory()
        environment = dict(os.environ, XDG_DATA_HOME=self.folder.name + "/data",
                           XDG_CONFIG_HOME=self.folder.name + "/config")
        self.process = subprocess.Popen([TOOL], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env=environment)

    def ask(self, request):
        line = request if isinstance(request, str) else json.dumps(request)
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        assert self.process.wait(timeout=10) == 0
        self.process.stdout.close()
        self.folder.cleanup()


class PanesTest(unittest.TestCase):
    def setUp(self):
        self.harness = Harness()
        self.ask = self.harness.ask

    def tearDown(self):
        self.harness.close()

    def test_the_cap_is_python_s_compact_json_size(self):
        rng = random.Random(146)
        alphabet = "ab/\\\"é€\U0001F600\n\t"
        for _ in range(12):
            pane = pane_id()
            values = {}
            for index in range(rng.randint(1, 4)):
                values["k%d" % index] = "".join(rng.choice(alphabet) for _ in range(rng.randint(0, 40)))
            values["list"] = [rng.random(), {"path": "a/b"}]
            base = compact_size(values)
            # A filler that brings the whole to the cap, then one byte over.
            for extra, accepted in ((0, True), (1, False)):
                filler = "x" * (CAP - base - len(',"z":""') + extra)
                merged = dict(values, z=filler)
                answer = self.ask({"op": "write", "pane": pane, "entries": [[k, v] for k, v in merged.items()]})
                if accepted:
                    self.assertEqual(answer, {"ok": True}, (compact_size(merged), merged["k0"]))
                    self.ask({"op": "forget", "pane": pane})
                else:
                    size = compact_size(merged)
                    self.assertEqual(answer, {"error": {"code": "payload_too_large",
                                                        "message": "manifest would be %d bytes; the cap is 65536" % size}})
                    self.assertEqual(self.ask({"op": "snapshot", "pane": pane}),
                                     {"manifest": {"surface_id": pane, "metadata": {}}})

    def test_status_is_shown_for_300_seconds_then_activity(self):
        pane = pane_id()
        self.assertEqual(self.ask({"op": "write", "pane": pane, "entries": [["activity", "working"]],
                                   "source": "derived", "log": False}), {"ok": True})
        self.assertEqual(self.ask({"op": "write", "pane": pane, "entries": [["status", "tests"], ["progress", 50]]}),
                         {"ok": True})
        self.assertEqual(self.ask({"op": "advance", "seconds": 300}), {"ok": True})
        read = self.ask({"op": "read", "pane": pane})
        self.assertEqual((read["status"], read["progress"], read["displayStatus"]), ("tests", 0.5, ["tests", False]))
        self.ask({"op": "advance", "seconds": 1})
        read = self.ask({"op": "read", "pane": pane})
        self.assertEqual((read["status"], read["progress"], read["displayStatus"], read["hasContent"]),
                         (None, None, ["working", True], True))
        self.assertEqual(self.ask({"op": "publications", "pane": pane}), {"count": 2})
        events = self.ask({"op": "events"})["events"]
        self.assertEqual(events, [{"type": "metadata.changed", "refs": {"tab": None, "surface": pane},
                                   "payload": {"key": "status", "value": "tests", "source": "explicit"}}])
        self.assertEqual(self.ask({"op": "events"}), {"events": []})
        self.ask({"op": "clear", "pane": pane})
        self.assertEqual(self.ask({"op": "snapshot", "pane": pane, "sources": True})["manifest"],
                         {"surface_id": pane, "metadata": {"activity": "working"},
                          "metadata_sources": {"activity": "derived"}})
        self.assertEqual([e["payload"] for e in self.ask({"op": "events"})["events"]],
                         [{"key": k, "value": None, "source": "explicit"} for k in ("progress", "status")])

    def test_conversions_and_the_environment(self):
        self.assertEqual(self.ask({"op": "validate", "key": "title", "value": "a\n\n  b  "}), {"value": "a   b"})
        self.assertEqual(self.ask({"op": "clamp", "key": "activity", "text": "x" * 20}), {"text": "x" * 15 + "\u2026"})
        self.assertEqual(self.ask({"op": "coerce", "text": "[1, {\"a\": 2}]", "type": "json"}), {"value": [1, {"a": 2}]})
        self.assertEqual(self.ask({"op": "coerce", "text": " 3", "type": "number"}), {"none": True})
        self.assertEqual(self.ask({"op": "percent", "text": "42"}), {"value": 0.42})
        pane = pane_id()
        env = self.ask({"op": "env", "pane": pane, "config": {"VORLIX_SURFACE_ID": "mine", "LANG": "C"}})["env"]
        self.assertEqual((env["VORLIX_SURFACE_ID"], env["LANG"], env["VORLIX_SHELL_INTEGRATION"]), ("mine", "C", "1"))
        self.assertTrue(env["VORLIX_SOCKET_PATH"].startswith(self.harness.folder.name + "/data/vorlix/"))
        self.assertTrue(env["VORLIX_EVENTS_LOG"].startswith(self.harness.folder.name + "/data/vorlix/events/events-"))
        self.assertEqual(env["VORLIX_BIN"], os.path.realpath(TOOL))

    def test_bad_requests_are_answered_as_such(self):
        for request in ("not json", "[1]", {"op": "fly"}, {"op": "write", "pane": "nope", "entries": []},
                        {"op": "write", "pane": pane_id(), "entries": [["only-key"]]},
                        {"op": "clear", "pane": pane_id(), "source": "inferred"}):
            self.assertEqual(self.ask(request)["error"]["code"], "bad_request", request)


if __name__ == "__main__":
    TOOL = os.path.realpath(sys.argv.pop(1))
    unittest.main()
