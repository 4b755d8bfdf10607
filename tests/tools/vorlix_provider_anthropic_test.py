#!/usr/bin/env python3
"""vorlix-provider stream and once with the Anthropic client, against a
server on 127.0.0.1 written here from the Messages interface's public wire
format: server-sent events over plain sockets, so that each case controls
its writes (split characters, CRLF, pings, a cut connection).

usage: vorlix_provider_anthropic_test.py PATH-TO-vorlix-provider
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
KEY = "sk-ant-test-8c1f0d"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def sse(event_type, payload, crlf=False):
    end = "\r\n" if crlf else "\n"
    data = json.dumps(payload, separators=(",", ":"), ensure_ascii=False)
    return (f"event: {event_type}{end}data: {data}{end}{end}").encode()


def event(payload, crlf=False):
    return sse(payload["type"], payload, crlf)


def text_delta(text):
    return {"type": "content_block_delta", "index": 0, "delta": {"type": "text_delta", "text": text}}


def chunk(data):
    return b"%x\r\n%s\r\n" % (len(data), data)


STREAM_HEAD = b"HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n"
MESSAGE_START = {"type": "message_start", "message": {"id": "msg_1", "usage": {"input_tokens": 21, "output_tokens": 1,
                                                                              "cache_read_input_tokens": 7}}}
TEXT_START = {"type": "content_block_start", "index": 0, "content_block": {"type": "text", "text": ""}}


class Server:
    """Each accepted connection: read the request, then the script of its path."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self.requests = []
        self.closed_while_sending = threading.Event()
        self.scripts = {}
        threading.Thread(target=self.serve, daemon=True).start()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def serve(self):
        while True:
            connection, _ = self.listener.accept()
            threading.Thread(target=self.answer, args=(connection,), daemon=True).start()

    def answer(self, connection):
        with connection:
            head, body = self.read_request(connection)
            lines = head.decode().split("\r\n")
            method, path, _ = lines[0].split(" ")
            headers = {}
            for line in lines[1:]:
                name, _, value = line.partition(":")
                headers[name.strip().lower()] = value.strip()
            self.requests.append({"path": path, "headers": headers, "body": json.loads(body) if body else None})
            try:
                self.scripts[path](connection, len([r for r in self.requests if r["path"] == path]))
            except (BrokenPipeError, ConnectionResetError):
                pass

    @staticmethod
    def read_request(connection):
        data = b""
        while b"\r\n\r\n" not in data:
            data += connection.recv(65536)
        head, _, body = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n"):
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        while len(body) < length:
            body += connection.recv(65536)
        return head, body

    def seen(self, path):
        return [r for r in self.requests if r["path"] == path]


server = Server()
folder = tempfile.mkdtemp(prefix="vorlix-anthropic-test-")


def write_json(name, value):
    path = os.path.join(folder, name)
    with open(path, "w") as file:
        json.dump(value, file)
    return path


def run(*arguments, env_extra=None, timeout=60):
    env = dict(os.environ, ANTHROPIC_TEST_KEY=KEY)
    env.update(env_extra or {})
    done = subprocess.run([TOOL, *arguments], capture_output=True, timeout=timeout, env=env)
    lines = [json.loads(line) for line in done.stdout.decode().splitlines()]
    return done, lines


def stream(path, request, model="claude-sonnet-4-5", *extra, **kwargs):
    return run("stream", "anthropic", "--endpoint", server.url(path), "--model", model, "--request",
               write_json(path.strip("/").replace("/", "_") + ".json", request), "--key-env", "ANTHROPIC_TEST_KEY",
               *extra, **kwargs)


HELLO = {"system": [{"text": "Be brief.", "cacheable": True}],
         "messages": [{"role": "user", "blocks": [{"type": "text", "text": "hello"}]}], "maxTokens": 1000}


# A reply as the interface streams it: event lines, pings, CRLF line ends and
# a two-byte character split between two writes.
def reply_script(connection, _):
    connection.sendall(STREAM_HEAD)
    connection.sendall(chunk(event(MESSAGE_START, crlf=True)))
    connection.sendall(chunk(event(TEXT_START, crlf=True) + event({"type": "ping"}, crlf=True)))
    delta = event(text_delta("Grüße"), crlf=True)
    cut = delta.index("ü".encode()) + 1
    connection.sendall(chunk(delta[:cut]))
    time.sleep(0.05)
    connection.sendall(chunk(delta[cut:]))
    tool_start = {"type": "content_block_start", "index": 1,
                  "content_block": {"type": "tool_use", "id": "toolu_a:1", "name": "read_file", "input": {}}}
    connection.sendall(chunk(event(tool_start) + event({"type": "content_block_stop", "index": 0})))
    for fragment in ['{"path":', '"a.txt"}']:
        connection.sendall(chunk(event({"type": "content_block_delta", "index": 1,
                                        "delta": {"type": "input_json_delta", "partial_json": fragment}})))
    connection.sendall(chunk(event({"type": "ping"}) + event({"type": "content_block_stop", "index": 1})))
    connection.sendall(chunk(event({"type": "message_delta", "delta": {"stop_reason": "tool_use"},
                                    "usage": {"output_tokens": 30}})))
    connection.sendall(chunk(event({"type": "message_stop"})) + b"0\r\n\r\n")


server.scripts["/reply/v1/messages"] = reply_script
done, lines = stream("/reply/v1/messages", HELLO)
usage = {"cacheCreation": 0, "reasoning": 0}
check(lines == [
    dict(usage, event="usage", input=21, output=1, cacheRead=7),
    {"event": "textBlockStarted"},
    {"event": "textDelta", "text": "Grüße"},
    {"event": "toolUse", "id": "toolu_a:1", "name": "read_file", "inputJSON": '{"path":"a.txt"}'},
    {"event": "messageStopped", "reason": "toolUse"},
    dict(usage, event="usage", input=0, output=30, cacheRead=0),
    {"end": "finished"},
], f"a streamed reply's events in order: {lines} {done.stderr!r}")
sent = server.seen("/reply/v1/messages")
check(len(sent) == 1, "one request")
headers = sent[0]["headers"]
check(headers.get("x-api-key") == KEY, f"the key from the environment: {headers}")
check(headers.get("anthropic-version") == "2023-06-01", "the interface's version")
check(headers.get("accept") == "text/event-stream", "a stream asked for")
check(headers.get("content-type") == "application/json", "a JSON body")
check("anthropic-beta" not in headers, "no beta without thinking")
check("authorization" not in headers and "x-vorlix-client" not in headers, "nothing else about the caller")
body = sent[0]["body"]
check(body["stream"] is True and body["model"] == "claude-sonnet-4-5" and body["max_tokens"] == 1000,
      f"the body's head: {body}")
check(body["system"] == [{"type": "text", "text": "Be brief.", "cache_control": {"type": "ephemeral"}}],
      "the cacheable system block")


# The second request of --then answers the first one's tool call, whose id it
# sends in the interface's character set.
def after_tool_script(connection, _):
    connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n")
    connection.sendall(event(TEXT_START) + event(text_delta("Done.")) +
                       event({"type": "message_delta", "delta": {"stop_reason": "end_turn"}}))


server.scripts["/then/v1/messages"] = lambda connection, count: (reply_script if count == 1 else after_tool_script)(
    connection, count)
second = {"messages": [
    {"role": "user", "blocks": [{"type": "text", "text": "read it"}]},
    {"role": "assistant", "blocks": [{"type": "toolUse", "id": "{{toolUse0}}", "name": "read_file",
                                      "inputJSON": '{"path":"a.txt"}'}]},
    {"role": "user", "blocks": [{"type": "toolResult", "toolUseId": "{{toolUse0}}", "content": "contents",
                                 "isError": False, "imagePaths": []}]}],
    "maxTokens": 500, "thinkingBudget": 4000}
done, lines = stream("/then/v1/messages", HELLO, "claude-opus-5", "--then", write_json("then.json", second))
check(lines[-4:] == [{"event": "textBlockStarted"}, {"event": "textDelta", "text": "Done."},
                     {"event": "messageStopped", "reason": "endTurn"}, {"end": "finished"}],
      f"the second request's events and end: {lines}")
check([line for line in lines if "end" in line] == [{"end": "finished"}] * 2, "two end lines")
then_sent = server.seen("/then/v1/messages")[1:]
check(len(then_sent) == 1, "the second request followed the first")
if then_sent:
    messages = then_sent[0]["body"]["messages"]
    check(messages[1]["content"][0]["id"] == "toolu_a_1" and messages[2]["content"][0]["tool_use_id"] == "toolu_a_1",
          f"the first call's id, sanitised on both sides: {messages}")
    check(then_sent[0]["headers"].get("anthropic-beta") == "thinking-binding-controls-2026-08-01",
          "adaptive thinking asks for its beta")
    check(then_sent[0]["body"]["output_config"] == {"effort": "medium"}, "the budget's effort")


# A rate limit long enough to be told: the notice, then the retried reply;
# the retries are logged, the key never.
def limited_script(connection, count):
    if count == 1:
        connection.sendall(b"HTTP/1.1 429 Too Many Requests\r\nRetry-After: 2\r\nConnection: close\r\n"
                           b"Content-Length: 0\r\n\r\n")
    else:
        after_tool_script(connection, count)


server.scripts["/limited/v1/messages"] = limited_script
done, lines = stream("/limited/v1/messages", HELLO, env_extra={"VORLIX_LOG": "stderr"})
check(lines[0] == {"retryNotice": "Anthropic: rate limited (HTTP 429). Retry 1 of 3 after 2s."} and
      lines[-1] == {"end": "finished"}, f"the retry's notice, then the reply: {lines}")
check(b"retrying" in done.stderr and KEY.encode() not in done.stdout + done.stderr,
      f"the retry logged without the key: {done.stderr!r}")


# A whole message object instead of a stream reads as the same events.
WHOLE = '{"type":"message","content":[{"type":"text","text":"Hi"}],"stop_reason":"end_turn"}'
server.scripts["/whole/v1/messages"] = lambda connection, _: connection.sendall(
    ("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
     f"Content-Length: {len(WHOLE)}\r\n\r\n{WHOLE}").encode())
done, lines = stream("/whole/v1/messages", HELLO)
check(lines == [{"event": "textBlockStarted"}, {"event": "textDelta", "text": "Hi"},
                {"event": "messageStopped", "reason": "endTurn"}, {"end": "finished"}], f"a whole message: {lines}")


# A refusal: its notice, then the stop with the provider's own word.
server.scripts["/refusal/v1/messages"] = lambda connection, _: connection.sendall(
    b"HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n" +
    event({"type": "message_delta", "delta": {"stop_reason": "refusal", "stop_details": {"category": "cyber"}}}))
done, lines = stream("/refusal/v1/messages", HELLO)
check(lines == [{"event": "notice", "text": "The model declined to continue this reply (cyber). Rephrase the request, "
                                            "or switch to another model."},
                {"event": "messageStopped", "reason": {"other": "refusal"}}, {"end": "finished"}],
      f"a refusal: {lines}")


# A refused key: the status and the interface's JSON error body.
ERROR_BODY = '{"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}}'


def unauthorised_script(connection, _):
    connection.sendall(("HTTP/1.1 401 Unauthorized\r\nContent-Type: application/json\r\nConnection: close\r\n"
                        f"Content-Length: {len(ERROR_BODY)}\r\n\r\n{ERROR_BODY}").encode())


server.scripts["/refused/v1/messages"] = unauthorised_script
done, lines = stream("/refused/v1/messages", HELLO)
check(lines == [{"end": "error", "error": {"kind": "http", "status": 401, "message": ERROR_BODY}}],
      f"a 401 ends with its body: {lines}")


# The connection cut after two deltas: both arrive, then a transport error,
# and nothing is retried once the reply has begun.
def cut_script(connection, _):
    connection.sendall(STREAM_HEAD)
    connection.sendall(chunk(event(TEXT_START) + event(text_delta("one ")) + event(text_delta("two"))))
    time.sleep(0.1)
    connection.shutdown(socket.SHUT_RDWR)


server.scripts["/cut/v1/messages"] = cut_script
done, lines = stream("/cut/v1/messages", HELLO)
check(lines[:3] == [{"event": "textBlockStarted"}, {"event": "textDelta", "text": "one "},
                    {"event": "textDelta", "text": "two"}], f"the deltas before the cut: {lines}")
check(len(lines) == 4 and lines[3].get("end") == "error" and lines[3]["error"]["kind"] == "transport",
      f"then a transport error: {lines}")
check(len(server.seen("/cut/v1/messages")) == 1, "the server saw one request")


# A consumer that stops after one event closes the connection while the
# server is still sending pings.
def pings_script(connection, _):
    connection.sendall(STREAM_HEAD + chunk(event(MESSAGE_START)))
    try:
        for _ in range(100):
            time.sleep(0.05)
            connection.sendall(chunk(event({"type": "ping"})))
    except (BrokenPipeError, ConnectionResetError):
        server.closed_while_sending.set()


server.scripts["/pings/v1/messages"] = pings_script
started = time.monotonic()
done, lines = stream("/pings/v1/messages", HELLO, "claude-sonnet-4-5", "--cancel-after", "1")
check(lines[0].get("event") == "usage" and lines[1:] == [{"end": "canceled"}], f"one event, then canceled: {lines}")
check(server.closed_while_sending.wait(1), "the server's pings met a closed connection")
check(time.monotonic() - started < 4.5, "the pings ran for five seconds; the drop came well before")


# Hosted credits: the device token as bearer key, posted under the service
# address, with the client's identity.
server.scripts["/api/v1/inference/anthropic/messages"] = after_tool_script
done, lines = run("stream", "anthropic-managed", "--endpoint", "http://127.0.0.1:9/unused", "--model",
                  "claude-haiku-4-5", "--request", write_json("managed.json", HELLO), "--key-env",
                  "ANTHROPIC_TEST_KEY", "--service-base", server.url("/"))
check(lines[-1] == {"end": "finished"}, f"the managed stream finished: {lines} {done.stderr!r}")
managed = server.seen("/api/v1/inference/anthropic/messages")
check(len(managed) == 1, "the hosted-credit endpoint")
if managed:
    check(managed[0]["headers"].get("authorization") == "Bearer " + KEY, "the device token as bearer key")
    check("x-api-key" not in managed[0]["headers"], "no user key header")
    check(managed[0]["headers"].get("x-vorlix-client", "").startswith("linux/"), "the client's identity")


# Side calls.
def once_script(status, reply, extra=""):
    def script(connection, _):
        connection.sendall((f"HTTP/1.1 {status} Status\r\nContent-Type: application/json\r\nConnection: close\r\n"
                            f"{extra}Content-Length: {len(reply.encode())}\r\n\r\n{reply}").encode())
    return script


def once(path, model="claude-opus-5", **kwargs):
    user = os.path.join(folder, "user.txt")
    with open(user, "w") as file:
        file.write("Name this chat.")
    return run("once", "anthropic", "--endpoint", server.url(path), "--model", model, "--system", "Be brief.",
               "--user-file", user, "--max-tokens", "200", "--key-env", "ANTHROPIC_TEST_KEY", **kwargs)


server.scripts["/once/v1/messages"] = once_script(
    200, '{"content":[{"type":"text","text":"A"},{"type":"text","text":"B"}],"stop_reason":"end_turn"}')
done, lines = once("/once/v1/messages")
check(lines == [{"text": "A\nB"}], f"the reply's text parts joined: {lines}")
body = server.seen("/once/v1/messages")[0]["body"]
check(body == {"model": "claude-opus-5", "max_tokens": 4096, "system": "Be brief.",
               "messages": [{"role": "user", "content": [{"type": "text", "text": "Name this chat."}]}],
               "output_config": {"effort": "low"}}, f"the side call's body: {body}")

server.scripts["/busy/v1/messages"] = once_script(529, "overloaded", "Retry-After: 0\r\n")
done, lines = once("/busy/v1/messages", env_extra={"VORLIX_LOG": "stderr"})
check(lines == [{"error": {"kind": "http", "status": 529, "message": "overloaded"}}], f"529 overloaded: {lines}")
check(len(server.seen("/busy/v1/messages")) == 4, "retried up to four attempts")
check(b"retrying" in done.stderr, f"the retries were logged: {done.stderr!r}")
check(KEY.encode() not in done.stdout + done.stderr, "the key is never printed or logged")

done, lines = run("stream", "nosuch", "--endpoint", server.url("/x"), "--model", "m", "--request",
                  write_json("hello.json", HELLO))
check(done.returncode == 2, "an unknown provider is a misuse")

for name in os.listdir(folder):
    os.remove(os.path.join(folder, name))
os.rmdir(folder)
if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("ok")
