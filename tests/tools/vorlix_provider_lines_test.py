#!/usr/bin/env python3
"""vorlix-provider lines: streamed replies read as JSON objects, each printed
line read back with Python's json module.

usage: vorlix_provider_lines_test.py PATH-TO-vorlix-provider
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


def run(body, *options):
    done = subprocess.run([TOOL, "lines", *options], input=body, capture_output=True, timeout=30)
    return done.returncode, [json.loads(line) for line in done.stdout.decode().splitlines()]


# (name, options, body, objects, done)
CASES = [
    ("events with and without a space", ["--sse"],
     b'data:{"a":1}\n\ndata: \t{"b":[1,2]} \t\n\n', [{"a": 1}, {"b": [1, 2]}], False),
    ("other fields, comments and carriage returns", ["--sse"],
     b'event: ping\r\nid: 3\r\n: comment\r\ndata: {"z":1,"a":2}\r\n\r\n', [{"a": 2, "z": 1}], False),
    ("one object over two data lines", ["--sse"], b'data: {"a":\ndata: "x"}\n\n', [{"a": "x"}], False),
    ("a blank line drops the remainder", ["--sse"], b'data: {"a":\n\ndata: "x"}\n\n', [], False),
    ("done", ["--sse"], b'data: {"a":1}\n\ndata: [DONE]\n\ndata: {"b":2}\n\n', [{"a": 1}], True),
    ("lone surrogates", ["--sse"], b'data: {"t":"a\\ud800b","p":"\\ud83d\\ude00"}\n',
     [{"t": "a\ufffdb", "p": "\U0001F600"}], False),
    ("raw lines without a final line feed", ["--raw"], b'{"a":1}\nnot json\n  {"b":2}  \n{"c":3}',
     [{"a": 1}, {"b": 2}, {"c": 3}], False),
    ("a json body whole", ["--sse", "--mime", "application/json"], b'{\n "error": {"type": "overloaded"}\n}\n',
     [{"error": {"type": "overloaded"}}], False),
]

for name, options, body, objects, done in CASES:
    code, lines = run(body, *options)
    check(code == 0, f"{name}: exit {code}")
    check(lines == objects + [{"done": done}], f"{name}: {lines}")

# Keys come out sorted, as a reader comparing texts expects.
done = subprocess.run([TOOL, "lines", "--raw"], input=b'{"b":1,"a":{"d":1,"c":2}}\n', capture_output=True, timeout=30)
check(done.stdout.decode().splitlines()[0] == '{"a":{"c":2,"d":1},"b":1}', f"sorted keys: {done.stdout!r}")

# After "[DONE]" the rest is not waited for: standard input stays open.
process = subprocess.Popen([TOOL, "lines", "--sse"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
process.stdin.write(b'data: {"a":1}\n\ndata: [DONE]\n\n')
process.stdin.flush()
try:
    out = process.stdout.read()
    check(process.wait(timeout=10) == 0, "exit after done")
    check([json.loads(line) for line in out.decode().splitlines()] == [{"a": 1}, {"done": True}], f"after done: {out!r}")
finally:
    process.kill()
    process.stdin.close()

check(subprocess.run([TOOL, "lines"], capture_output=True, timeout=30).returncode == 2, "no mode is a misuse")

if failures:
    sys.exit(1)
print("ok")
