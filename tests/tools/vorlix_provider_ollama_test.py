#!/usr/bin/env python3
"""vorlix-provider ollama: the endpoint's two modes, a model's facts from a
Python server on 127.0.0.1 speaking "api/show" and "api/ps", and the context
fit checked against a small model of its rules written here, on random
conversations.

usage: vorlix_provider_ollama_test.py PATH-TO-vorlix-provider
"""

import http.server
import json
import math
import os
import random
import subprocess
import sys
import threading

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*args, stdin=b"", env=None):
    done = subprocess.run([TOOL, "ollama", *args], input=stdin, capture_output=True, timeout=60,
                          env={**os.environ, **(env or {})})
    return done.returncode, [json.loads(line) for line in done.stdout.decode().splitlines()]


# The endpoint: a sample of paths and a text that is no URL.
for configured, resolved, compat in [
    ("http://127.0.0.1:11434", "http://127.0.0.1:11434", False),
    ("http://127.0.0.1:11434/api/chat", "http://127.0.0.1:11434", False),
    ("http://127.0.0.1:1234/v1/chat/completions", "http://127.0.0.1:1234/v1", True),
    ("https://me:pw@host:8443//V1//", "https://me:pw@host:8443/V1", True),
    ("not a url/v1", "not a url/v1", False),
]:
    code, lines = run("endpoint", configured)
    check(code == 0 and lines == [{"resolved": resolved, "compat": compat}], f"endpoint {configured}: {lines}")


# The facts, from a server that counts what it is asked.
class Ollama(http.server.BaseHTTPRequestHandler):
    asked = []

    def reply(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        body = json.loads(self.rfile.read(int(self.headers["Content-Length"])))
        Ollama.asked.append(("POST", self.path, body))
        if body.get("model") == "missing":
            return self.reply(404, {"error": "model not found"})
        self.reply(200, {"model_info": {"general.architecture": "qwen3", "qwen3.context_length": 40960},
                         "parameters": "stop \"<|im_end|>\"\nnum_ctx     16384",
                         "capabilities": ["completion", "tools"]})

    def do_GET(self):
        Ollama.asked.append(("GET", self.path, None))
        self.reply(200, {"models": [{"name": "Qwen3:8B", "model": "qwen3:8b", "context_length": 8192}]})

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Ollama)
threading.Thread(target=server.serve_forever, daemon=True).start()
base = f"http://127.0.0.1:{server.server_address[1]}"

known = {"maxWindow": 40960, "configuredWindow": 16384, "supportsTools": True, "loadedContext": 8192}
code, lines = run("facts", "--endpoint", base, "--model", "qwen3:8b", "--again-after", "599")
check(code == 0 and lines == [known, known], f"facts twice: {lines}")
check([a[:2] for a in Ollama.asked] == [("POST", "/api/show"), ("GET", "/api/ps"), ("GET", "/api/ps")],
      f"the second lookup came from the cache: {Ollama.asked}")
check(Ollama.asked[0][2] == {"model": "qwen3:8b"}, f"the show body: {Ollama.asked[0]}")

Ollama.asked = []
code, lines = run("facts", "--endpoint", base + "/api/chat", "--model", "qwen3:8b", "--again-after", "600")
check(code == 0 and lines == [known, known], f"facts stale: {lines}")
check([a[1] for a in Ollama.asked].count("/api/show") == 2, f"asked again at 600 s: {Ollama.asked}")

Ollama.asked = []
none = {"maxWindow": None, "configuredWindow": None, "supportsTools": None}
code, lines = run("facts", "--endpoint", base, "--model", "missing", "--again-after", "30")
check(code == 0 and [dict(line, loadedContext=None) for line in lines] == [dict(none, loadedContext=None)] * 2,
      f"facts of a missing model: {lines}")
check([a[1] for a in Ollama.asked].count("/api/show") == 1, f"a failure cached: {Ollama.asked}")

Ollama.asked = []
code, lines = run("facts", "--endpoint", base + "/v1", "--model", "qwen3:8b")
check(code == 0 and lines == [dict(none, loadedContext=None)] and Ollama.asked == [],
      f"a compatible endpoint is not asked: {lines} {Ollama.asked}")
server.shutdown()


# The fit, modelled from its rules.
def size(message):
    return len(json.dumps(message, separators=(",", ":"), sort_keys=True, ensure_ascii=False).encode())


def fits(total, window):
    return math.ceil(total / 3.5) + 1280 <= window


def exceeds(total, window):
    return window < total // 4 + 1280


def role(message):
    return message.get("role")


def long_content(message):
    content = message.get("content")
    return len(content.encode()) if isinstance(content, str) and len(content.encode()) > 512 else None


TOOL_TEXT = ("[Tool output left out of this request to fit the model's context window ({} bytes). "
             "Run the tool again if it's still needed.]")
MESSAGE_TEXT = "[An earlier message ({} bytes) was left out of this request to fit the model's context window.]"
SUMMARY_TEXT = ("[The compacted summary of this chat ({} bytes) was left out of this request to fit the "
                "model's context window.]")


def model_fit(messages, fixed, window):
    messages = [dict(m) for m in messages]
    marks = [None] * len(messages)
    total = lambda: fixed + sum(size(m) for m in messages)
    if fits(total(), window):
        return {"outcome": "fitted", "messages": messages, "toolResultsLeftOut": 0, "messagesShortened": 0,
                "messagesDropped": 0}
    first = 1 if messages and role(messages[0]) == "system" else 0
    users = [i for i, m in enumerate(messages) if role(m) == "user"]
    protected = max(users[-1] if users else len(messages) - 1, first)
    assistants = [i for i, m in enumerate(messages) if role(m) == "assistant"]
    this_turn = list(range(protected + 1, assistants[-1])) if assistants else []
    start = first
    if first < len(messages) and role(messages[first]) == "user" and isinstance(messages[first].get("content"), str) \
            and messages[first]["content"].startswith("Earlier conversation, compacted:"):
        start = min(first + 2, protected)
    done = False
    for mark, roles, text, extra in [("tool", ["tool"], TOOL_TEXT, this_turn),
                                     ("message", ["user", "assistant"], MESSAGE_TEXT, [])]:
        for i in list(range(start, protected)) + extra:
            if done or marks[i] or role(messages[i]) not in roles or long_content(messages[i]) is None:
                continue
            messages[i]["content"] = text.format(long_content(messages[i]))
            marks[i] = mark
            done = fits(total(), window)
    dropped = 0
    while not done and start < protected and not fits(total(), window):
        following = [i for i in range(start + 1, protected) if role(messages[i]) == "user"]
        end = following[0] if following else protected
        del messages[start:end]
        del marks[start:end]
        dropped += end - start
        protected -= end - start
    for i in range(first, start):
        if done or fits(total(), window):
            break
        if long_content(messages[i]) is not None:
            messages[i]["content"] = SUMMARY_TEXT.format(long_content(messages[i]))
            marks[i] = "message"
    if not exceeds(total(), window):
        return {"outcome": "fitted", "messages": messages, "toolResultsLeftOut": marks.count("tool"),
                "messagesShortened": marks.count("message"), "messagesDropped": dropped}
    system = size(messages[0]) if first == 1 else 0
    if exceeds(fixed + system, window):
        return {"outcome": "tooLarge", "tokensNeeded": (fixed + system) // 4 + 256, "overflow": "fixedPart"}
    with_tools = any(role(m) != "user" for m in messages[protected:])
    return {"outcome": "tooLarge", "tokensNeeded": total() // 4 + 256,
            "overflow": "latestTurnWithToolResults" if with_tools else "latestTurn"}


def text(rng):
    return "".join(rng.choice("abc xyz\n\"é") for _ in range(rng.choice([5, 100, 500, 512, 513, 700, 2000, 5000])))


def conversation(rng):
    messages = []
    if rng.random() < 0.7:
        messages.append({"role": "system", "content": text(rng)})
    if rng.random() < 0.3:
        messages.append({"role": "user", "content": "Earlier conversation, compacted: " + text(rng)})
        messages.append({"role": "assistant", "content": text(rng)})
    for _ in range(rng.randint(0, 8)):
        messages.append({"role": "user", "content": text(rng)})
        for _ in range(rng.randint(0, 3)):
            messages.append({"role": "assistant", "content": text(rng), "tool_calls": [{"id": "c"}]})
            messages.append({"role": "tool", "content": text(rng), "tool_call_id": "c"})
        if rng.random() < 0.8:
            messages.append({"role": "assistant", "content": text(rng)})
    if rng.random() < 0.3:
        messages.append({"role": "user", "content": text(rng)})
    elif rng.random() < 0.1:
        messages.append({"role": "tool", "content": 12})
    return messages


def kinds(outcome):
    if outcome["outcome"] == "tooLarge":
        return {outcome["overflow"]}
    return {name for name in ["toolResultsLeftOut", "messagesShortened", "messagesDropped"] if outcome[name]} or {"same"}


rng = random.Random(236)
seen = set()
for case in range(200):
    messages = conversation(rng)
    window = rng.choice([1300, 2000, 4096, 8192])
    fixed = rng.choice([16, 500, 3000])
    expected = model_fit(messages, fixed, window)
    seen |= kinds(expected)
    code, lines = run("fit", "--window", str(window), "--fixed-bytes", str(fixed), "--model", "qwen3:8b",
                      stdin=json.dumps(messages).encode(), env={"LC_ALL": "en_US.UTF-8"})
    got = dict(lines[0]) if code == 0 and len(lines) == 1 else {}
    got.pop("notice", None)
    got.pop("message", None)
    check(got == expected, f"fit case {case} (window {window}, fixed {fixed}): {got} vs {expected}")

check(seen >= {"same", "toolResultsLeftOut", "messagesShortened", "messagesDropped", "fixedPart", "latestTurn",
               "latestTurnWithToolResults"}, f"the random cases reach every path: {seen}")

# The texts under the environment's locale.
code, lines = run("fit", "--window", "8192", "--fixed-bytes", "40000", "--model", "qwen3:8b", stdin=b"[]",
                  env={"LC_ALL": "de_DE.UTF-8"})
check(lines and lines[0]["message"].startswith("qwen3:8b holds about 8.192 tokens"), f"German grouping: {lines}")
big = [{"role": "user", "content": "q"}, {"role": "assistant", "content": "a"},
       {"role": "tool", "content": "t" * 30000}, {"role": "user", "content": "latest"}]
code, lines = run("fit", "--window", "8192", "--fixed-bytes", "16", "--model", "qwen3:8b",
                  stdin=json.dumps(big).encode(), env={"LC_ALL": "en_US.UTF-8"})
check(lines and lines[0]["notice"] == "To fit qwen3:8b's 8,192-token window, this request left out 1 older tool "
      "result. Your transcript is unchanged — this is only what the model saw for this reply.", f"notice: {lines}")

code, lines = run("fit", "--window", "8192", "--fixed-bytes", "16", "--model", "m", stdin=b"{}")
check(code == 1 and "error" in lines[0], f"input that is no list: {code} {lines}")
check(run("fit", "--window", "x", "--fixed-bytes", "16", "--model", "m")[0] == 2, "a bad window is a misuse")

sys.exit(1 if failures else 0)
