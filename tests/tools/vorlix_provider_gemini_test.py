#!/usr/bin/env python3
"""vorlix-provider stream|once gemini against a Python server on 127.0.0.1
that speaks the Gemini interface as the service does: server-sent events,
one "data:" line per event, CRLF line ends, usage as a running total on
every chunk. Every printed line is read back with Python's json module.

usage: vorlix_provider_gemini_test.py PATH-TO-vorlix-provider
"""

import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

TOOL = sys.argv[1]
KEY = "AIzaSy-gemini_TEST-key-4242"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def event(obj):
    return b"data: " + json.dumps(obj).encode() + b"\r\n\r\n"


def usage(prompt, candidates):
    return {"promptTokenCount": prompt, "candidatesTokenCount": candidates,
            "totalTokenCount": prompt + candidates}


def parts(*items, finish=None, tokens=(10, 0)):
    candidate = {"content": {"role": "model", "parts": list(items)}, "index": 0}
    if finish:
        candidate["finishReason"] = finish
    return {"candidates": [candidate], "usageMetadata": usage(*tokens), "modelVersion": "gemini-test"}


class Server:
    """Answers each connection with the next scripted reply: a list of byte
    strings written one after another (None: wait for the client to close)."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        self.replies = []
        self.seen = []
        self.closed = threading.Event()
        threading.Thread(target=self.serve, daemon=True).start()

    def base(self):
        return f"http://127.0.0.1:{self.port}/"

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            with connection:
                self.answer(connection)

    def answer(self, connection):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = connection.recv(65536)
            if not chunk:
                return
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        lines = head.decode().split("\r\n")
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(": ")
            headers[name.lower()] = value
        length = int(headers.get("content-length", "0"))
        while len(body) < length:
            body += connection.recv(65536)
        self.seen.append({"line": lines[0], "headers": headers, "body": json.loads(body or b"null")})
        reply = self.replies[min(len(self.seen), len(self.replies)) - 1]
        for piece in reply:
            if piece is None:
                while connection.recv(4096):
                    pass
                self.closed.set()
                return
            connection.sendall(piece)
            time.sleep(0.02)


def sse(*events):
    return [b"HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n", *events]


def whole(status, body):
    data = json.dumps(body).encode()
    return [f"HTTP/1.1 {status} Status\r\nContent-Type: application/json\r\nContent-Length: {len(data)}\r\n"
            f"Connection: close\r\n\r\n".encode() + data]


folder = tempfile.mkdtemp(prefix="vorlix-gemini-test-")


def write(name, value):
    path = os.path.join(folder, name)
    with open(path, "w") as file:
        file.write(value if isinstance(value, str) else json.dumps(value))
    return path


def run(server, *arguments, model="gemini-2.5-flash", log=False):
    environment = dict(os.environ, GEMINI_TEST_KEY=KEY)
    if log:
        environment["VORLIX_LOG"] = "stderr"
    done = subprocess.run([TOOL, *arguments[:2], "--endpoint", server.base(), "--model", model,
                           "--key-env", "GEMINI_TEST_KEY", *arguments[2:]],
                          capture_output=True, timeout=60, env=environment)
    return [json.loads(line) for line in done.stdout.decode().splitlines()], done


def stream(server, request, *more, **options):
    return run(server, "stream", "gemini", "--request", write("request.json", request), *more, **options)


HELLO = {"messages": [{"role": "user", "blocks": [{"type": "text", "text": "List the folder."}]}],
         "maxTokens": 1024}

# A reply with text and a call, the way the service streams it.
server = Server()
server.replies = [sse(event(parts({"text": "Let me "}, tokens=(10, 2))),
                      event(parts({"text": "look."}, tokens=(10, 4))),
                      event(parts({"functionCall": {"name": "ls", "args": {"path": "."}}},
                                  finish="STOP", tokens=(10, 9))))]
printed, done = stream(server, dict(HELLO, system=[{"text": "You help.", "cacheable": True}], thinkingBudget=1))
kinds = [line.get("event", line.get("end")) for line in printed]
check(kinds == ["usage", "textDelta", "usage", "textDelta", "usage", "toolUse", "messageStopped", "finished"],
      f"events in order: {kinds}")
check(printed[-2] == {"event": "messageStopped", "reason": "toolUse"}, "a call ends the turn with toolUse")
check(json.loads(printed[5]["inputJSON"]) == {"path": "."} and printed[5]["id"].startswith("gemini_call_"),
      "the call and its id")
check(printed[4] == {"event": "usage", "input": 10, "output": 9, "cacheRead": 0, "cacheCreation": 0,
                     "reasoning": 0}, "usage as the running total")
request = server.seen[0]
check(request["line"] == "POST /v1beta/models/gemini-2.5-flash:streamGenerateContent?alt=sse HTTP/1.1",
      f"the request line: {request['line']}")
check(request["headers"].get("x-goog-api-key") == KEY, "the key in its header field")
check(KEY not in request["line"], "no key in the address")
check(request["headers"].get("accept") == "text/event-stream", "Accept")
check(request["headers"].get("content-type") == "application/json", "Content-Type")
check(request["body"]["generationConfig"] == {"maxOutputTokens": 1024,
                                              "thinkingConfig": {"thinkingBudget": 1, "includeThoughts": False}},
      "the generation config")
check(request["body"]["systemInstruction"] == {"role": "user", "parts": [{"text": "You help."}]},
      "the system instruction")
check("tools" not in request["body"], "no tools, no tools key")

# A call's signature goes back beside it in the next request of the process.
server = Server()
server.replies = [sse(event(parts({"functionCall": {"name": "read_file", "args": {"path": "a"}},
                                   "thoughtSignature": "c2lnbmF0dXJlLW9uZQ=="}, finish="STOP"))),
                  sse(event(parts({"text": "Done."}, finish="STOP")))]
then = write("then.json", json.dumps({
    "tools": [{"name": "read_file", "description": "Reads a file.", "loading": "deferred",
               "inputSchema": {"type": "object", "additionalProperties": False,
                               "properties": {"path": {"type": ["string", "null"]}}}}],
    "messages": [
        HELLO["messages"][0],
        {"role": "assistant", "blocks": [
            {"type": "toolUse", "id": "{{toolUse0}}", "name": "read_file", "inputJSON": "{\"path\":\"a\"}"},
            {"type": "toolUse", "id": "gemini_call_from_an_earlier_run", "name": "ls", "inputJSON": "{}"}]},
        {"role": "user", "blocks": [
            {"type": "toolResult", "toolUseId": "{{toolUse0}}", "content": "text of a", "isError": False,
             "imagePaths": []},
            {"type": "toolResult", "toolUseId": "gemini_call_from_an_earlier_run", "content": "a",
             "isError": False, "imagePaths": []}]}],
    "maxTokens": 512}))
printed, done = stream(server, HELLO, "--then", then, model="gemini-3-pro-preview")
ends = [line["end"] for line in printed if "end" in line]
check(ends == ["finished", "finished"], f"both replies finished: {ends}")
check(len(server.seen) == 2, "two requests")
if len(server.seen) == 2:
    contents = server.seen[1]["body"]["contents"]
    calls = contents[1]["parts"]
    check(calls[0] == {"functionCall": {"name": "read_file", "args": {"path": "a"}},
                       "thoughtSignature": "c2lnbmF0dXJlLW9uZQ=="}, f"the signature beside its call: {calls[0]}")
    check(calls[1].get("thoughtSignature") == "skip_thought_signature_validator",
          "an unsigned call on gemini-3 says to skip the check")
    check(contents[2]["parts"][0] == {"functionResponse": {"name": "read_file",
                                                           "response": {"content": "text of a"}}},
          "the result under its call's name")
    check(server.seen[1]["body"]["tools"] == [{"functionDeclarations": [
        {"name": "read_file", "description": "Reads a file.",
         "parameters": {"type": "object", "properties": {"path": {"type": "string", "nullable": True}}}}]}],
        "the tool as a function declaration with its schema rewritten")

# A call split over two "data:" lines of one event is delivered once.
server = Server()
split = json.dumps(parts({"functionCall": {"name": "ls", "args": {}}}, finish="STOP"))
middle = split.index('"functionCall"')
server.replies = [sse(b"data: " + split[:middle].encode() + b"\r\n",
                      b"data: " + split[middle:].encode() + b"\r\n\r\n")]
printed, done = stream(server, HELLO)
check([line["event"] for line in printed if line.get("event") == "toolUse"] == ["toolUse"],
      f"one call from a split event: {printed}")

# An error object mid-stream ends it with the mapped error after the text before it.
server = Server()
server.replies = [sse(event(parts({"text": "Partial"})),
                      event({"error": {"code": 429, "message": "Resource has been exhausted.",
                                       "status": "RESOURCE_EXHAUSTED"}}),
                      event(parts({"text": "never"})))]
printed, done = stream(server, HELLO)
check([line.get("event") for line in printed[:-1]] == ["usage", "textDelta"], f"text before the error: {printed}")
check(printed[-1] == {"end": "error", "error": {"kind": "http", "status": 429,
                                                "message": "Resource has been exhausted."}}, "the mapped error")

# Dropping the stream closes the connection while the server still holds it.
server = Server()
server.replies = [sse(event(parts({"text": "one"})), None)]
started = time.monotonic()
printed, done = stream(server, HELLO, "--cancel-after", "1")
check(printed[-1] == {"end": "canceled"} and len(printed) == 2, f"canceled after one event: {printed}")
check(server.closed.wait(5), "the server saw the connection closed")

# The key is never logged, also when a retry is.
server = Server()
server.replies = [[b"HTTP/1.1 503 Busy\r\nRetry-After: 0\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"],
                  whole(404, {"error": {"code": 404, "message": "models/x is not found", "status": "NOT_FOUND"}})]
printed, done = stream(server, HELLO, log=True)
check(b"retrying" in done.stderr, "the retry was logged")
check(KEY.encode() not in done.stderr and KEY.encode() not in done.stdout, "the key appears in no output")
check(printed[-1]["error"]["status"] == 404, "the 404 after the retry")

# One-shot side calls.
server = Server()
server.replies = [whole(200, {"candidates": [{"content": {"parts": [{"text": "Folder listing"}]},
                                              "finishReason": "STOP"}]}),
                  whole(200, {"candidates": [{"finishReason": "MAX_TOKENS", "content": {"parts": []}}]})]
user = write("user.txt", "Name this chat.")
printed, done = run(server, "once", "gemini", "--system", "Be brief.", "--user-file", user, "--max-tokens", "1000",
                    model="gemini-2.5-pro-exp")
check(printed == [{"text": "Folder listing"}], f"the side call's text: {printed}")
check(server.seen[0]["line"] == "POST /v1beta/models/gemini-2.5-pro-exp:generateContent HTTP/1.1",
      "the one-shot request line")
check(server.seen[0]["body"]["generationConfig"] == {"maxOutputTokens": 4096, "thinkingConfig": {"thinkingBudget": 128}},
      "a 2.5 Pro side call gets room to think")
printed, done = run(server, "once", "gemini", "--system", "", "--user-file", user, "--max-tokens", "1000")
check(printed == [{"error": {"kind": "other", "message": "The model used its whole output budget before writing any "
                                                         "text (MAX_TOKENS)."}}], f"no text at MAX_TOKENS: {printed}")
check(server.seen[1]["body"]["systemInstruction"] == {"role": "user", "parts": [{"text": ""}]},
      "an empty system text is still sent")

# Misuse.
done = subprocess.run([TOOL, "stream", "gemini", "--model", "m"], capture_output=True, timeout=10)
check(done.returncode == 2, "a stream without its endpoint is a misuse")

for name in os.listdir(folder):
    os.remove(os.path.join(folder, name))
os.rmdir(folder)
if failures:
    sys.exit(1)
print("ok")
