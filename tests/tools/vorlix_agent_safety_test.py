#!/usr/bin/env python3
"""vorlix-agent-safety's secret scrubbing against an acceptance corpus of its
own: a secret of each kind, made here at random in the vendors' formats,
that must come back as its marker, and clean text (prose, code, hashes,
UUIDs, near misses) that must come back unchanged; and the outside scanners
as scripts on PATH that print the scanners' documented reports.

usage: vorlix_agent_safety_test.py PATH-TO-vorlix-agent-safety
"""

import json
import os
import random
import stat
import string
import subprocess
import sys
import tempfile
import unittest
import uuid
import hashlib

ALNUM = string.ascii_letters + string.digits
UPPER_DIGITS = string.ascii_uppercase + string.digits
RNG = random.Random(218)


def run(alphabet, count):
    return "".join(RNG.choice(alphabet) for _ in range(count))


class Harness:
    def __init__(self, path=None):
        self.folder = tempfile.TemporaryDirectory()
        self.runtime = os.path.join(self.folder.name, "run")
        os.mkdir(self.runtime, 0o700)
        self.bin = os.path.join(self.folder.name, "bin")
        os.mkdir(self.bin)
        environment = dict(os.environ, XDG_DATA_HOME=self.folder.name + "/data",
                           XDG_CONFIG_HOME=self.folder.name + "/config", XDG_RUNTIME_DIR=self.runtime,
                           HOME=self.folder.name + "/home", PATH=self.bin + ":/usr/bin:/bin")
        self.process = subprocess.Popen([TOOL], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env=environment)

    def ask(self, request):
        line = request if isinstance(request, str) else json.dumps(request)
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def scrub(self, text, thread="main"):
        return self.ask({"op": "scrub", "text": text, "thread": thread})

    def script(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w") as file:
            file.write("#!/bin/sh\n" + body)
        os.chmod(path, 0o755)

    def close(self):
        self.process.stdin.close()
        assert self.process.wait(timeout=10) == 0
        self.process.stdout.close()
        self.folder.cleanup()


def secrets_by_kind():
    jwt = "eyJ" + run(ALNUM + "-_", 22) + ".eyJ" + run(ALNUM + "-_", 40) + "." + run(ALNUM + "-_", 43)
    return [
        ("anthropic-key", "sk-ant-api03-" + run(ALNUM + "-_", 93)),
        ("anthropic-key", "sk-ant-" + run(ALNUM, 32)),
        ("openai-key", "sk-svcacct-" + run(ALNUM + "_-", 64)),
        ("openai-key", "sk-" + run(ALNUM, 48)),
        ("aws-access-key", "ASIA" + run(UPPER_DIGITS, 16)),
        ("aws-access-key", "AROA" + run(UPPER_DIGITS, 16)),
        ("github-token", "gho_" + run(ALNUM, 36)),
        ("github-token", "ghs_" + run(ALNUM, 40)),
        ("github-token", "github_pat_" + run(ALNUM, 22) + "_" + run(ALNUM, 59)),
        ("gitlab-token", "glpat-" + run(ALNUM + "_-", 20)),
        ("npm-token", "npm_" + run(ALNUM, 36)),
        ("huggingface-token", "hf_" + run(ALNUM, 37)),
        ("slack-token", "xoxp-" + run(string.digits, 12) + "-" + run(string.digits, 12) + "-" + run(ALNUM, 24)),
        ("stripe-key", "rk_test_" + run(ALNUM, 30)),
        ("stripe-key", "pk_live_" + run(ALNUM, 24)),
        ("google-api-key", "AIza" + run(ALNUM + "_-", 35)),
        ("jwt", jwt),
    ]


class ScrubTest(unittest.TestCase):
    def setUp(self):
        self.harness = Harness()

    def tearDown(self):
        self.harness.close()

    def test_every_kind_becomes_its_marker(self):
        for kind, secret in secrets_by_kind():
            for frame in ("%s", "value: %s\n", "(%s)", "\"token\": \"%s\",", "\u00e9\U0001F510 %s \u4e2d"):
                text = frame % secret
                self.assertEqual(self.harness.scrub(text), {"text": frame % ("[REDACTED:%s]" % kind), "count": 1},
                                 (kind, text))

    def test_blocks_headers_and_assignments_keep_their_frame(self):
        body = "\n".join(run(ALNUM + "+/", 64) for _ in range(5))
        token = run(ALNUM + "._~+/-", 41) + "="
        cases = [
            ("-----BEGIN OPENSSH PRIVATE KEY-----\n%s\n-----END OPENSSH PRIVATE KEY-----\nafter" % body,
             "[REDACTED:private-key-block]\nafter"),
            ("key:\n-----BEGIN ENCRYPTED PRIVATE KEY-----\n%s\n-----END ENCRYPTED PRIVATE KEY-----" % body,
             "key:\n[REDACTED:private-key-block]"),
            ("GET / HTTP/1.1\r\nAuthorization: Bearer %s\r\n" % token,
             "GET / HTTP/1.1\r\nAuthorization: Bearer [REDACTED:bearer-token]\r\n"),
            ("{\"headers\": {\"authorization\": \"bearer %s\"}}" % token,
             "{\"headers\": {\"authorization\": \"bearer [REDACTED:bearer-token]\"}}"),
            ("export STRIPE_CLIENT_SECRET=hunter2hunter2 # local", "export STRIPE_CLIENT_SECRET=[REDACTED:env-secret] # local"),
            ("client_secret: 'q/7Lm9+xZ'\nnext: 1", "client_secret: '[REDACTED:env-secret]'\nnext: 1"),
            ("AUTH_KEY = S0mething-Long", "AUTH_KEY = [REDACTED:env-secret]"),
        ]
        for text, scrubbed in cases:
            self.assertEqual(self.harness.scrub(text)["text"], scrubbed, text)

    def test_clean_text_comes_back_unchanged(self):
        commit = hashlib.sha1(b"acceptance").hexdigest()
        corpus = [
            "The deploy finished in 42 seconds; 3 warnings, 0 errors.",
            "Remember: the API key lives in the vault, never in the repository.",
            "int main(void) {\n  const char *password = getenv(\"PASSWORD\");\n  return password == NULL;\n}\n",
            "def token_count(text):\n    return len(text.split())\n",
            "sha256  %s  release.tar.gz" % hashlib.sha256(b"release").hexdigest(),
            "commit %s\nAuthor: A. Person <a@example.org>" % commit,
            "md5 %s" % hashlib.md5(b"x").hexdigest(),
            "request %s failed, retry %s" % (uuid.uuid4(), str(uuid.uuid4()).upper()),
            "https://example.org/search?q=sk-learn&page=2",
            # Near misses: too short, run on, after a word character, no END, a reference.
            "sk-ant-api03-tooShort",
            "AKIA" + run(UPPER_DIGITS, 15),
            "AKIA" + run(UPPER_DIGITS, 16) + "q",
            "ghp_" + run(ALNUM, 29),
            "npm_" + run(ALNUM, 37),
            "xghp_" + run(ALNUM, 36),
            "my-sk-proj-" + run(ALNUM, 30),
            "Bearer " + run(ALNUM, 19),
            "password = hunter",
            "PASSWORD=short1",
            "API_KEY=${API_KEY}",
            "eyJhbGciOiJIUzI1NiJ9 alone",
            "-----BEGIN PUBLIC KEY-----\nMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE\n-----END PUBLIC KEY-----",
            "-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIBAAKCAQEA (truncated)",
            "Stripe keys look like sk_live_ followed by letters; ours are not shown.",
            "\u00e9t\u00e9 \U0001F600 \u4e2d\u6587 \u0645\u0631\u062d\u0628\u0627",
        ]
        for text in corpus:
            self.assertEqual(self.harness.scrub(text), {"text": text, "count": 0}, text)
            self.assertEqual(self.harness.scrub(text, "worker"), {"text": text, "count": 0}, text)

    def test_findings_count_utf16_units(self):
        secret = "AIza" + run(ALNUM, 35)
        text = "\U0001F600\U0001F600 x " + secret
        self.assertEqual(self.harness.ask({"op": "findings", "text": text}),
                         {"findings": [{"detectorID": "built-in-regex", "kind": "google-api-key",
                                        "location": 7, "length": 39}]})

    def test_vault_values_are_found_longest_first_and_on_every_thread(self):
        self.assertEqual(self.harness.ask({"op": "vaultValues", "values": ["short", "corp-vault-secret", "corp-vault-secret-long"]}),
                         {"ok": True})
        text = "a corp-vault-secret-long b corp-vault-secret c short"
        expected = {"text": "a [REDACTED:vault-key] b [REDACTED:vault-key] c short", "count": 2}
        self.assertEqual(self.harness.scrub(text), expected)
        self.assertEqual(self.harness.scrub(text, "worker"), expected)
        self.harness.ask({"op": "setDetector", "id": "vault-values", "enabled": False})
        self.assertEqual(self.harness.scrub(text, "worker"), {"text": text, "count": 0})

    def test_the_built_in_switch_binds_the_main_thread_only(self):
        secret = "glpat-" + run(ALNUM, 24)
        self.harness.ask({"op": "setDetector", "id": "built-in-regex", "enabled": False})
        self.assertEqual(self.harness.scrub(secret), {"text": secret, "count": 0})
        self.assertEqual(self.harness.scrub(secret, "worker"), {"text": "[REDACTED:gitlab-token]", "count": 1})

    def test_outbound_arguments(self):
        secret = "hf_" + run(ALNUM, 40)
        cases = [
            ("access_key_set", {"name": "HF", "value": secret}, False),
            ("access_key_set", {"name": "HF", "description": secret}, True),
            ("send_keys", {"keys": ["echo", {"deep": [secret]}]}, True),
            ("send_keys", {"text": "curl -H \"Authorization: Bearer $HF_TOKEN\" {{key: hf}}"}, False),
            ("send_keys", {}, False),
        ]
        for tool, arguments, secret_found in cases:
            self.assertEqual(self.harness.ask({"op": "argumentsContainSecret", "tool": tool,
                                               "inputJSON": json.dumps(arguments)}), {"secret": secret_found},
                             (tool, arguments))
        self.assertEqual(self.harness.ask({"op": "argumentsContainSecret", "tool": "x", "inputJSON": secret}),
                         {"secret": True})

    def test_bad_requests(self):
        for request in ("not json", "[1]", {"op": "fly"}, {"op": "scrub"}, {"op": "scrub", "text": "x", "thread": "gpu"},
                        {"op": "setDetector", "id": "gitleaks", "enabled": "yes"}):
            answer = self.harness.ask(request)
            self.assertEqual(answer["ok"], False, request)
            self.assertIsInstance(answer["error"], str)


class ScannerTest(unittest.TestCase):
    def setUp(self):
        self.harness = Harness()
        self.record = os.path.join(self.harness.folder.name, "record")

    def tearDown(self):
        self.harness.close()

    def detectors(self):
        return {d["id"]: (d["isAvailable"], d["enabled"]) for d in self.harness.ask({"op": "detectors"})["detectors"]}

    def recording_scanner(self, name, report):
        report_path = os.path.join(self.harness.folder.name, name + ".json")
        with open(report_path, "w") as file:
            file.write(report)
        self.harness.script(name, "printf '%%s\\n' \"$@\" > '%s'\nstat -c '%%a' \"$5\" \"$(dirname \"$5\")\" >> '%s'\n"
                                  "cat '%s'\n" % (self.record, self.record, report_path))

    def test_a_scanner_runs_only_switched_on_and_installed(self):
        self.assertEqual(self.detectors(), {"built-in-regex": (True, True), "vault-values": (True, True),
                                            "gitleaks": (False, False), "trufflehog": (False, False)})
        secret = "CORP" + run(UPPER_DIGITS, 20)
        text = "one %s two %s" % (secret, secret)
        self.harness.ask({"op": "setDetector", "id": "gitleaks", "enabled": True})
        self.assertEqual(self.harness.scrub(text)["count"], 0)
        self.recording_scanner("gitleaks", json.dumps([{"RuleID": "corp-key", "Secret": secret, "StartLine": 99}]))
        self.assertEqual(self.detectors()["gitleaks"], (True, True))
        self.assertEqual(self.harness.scrub(text),
                         {"text": "one [REDACTED:gitleaks:corp-key] two [REDACTED:gitleaks:corp-key]", "count": 2})
        with open(self.record) as file:
            lines = file.read().split("\n")
        scanned = lines[4]
        self.assertEqual(lines[:4] + lines[5:], ["detect", "--no-banner", "--no-git", "--source", "--report-format",
                                                 "json", "--report-path", "/dev/stdout", "--exit-code", "0",
                                                 "600", "700", ""])
        self.assertEqual(os.path.dirname(scanned), os.path.join(self.harness.runtime, "vorlix"))
        self.assertRegex(os.path.basename(scanned), r"^vorlix-secret-scan-[0-9A-F-]{36}\.txt$")
        self.assertFalse(os.path.exists(scanned))
        # Scanners never run off the main thread.
        self.assertEqual(self.harness.scrub(text, "worker")["count"], 0)

    def test_trufflehog_lines(self):
        secret = "corp-" + run(ALNUM, 18)
        self.recording_scanner("trufflehog", "\n%s\n\nnot json\n%s\n" % (
            json.dumps({"DetectorName": "CorpKey", "Raw": secret}), json.dumps({"Raw": " " + secret[:9] + "\t"})))
        self.harness.ask({"op": "setDetector", "id": "trufflehog", "enabled": True})
        self.assertEqual(self.harness.ask({"op": "findings", "text": "x " + secret})["findings"],
                         [{"detectorID": "trufflehog", "kind": "trufflehog:CorpKey", "location": 2, "length": 23}])


if __name__ == "__main__":
    TOOL = os.path.realpath(sys.argv.pop(1))
    unittest.main()
