#!/usr/bin/env python3
"""vorlix-provider stream|once openai: the Chat Completions client against a
Python server on 127.0.0.1 that speaks server-sent events, every printed
line read back with Python's json module.

usage: vorlix_provider_openai_test.py PATH-TO-vorlix-provider
"""

import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

TOOL = sys.argv[1]
KEY = "sk-acceptance-7d2e91"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def sse(*chunks, done=True):
    body = "".join("data: " + json.dumps(chunk) + "\n\n" for chunk in chunks)
    return body + ("data: [DONE]\n\n" if done else "")


def delta(**fields):
    return {"choices": [{"index": 0, "delta": fields}]}


def finish(reason):
    return {"choices": [{"index": 0, "delta": {}, "finish_reason": reason}]}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # path -> list of replies, one per request, the last repeated; a reply
    # is (status, headers, body text) or a function given the handler.
    script = {}
    seen = []

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        body = json.loads(self.rfile.read(length) or b"null")
        self.seen.append((self.path, dict(self.headers), body))
        replies = self.script[self.path]
        count = sum(1 for path, _, _ in self.seen if path == self.path)
        reply = replies[min(count, len(replies)) - 1]
        if callable(reply):
            reply(self)
            return
        status, headers, text = reply
        data = text.encode()
        self.send_response(status)
        headers = {"Content-Type": "text/event-stream", **headers}
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
BASE = f"http://127.0.0.1:{server.server_address[1]}"
threading.Thread(target=server.serve_forever, daemon=True).start()
folder = tempfile.TemporaryDirectory()


def request_file(name, request):
    path = os.path.join(folder.name, name)
    with open(path, "w") as out:
        json.dump(request, out)
    return path


logged = []


def run(*arguments):
    # The log goes to standard error, where the key is looked for too.
    done = subprocess.run([TOOL, *arguments], capture_output=True, timeout=60,
                          env={**os.environ, "OPENAI_KEY": KEY, "VORLIX_LOG": "stderr"})
    out, err = done.stdout.decode(), done.stderr.decode()
    logged.append(err)
    check(KEY not in out and KEY not in err, f"the key is neither printed nor logged ({arguments[:2]})")
    return done.returncode, [json.loads(line) for line in out.splitlines()]


def seen(path):
    return [entry for entry in Handler.seen if entry[0] == path]


READ_FILE = {"name": "read_file", "description": "Reads a file.", "inputSchema": {"type": "object"},
             "loading": "eager"}
TURN = request_file("turn.json", {
    "system": [{"text": "Be brief.", "cacheable": True}],
    "tools": [READ_FILE],
    "messages": [{"role": "user", "blocks": [{"type": "text", "text": "Read a.txt"}]}],
    "maxTokens": 900,
})
USAGE = {"prompt_tokens": 100, "completion_tokens": 20, "prompt_tokens_details": {"cached_tokens": 30}}
REPLY = sse(
    delta(role="assistant", content=""),
    delta(content="Hel"),
    delta(content="lo"),
    delta(tool_calls=[{"index": 0, "id": "call_1", "type": "function",
                       "function": {"name": "read_file", "arguments": "{\"pa"}}]),
    delta(tool_calls=[{"index": 0, "function": {"arguments": "th\": \"a.txt\"}"}}]),
    finish("tool_calls"),
    {"choices": [], "usage": USAGE},
)
EXPECTED = [
    {"event": "textDelta", "text": "Hel"},
    {"event": "textDelta", "text": "lo"},
    {"event": "usage", "input": 70, "output": 20, "cacheRead": 30, "cacheCreation": 0, "reasoning": 0},
    {"event": "toolUse", "id": "call_1", "name": "read_file", "inputJSON": "{\"path\": \"a.txt\"}"},
    {"event": "messageStopped", "reason": "toolUse"},
    {"end": "finished"},
]

# A streamed turn: its events in order, and the request as the server saw it.
Handler.script["/v1/chat/completions"] = [(200, {}, REPLY)]
code, lines = run("stream", "openai", "--endpoint", BASE + "/v1/chat/completions", "--model", "gpt-5",
                  "--request", TURN, "--key-env", "OPENAI_KEY")
check(code == 0 and lines == EXPECTED, f"a streamed turn gives its events in order: {lines}")
_, headers, body = seen("/v1/chat/completions")[-1]
check(headers.get("Authorization") == "Bearer " + KEY, "the key goes as the bearer header")
check(headers.get("Accept") == "text/event-stream", "events are asked for")
check(headers.get("Content-Type") == "application/json", "the body is JSON")
check(body["model"] == "gpt-5" and body["stream"] is True and body["stream_options"] == {"include_usage": True},
      "the body streams with usage")
check(body["max_completion_tokens"] == 900 and "max_tokens" not in body, "OpenAI's own limit key")
check(body["parallel_tool_calls"] is True and body["tools"][0]["function"]["name"] == "read_file",
      "the tool is offered for parallel calls")
check(body["messages"] == [{"role": "system", "content": "Be brief."}, {"role": "user", "content": "Read a.txt"}],
      "the conversation is sent as entries")

# A second request after the first, answering its first tool call.
Handler.script["/then"] = [(200, {}, REPLY), (200, {}, sse(delta(content="Read."), finish("stop")))]
ANSWER = request_file("answer.json", {
    "messages": [{"role": "user", "blocks": [{"type": "text", "text": "Read a.txt"}]},
                 {"role": "assistant", "blocks": [{"type": "toolUse", "id": "{{toolUse0}}", "name": "read_file",
                                                   "inputJSON": "{\"path\": \"a.txt\"}"}]},
                 {"role": "user", "blocks": [{"type": "toolResult", "toolUseId": "{{toolUse0}}",
                                              "content": "hello", "isError": False}]}],
    "maxTokens": 900,
})
code, lines = run("stream", "openai", "--endpoint", BASE + "/then", "--model", "gpt-5", "--request", TURN,
                  "--then", ANSWER, "--key-env", "OPENAI_KEY")
check(lines == EXPECTED + [{"event": "textDelta", "text": "Read."}, {"event": "messageStopped", "reason": "endTurn"},
                           {"end": "finished"}], f"--then streams a second turn: {lines}")
check(seen("/then")[-1][2]["messages"][1:] == [
    {"role": "assistant", "content": None, "tool_calls": [
        {"id": "call_1", "type": "function", "function": {"name": "read_file", "arguments": "{\"path\": \"a.txt\"}"}}]},
    {"role": "tool", "tool_call_id": "call_1", "content": "hello"}], "the second turn answers the first one's call")

# A rate limit with a short wait is retried, then the reply streams.
Handler.script["/limited"] = [(429, {"Retry-After": "1", "Content-Type": "application/json"},
                               '{"error":{"message":"slow down"}}'), (200, {}, REPLY)]
started = time.monotonic()
code, lines = run("stream", "openai", "--endpoint", BASE + "/limited", "--model", "gpt-5", "--request", TURN,
                  "--key-env", "OPENAI_KEY")
check(lines == EXPECTED, f"a 429 is retried and the reply then streams: {lines}")
check(len(seen("/limited")) == 2 and time.monotonic() - started >= 1, "it waited the server's second")
check("OpenAI HTTP 429 (attempt 1)" in logged[-1], f"the retry is logged: {logged[-1]}")

# An error object inside a 200 stream ends it like the HTTP error would.
Handler.script["/error"] = [(200, {}, sse(delta(content="Hi"),
                                          {"error": {"code": "rate_limit_exceeded", "message": "Too many"}},
                                          delta(content=" never")))]
code, lines = run("stream", "openai", "--endpoint", BASE + "/error", "--model", "gpt-5", "--request", TURN,
                  "--key-env", "OPENAI_KEY")
check(lines == [{"event": "textDelta", "text": "Hi"},
                {"end": "error", "error": {"kind": "http", "status": 429, "message": "Too many"}}],
      f"an error in the stream is the classified HTTP error: {lines}")

# The hosted credits: the service's inference path, the device token, the identity.
MANAGED = "/api/v1/inference/openai/chat/completions"
Handler.script[MANAGED] = [(200, {}, sse(delta(content="ok"), finish("stop")))]
code, lines = run("stream", "openai-managed", "--service-base", BASE, "--model", "gpt-5-mini", "--request", TURN,
                  "--key-env", "OPENAI_KEY")
check(lines[-2:] == [{"event": "messageStopped", "reason": "endTurn"}, {"end": "finished"}],
      f"the managed client streams: {lines}")
_, headers, body = seen(MANAGED)[-1]
check(headers.get("Authorization") == "Bearer " + KEY and "X-VORLIX-Client" in headers,
      "the managed client sends the token and the client identity to the service")
check(body["model"] == "gpt-5-mini", "the managed client sends the model's id")

# OpenRouter's configuration: extra headers, one replacing the bearer.
Handler.script["/router"] = [(200, {}, sse(delta(content="ok"), finish("stop")))]
run("stream", "openai", "--endpoint", BASE + "/router", "--model", "anthropic/claude-sonnet-4-6",
    "--request", TURN, "--key-env", "OPENAI_KEY", "--provider-override", "openrouter",
    "--extra-header", "X-Title: VORLIX", "--extra-header", "Authorization: Bearer other")
_, headers, body = seen("/router")[-1]
check(headers.get("X-Title") == "VORLIX" and headers.get("Authorization") == "Bearer other",
      "extra headers are sent, an authorization among them replacing the bearer")
check(body["model"] == "anthropic/claude-sonnet-4-6" and body["parallel_tool_calls"] is True,
      "OpenRouter gets the model id and parallel calls")

# A local server's small model writes its call as text.
Handler.script["/local"] = [(200, {}, sse(
    delta(content="<tool_call>{\"name\": \"read_file\", "),
    delta(content="\"arguments\": {\"path\": \"a.txt\"}}</tool_call>"),
    finish("stop")))]
code, lines = run("stream", "openai", "--endpoint", BASE + "/local", "--model", "qwen3-coder:30b",
                  "--request", TURN, "--provider-override", "ollama")
check(len(lines) == 3 and lines[0]["event"] == "toolUse" and lines[0]["id"].startswith("ollama_call_")
      and lines[0]["name"] == "read_file" and json.loads(lines[0]["inputJSON"]) == {"path": "a.txt"},
      f"a written call of an offered tool is a tool call: {lines}")
check(lines[1:] == [{"event": "messageStopped", "reason": "toolUse"}, {"end": "finished"}], "and stops for it")
_, headers, body = seen("/local")[-1]
check("Authorization" not in headers, "no key, no authorization header")
check(body["max_tokens"] == 900 and "parallel_tool_calls" not in body, "the local server's own keys")

# One side call, with the reasoning floor and effort.
user_file = os.path.join(folder.name, "user.txt")
with open(user_file, "w") as out:
    out.write("Title this chat.")
Handler.script["/once"] = [(200, {"Content-Type": "application/json"}, json.dumps(
    {"choices": [{"message": {"role": "assistant", "content": "A title"}, "finish_reason": "stop"}]}))]
code, lines = run("once", "openai", "--endpoint", BASE + "/once", "--model", "o3-mini", "--system", "Be terse.",
                  "--user-file", user_file, "--max-tokens", "1000", "--key-env", "OPENAI_KEY")
check(lines == [{"text": "A title"}], f"a side call answers its text: {lines}")
_, headers, body = seen("/once")[-1]
check(body["max_completion_tokens"] == 4096 and body["reasoning_effort"] == "low" and "stream" not in body,
      "a reasoning model's side call gets the floor and a low effort")

# Dropping the stream closes the connection while the server still sends.
closed = threading.Event()


def trickle(handler):
    handler.send_response(200)
    handler.send_header("Content-Type", "text/event-stream")
    handler.send_header("Connection", "close")
    handler.end_headers()
    try:
        handler.wfile.write(sse(delta(content="Hi"), done=False).encode())
        for _ in range(100):
            handler.wfile.flush()
            time.sleep(0.05)
            handler.wfile.write(b": ping\n\n")
    except OSError:
        closed.set()


Handler.script["/trickle"] = [trickle]
code, lines = run("stream", "openai", "--endpoint", BASE + "/trickle", "--model", "gpt-5", "--request", TURN,
                  "--key-env", "OPENAI_KEY", "--cancel-after", "1")
check(lines == [{"event": "textDelta", "text": "Hi"}, {"end": "canceled"}], f"--cancel-after 1: {lines}")
check(closed.wait(1), "the dropped stream closed the connection")

check(run("stream", "openai", "--model", "gpt-5")[0] == 2, "a stream without a request file is a misuse")
check(run("stream", "nosuch", "--model", "gpt-5", "--request", TURN)[0] == 2, "an unknown provider is a misuse")
check(run("stream", "openai", "--endpoint", BASE + "/x", "--model", "gpt-5", "--request", TURN,
          "--provider-override", "azure")[0] == 2, "an override of another name is a misuse")
check(run("stream", "anthropic", "--endpoint", BASE + "/x", "--model", "m", "--request", TURN,
          "--extra-header", "X-Title: VORLIX")[0] == 2, "only the OpenAI client takes the configuration options")

server.shutdown()
if failures:
    sys.exit(1)
print("ok")
