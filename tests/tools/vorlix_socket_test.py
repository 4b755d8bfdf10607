#!/usr/bin/env python3
"""vorlix-socket across processes: listeners, stale files and clients are
separate programs, as the application and its command-line tools are, and
Python's socket module and an FNV-1a written here are the independent
readings of the results.

usage: vorlix_socket_test.py PATH-TO-vorlix-socket
"""

import os
import re
import signal
import socket
import stat
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*arguments, env=None):
    return subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=20, env=env)


def start_listener(path):
    process = subprocess.Popen([TOOL, "listen", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    first = process.stdout.readline()
    return process, first


def answer_of(path):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
        client.settimeout(5)
        client.connect(path)
        return client.makefile().readline()


def fnv1a32(text):
    value = 0x811C9DC5
    for byte in text.encode():
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return "%08x" % value


def path_of_length(folder, length):
    prefix = folder + "/"
    return prefix + "p" * (length - len(prefix))


def test_path_lengths(folder):
    fits = path_of_length(folder, 103)
    listener, first = start_listener(fits)
    try:
        check(first == "listening %d\n" % listener.pid, "a 103-byte path listens: %r" % first)
        check(run("probe", fits).stdout == "true\n", "a 103-byte path probes true")
    finally:
        listener.kill()
        listener.wait()
    too_long = path_of_length(folder, 104)
    too_long_text = "Socket path is too long for sockaddr_un.\n"
    cases = [
        (("listen", too_long), 1, "", too_long_text),
        (("connect", too_long), 1, "", too_long_text),
        (("probe", too_long), 0, "false\n", ""),
        (("peer-pid", too_long), 1, "", ""),
    ]
    for arguments, status, out, err in cases:
        result = run(*arguments)
        check((result.returncode, result.stdout, result.stderr) == (status, out, err),
              "%s on 104 bytes: %r" % (arguments[0], result))


def test_in_use_and_stale(folder):
    path = folder + "/server.sock"
    first, _ = start_listener(path)
    try:
        second = run("listen", path)
        check((second.returncode, second.stderr) == (1, "Another process is already serving %s.\n" % path),
              "a second listener is refused: %r" % second)
        check(answer_of(path) == "%d\n" % first.pid, "the first listener keeps answering")
        check(run("peer-pid", path).stdout == "%d\n" % first.pid, "peer-pid names the listener")
    finally:
        first.send_signal(signal.SIGKILL)
        first.wait()
    check(os.path.exists(path), "a killed listener leaves its socket file")
    check(run("probe", path).stdout == "false\n", "a stale file probes false")
    check(run("peer-pid", path).returncode == 1, "a stale file has no peer")
    replacement, first_line = start_listener(path)
    try:
        check(first_line == "listening %d\n" % replacement.pid, "the stale file is replaced")
        check(stat.S_IMODE(os.lstat(path).st_mode) == 0o600, "the new socket file is 0600")
        check(answer_of(path) == "%d\n" % replacement.pid, "the replacement answers")
    finally:
        replacement.kill()
        replacement.wait()


def test_time_outs(folder):
    path = folder + "/timeouts.sock"
    listener, _ = start_listener(path)
    try:
        # The kernel reads a time-out back rounded up to a scheduler tick
        # (at most 10 ms at 100 Hz).
        cases = [((), 0.0), (("--timeout", "0.25"), 0.25), (("--timeout", "2.5"), 2.5)]
        for options, expected in cases:
            result = run("connect", path, *options)
            fields = dict(field.split("=") for field in result.stdout.split())
            check(sorted(fields) == ["rcvtimeo", "sndtimeo"] and
                  all(re.fullmatch(r"\d+\.\d{6}", value) and expected <= float(value) < expected + 0.0101
                      for value in fields.values()),
                  "connect %s: %r" % (options, result))
    finally:
        listener.kill()
        listener.wait()


def test_fitting(folder):
    short = folder + "/mcp-server.sock"
    check(run("fit", short).stdout == short + "\n", "a short path is kept")
    long_path = folder + "/" + "d" * 120 + "/mcp-server.sock"
    env = dict(os.environ)
    env.pop("XDG_RUNTIME_DIR", None)
    first = run("fit", long_path, env=env).stdout.strip()
    check(run("fit", long_path, env=env).stdout.strip() == first, "a long path moves to the same name every time")
    check(os.path.basename(first) == fnv1a32(long_path) + "-mcp-server.sock",
          "the name is the path's FNV-1a: %r" % first)
    check(os.path.isdir(os.path.dirname(first)), "the short folder exists")


with tempfile.TemporaryDirectory(prefix="vs") as root:
    for test in (test_path_lengths, test_in_use_and_stale, test_time_outs, test_fitting):
        test(root)

sys.exit(1 if failures else 0)
