#!/usr/bin/env python3
"""The roles of the built vorlix, chosen by its name, its arguments and its
environment, and its single-instance check against listeners that are
separate python3 processes.

usage: vorlix_roles_test.py PATH-TO-vorlix BUNDLE-ID
"""

import json
import os
import signal
import subprocess
import sys
import tempfile

VORLIX = sys.argv[1]
BUNDLE_ID = sys.argv[2]
SUFFIX = "" if BUNDLE_ID == "com.densworthy.vorlix" else "-" + BUNDLE_ID.rsplit(".", 1)[-1]
failures = []

FIVE_LINES = (
    "VORLIX failed to initialize! If you're executing VORLIX from the command line\n"
    "then this is usually because an invalid action or multiple actions were specified.\n"
    "Actions start with the `+` character.\n"
    "\n"
    "View all available actions by running `nimbrel +help`.\n"
)
PANE_TOOL = "vorlix: the pane command-line tool is not available in this build\n"
CODING_AGENT = "vorlix-code: the coding agent is not available in this build\n"
WATCHDOG = "vorlix: the fail-safe watchdog cannot lock the screen in this build\n"
NO_DISPLAY = "vorlix: no display: DISPLAY and WAYLAND_DISPLAY are unset\n"

# The listener: takes the instance lock, writing its process id there, and,
# when given, binds the hand-over socket, whose first request line it writes
# to a file before answering it.
LISTENER = r"""
import fcntl, os, socket, sys
lock_path, handover_path, received_path = sys.argv[1:4]
lock = open(lock_path, "w")
fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
lock.write(f"{os.getpid()}\n")
lock.flush()
handover = None
if handover_path:
    handover = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    handover.bind(handover_path)
    handover.listen(4)
print(os.getpid(), flush=True)
if handover is None:
    sys.stdin.read()
    sys.exit(0)
handover.settimeout(20)
try:
    client, _ = handover.accept()
except socket.timeout:
    sys.exit(0)
line = client.makefile("rb").readline()
if not line:
    sys.exit(0)
with open(received_path, "wb") as out:
    out.write(line)
client.sendall(b'{"ok":true}\n')
client.close()
sys.stdin.read()
"""


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


class Home:
    """A home of its own, with no display and no agent variables."""

    def __init__(self):
        # Removed when the test's process ends.
        self.removed_at_exit = tempfile.TemporaryDirectory(prefix="vorlix-roles-")
        self.folder = self.removed_at_exit.name
        self.data = os.path.join(self.folder, "data")
        os.makedirs(os.path.join(self.data, "vorlix"))
        self.lock = os.path.join(self.data, "vorlix", "instance" + SUFFIX + ".lock")
        self.handover = os.path.join(self.data, "vorlix", "instance" + SUFFIX + ".sock")
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.folder,
            "XDG_DATA_HOME": self.data,
            "XDG_CACHE_HOME": os.path.join(self.folder, "cache"),
            "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
            "XDG_RUNTIME_DIR": self.folder,
        }

    def run(self, *arguments, program=VORLIX, extra=None, stdin="", env=None):
        environment = dict(self.env, **(extra or {})) if env is None else env
        return subprocess.run([program, *arguments], input=stdin, capture_output=True, text=True, timeout=30,
                              env=environment)


def start_listener(lock, handover="", received=""):
    process = subprocess.Popen(["/usr/bin/python3", "-c", LISTENER, lock, handover, received],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return process, int(process.stdout.readline())


def stop(process):
    process.stdin.close()
    process.wait(timeout=10)


home = Home()
code = os.path.join(os.path.dirname(VORLIX), "vorlix-code")

# The watchdog comes first, whatever the name. Its screen-lock commands are
# stand-ins that fail, so that no test ever locks the machine's session.
failing_locks_folder = tempfile.TemporaryDirectory()
failing_locks = failing_locks_folder.name
for command in ["loginctl", "xdg-screensaver"]:
    stand_in = os.path.join(failing_locks, command)
    with open(stand_in, "w") as script:
        script.write("#!/bin/sh\nexit 1\n")
    os.chmod(stand_in, 0o755)
for program, text, status, stderr in [
    (VORLIX, "x\ndisarmed\n", 1, WATCHDOG),
    (VORLIX, "disarmed\n", 0, ""),
    (VORLIX, "  disarmed", 0, ""),
    (code, "armed", 1, WATCHDOG),
    (code, "disarmed", 0, ""),
]:
    result = home.run("--lock-failsafe-watchdog", program=program, stdin=text, extra={"PATH": failing_locks})
    check((result.returncode, result.stderr) == (status, stderr),
          f"{os.path.basename(program)} watchdog {text!r}: {result.returncode} {result.stderr!r}")

# The coding agent starts after the core, which logs to standard error only
# when NIMBREL_LOG said so before the start.
for extra, start_logged in [({}, False), ({"NIMBREL_LOG": "stderr"}, True)]:
    result = home.run("+version", program=code, extra=extra)
    check(result.returncode == 1 and result.stderr.endswith(CODING_AGENT) and result.stdout == "",
          f"vorlix-code +version {extra}: {result.returncode} {result.stdout!r} {result.stderr!r}")
    check(("nimbrel version=" in result.stderr) == start_logged, f"vorlix-code core log {extra}: {result.stderr!r}")

result = home.run("+version")
check(result.returncode == 0 and "version" in result.stdout.lower(), f"+version: {result.returncode} {result.stdout!r}")

# A failed start, said unless the desktop started the application.
for source, shown in [(None, True), ("cli", True), ("tool-run", True), ("app", False), ("bogus", False)]:
    result = home.run("+nosuchaction", extra={} if source is None else {"VORLIX_MAC_LAUNCH_SOURCE": source})
    check(result.returncode == 1 and (FIVE_LINES in result.stderr) == shown and
          ("VORLIX failed to initialize" in result.stderr) == shown,
          f"+nosuchaction with {source}: {result.returncode} {result.stderr!r}")

for arguments, extra, env in [
    (["status"], {}, None),
    (["--help"], {}, None),
    (["--version"], {"VORLIX_MAC_LAUNCH_SOURCE": "app"}, None),
    (["--x"], {}, {}),
]:
    result = home.run(*arguments, extra=extra, env=env)
    check((result.returncode, result.stderr) == (1, PANE_TOOL), f"pane tool {arguments}: {result.returncode} {result.stderr!r}")

# The pane tool never loads the toolkit.
result = home.run("status", extra={"LD_DEBUG": "libs"})
check("libQt6" not in result.stderr and "libnimbrel" in result.stderr, "the pane tool loads Qt or its log is empty")

# One instance: the holder of the instance lock is another instance, named
# once it never takes the hand-over.
listener, pid = start_listener(home.lock)
result = home.run()
check((result.returncode, result.stderr) == (0, f"VORLIX is already running (pid {pid}).\n"),
      f"beside a lock holder: {result.returncode} {result.stderr!r}")
result = home.run(extra={"XCTestConfigurationFilePath": ""})
check((result.returncode, result.stderr) == (1, NO_DISPLAY), f"test host: {result.returncode} {result.stderr!r}")
listener.kill()
listener.wait()
check(os.path.exists(home.lock), "the killed holder's lock file is gone")
result = home.run()
check((result.returncode, result.stderr) == (1, NO_DISPLAY), f"the lock left free: {result.returncode} {result.stderr!r}")
os.unlink(home.lock)

# The running instance is handed the launch on its own socket.
received = os.path.join(home.folder, "received")
listener, pid = start_listener(home.lock, home.handover, received)
result = home.run("--open", "/tmp/a", extra={"VORLIX_MAC_LAUNCH_SOURCE": "app", "XDG_ACTIVATION_TOKEN": "tok-1"})
check((result.returncode, result.stderr) == (0, f"VORLIX is already running (pid {pid}).\n"),
      f"handed over: {result.returncode} {result.stderr!r}")
stop(listener)
with open(received, "rb") as sent:
    line = sent.read()
check(line.endswith(b"\n") and line.count(b"\n") == 1, f"the request is one line: {line!r}")
request = json.loads(line)
check(request == {"activate": {"xdgActivationToken": "tok-1", "desktopStartupId": None},
                  "workingDirectory": os.getcwd(), "open": ["/tmp/a"], "action": None}, f"request {request}")
for path in (home.lock, home.handover, received):
    os.unlink(path)

# A hand-over socket of another process hears nothing.
lock_listener, pid = start_listener(home.lock)
other, other_pid = start_listener(os.path.join(home.folder, "unused.sock"), home.handover, received)
result = home.run(extra={"XDG_ACTIVATION_TOKEN": "tok-2"})
check(result.returncode == 0 and result.stderr.endswith(f"VORLIX is already running (pid {pid}).\n") and
      result.stderr.startswith("VORLIX could not hand over to the running instance: ") and str(other_pid) in result.stderr,
      f"another hand-over process: {result.returncode} {result.stderr!r}")
stop(lock_listener)
other.send_signal(signal.SIGTERM)
other.wait(timeout=10)
check(not os.path.exists(received), "the other process received a request")

if failures:
    print(len(failures), "failed")
    sys.exit(1)
print("ok")
