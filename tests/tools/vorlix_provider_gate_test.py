#!/usr/bin/env python3
"""vorlix-provider gate: replies in chunks through the written-call gate,
each printed line read back with Python's json module.

usage: vorlix_provider_gate_test.py PATH-TO-vorlix-provider
"""

import json
import subprocess
import sys

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(chunks, *options, raw=None):
    stdin = raw if raw is not None else json.dumps(chunks).encode()
    done = subprocess.run([TOOL, "gate", *options], input=stdin, capture_output=True, timeout=30)
    return done.returncode, [json.loads(line) for line in done.stdout.decode().splitlines()]


OFFERED = ["--offered", "read_file,list"]
CALL = '{"name": "read_file", "arguments": {"path": "a.txt"}}'

# (name, chunks, options, printed lines)
CASES = [
    ("prose passes with its first letter", ["\n", "\nHel", "lo", " there"], OFFERED,
     [{"delivered": "\n\nHel"}, {"delivered": "lo"}, {"delivered": " there"}, {"outcome": "none"}]),
    ("a tagged call in pieces", ["<tool", "_call>", CALL[:20], CALL[20:], "</tool_call>"], OFFERED,
     [{"outcome": "calls", "calls": [{"name": "read_file", "inputJSON": '{"path":"a.txt"}'}]}]),
    ("two calls in a fenced array", ["```json\n[", '{"name": "list"}, ' + CALL, "]\n```"], OFFERED,
     [{"outcome": "calls", "calls": [{"name": "list", "inputJSON": "{}"},
                                     {"name": "read_file", "inputJSON": '{"path":"a.txt"}'}]}]),
    ("a tool not offered", ["<tool_call>" + CALL + "</tool_call>"], ["--offered", "list"],
     [{"outcome": "toolLikeText", "text": "<tool_call>" + CALL + "</tool_call>"}]),
    ("a brace that is not JSON", ["{ not", " json"], OFFERED, [{"outcome": "text", "text": "{ not json"}]),
    ("no offered tools pass everything", [CALL], [], [{"delivered": CALL}, {"outcome": "none"}]),
    ("nothing fed", [], OFFERED, [{"outcome": "none"}]),
    ("flush gives the held text", ["[", " {\"na"], OFFERED + ["--flush"], [{"flushed": "[ {\"na"}]),
    ("flush after passing holds nothing", ["Sure."], OFFERED + ["--flush"],
     [{"delivered": "Sure."}, {"flushed": None}]),
    ("text beyond ASCII", ["\u3000", "caf\u00e9 \U0001F600"], OFFERED,
     [{"delivered": "\u3000caf\u00e9 \U0001F600"}, {"outcome": "none"}]),
]

for name, chunks, options, expected in CASES:
    code, lines = run(chunks, *options)
    check(code == 0, f"{name}: exit {code}")
    check(lines == expected, f"{name}: {lines}")

# Input that is not an array of texts is a misuse, said on standard error.
for raw in [b'{"a": 1}', b'["a", 1]', b"not json"]:
    done = subprocess.run([TOOL, "gate"], input=raw, capture_output=True, timeout=30)
    check(done.returncode == 2 and done.stdout == b"" and b"JSON array" in done.stderr, f"bad input {raw!r}: {done}")
done = subprocess.run([TOOL, "gate", "--offered"], input=b"[]", capture_output=True, timeout=30)
check(done.returncode == 2, f"--offered without names: {done.returncode}")

if failures:
    sys.exit(1)
print("ok")
