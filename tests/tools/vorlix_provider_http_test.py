#!/usr/bin/env python3
"""vorlix-provider http: the retrying request against a Python HTTP server
on 127.0.0.1, every printed line read back with Python's json module.

usage: vorlix_provider_http_test.py PATH-TO-vorlix-provider
"""

import http.server
import json
import socket
import subprocess
import sys
import threading

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # path -> list of (status, headers, body), one per request, the last repeated
    script = {}
    seen = []

    def answer(self):
        length = int(self.headers.get("Content-Length", 0))
        body_in = self.rfile.read(length) if length else b""
        self.seen.append((self.path, dict(self.headers), body_in))
        replies = self.script[self.path.split("?")[0]]
        count = sum(1 for path, _, _ in self.seen if path == self.path)
        status, headers, body = replies[min(count, len(replies)) - 1]
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    do_GET = answer
    do_POST = answer

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
PORT = server.server_address[1]
threading.Thread(target=server.serve_forever, daemon=True).start()


def run(*arguments):
    done = subprocess.run([TOOL, "http", *arguments], capture_output=True, timeout=60)
    return [json.loads(line) for line in done.stdout.decode().splitlines()]


def url(path, host="127.0.0.1"):
    return f"http://{host}:{PORT}{path}"


Handler.script = {
    "/ok": [(200, {"Content-Type": "application/json"}, b'{"a":1}')],
    "/retried": [(503, {}, b"busy"), (200, {}, b"done")],
    "/missing": [(404, {}, b"no such model")],
    "/request-id": [(400, {"x-vorlix-request-id": "abc-1"}, b"bad")],
    "/echo": [(200, {}, b"seen")],
}

check(run(url("/ok")) == [{"status": 200, "body": '{"a":1}'}], "a 200 and its body")
check(run(url("/retried"), "--label", "Anthropic") == [{"status": 200, "body": "done"}],
      "a 503 is retried and the 200 returned")
check(run(url("/missing")) == [{"error": {"kind": "http", "status": 404, "message": "no such model"}}],
      "a 404 is the http error with its body, asked once")
check(sum(1 for path, _, _ in Handler.seen if path == "/missing") == 1, "a 404 is not retried")
request_id = run(url("/request-id"))
check(request_id[0]["error"]["message"].endswith("\n[vorlix request id: abc-1]"), "the request id is appended")

body_file = "/proc/self/fd/0"
posted = subprocess.run([TOOL, "http", url("/echo"), "--method", "POST", "--header", "Content-Type: text/plain",
                         "--header", "X-Check: yes", "--body-file", body_file],
                        input=b"hello", capture_output=True, timeout=60)
check(json.loads(posted.stdout.decode().splitlines()[0]) == {"status": 200, "body": "seen"}, "a POST is answered")
path, headers, body = Handler.seen[-1]
check(body == b"hello" and headers.get("X-Check") == "yes", "the POST carries its body and headers")

# The client identity goes to the service's host only.
Handler.seen.clear()
service = url("", "localhost")
run(url("/echo", "localhost"), "--service-base", service)
run(url("/echo"), "--service-base", service)
check("X-VORLIX-Client" in Handler.seen[0][1], "the service's host gets the identity")
check("X-VORLIX-Client" not in Handler.seen[1][1], "another host does not")

closed = socket.socket()
closed.bind(("127.0.0.1", 0))
closed_port = closed.getsockname()[1]
closed.close()
refused = run(f"http://127.0.0.1:{closed_port}/", "--attempts", "1")
check(refused == [{"error": {"kind": "transport", "code": -1004, "message": refused[0]["error"]["message"]}}],
      "a closed port is the transport error -1004")

server.shutdown()
if failures:
    sys.exit(1)
print("ok")
