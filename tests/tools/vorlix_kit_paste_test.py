#!/usr/bin/env python3
"""vorlix-kit's clipboard commands on a real X server, with xclip as the
other program that copies, pastes and lists what a copy offers.

usage: xvfb-run -a vorlix_kit_paste_test.py PATH-TO-vorlix-kit
"""

import os
import subprocess
import sys
import time

TOOL = sys.argv[1]
ENV = {**os.environ, "QT_QPA_PLATFORM": "xcb"}
ENV.pop("WAYLAND_DISPLAY", None)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def kit(*arguments):
    return subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=30, env=ENV)


def xclip_out(selection, target=None):
    command = ["xclip", "-selection", selection, "-o"] + (["-t", target] if target else [])
    result = subprocess.run(command, capture_output=True, timeout=10)
    return result.stdout if result.returncode == 0 else None


def targets(selection):
    listed = xclip_out(selection, "TARGETS")
    return listed.decode().split() if listed is not None else []


def wait_until(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def xclip_in(selection, target, data):
    """Copies as xclip does, and waits until the copy is served."""
    # xclip leaves a child serving the copy: its output goes nowhere, so that
    # nothing waits for it.
    subprocess.run(["xclip", "-selection", selection, "-t", target, "-i"], input=data, timeout=10,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    check(wait_until(lambda: xclip_out(selection, target) == data), f"xclip serves {data!r} as {target}")


def paste(kind):
    result = kit("paste-text", "--kind", str(kind))
    return result.stdout if result.returncode == 0 else None


def start_concealed(text, seconds):
    process = subprocess.Popen([TOOL, "copy-concealed", text, str(seconds)], stdout=subprocess.PIPE, text=True,
                               env=ENV)
    check(process.stdout.readline() == "copied\n", "copy-concealed says it copied")
    return process, time.monotonic()


def ended(process, seconds):
    try:
        return process.wait(timeout=seconds) == 0
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return False


# A file and a web page, as a file manager puts them on the clipboard.
xclip_in("clipboard", "text/uri-list", b"file:///tmp/My%20File%20(1).txt\r\nhttps://example.com/a\r\n")
check(paste(0) == "/tmp/My\\ File\\ \\(1\\).txt https://example.com/a\n", f"the pasted URLs: {paste(0)!r}")

# Kind 1 is PRIMARY, apart from the clipboard.
xclip_in("primary", "UTF8_STRING", "selected with the mouse \u00e9".encode())
xclip_in("clipboard", "UTF8_STRING", b"copied with the keys")
check(paste(1) == "selected with the mouse \u00e9\n", f"kind 1 reads PRIMARY: {paste(1)!r}")
check(paste(0) == "copied with the keys\n", f"kind 0 reads CLIPBOARD: {paste(0)!r}")
result = kit("paste-text", "--kind", "2")
check(result.returncode == 1 and result.stdout == "", "kind 2 has no pasteboard")
check(kit("paste-text").returncode == 2, "paste-text without a kind is a bad command line")

# A concealed copy: offered with its marker, and gone once its two seconds
# are up, not before.
process, copied_at = start_concealed("hunter2", 2)
check("x-kde-passwordManagerHint" in targets("clipboard"), f"the copy's TARGETS: {targets('clipboard')}")
check(xclip_out("clipboard", "x-kde-passwordManagerHint") == b"secret", "the marker's value is secret")
check(xclip_out("clipboard") == b"hunter2", "the copy pastes as its text")
check(wait_until(lambda: xclip_out("clipboard") is None), "the concealed copy is cleared")
gone_after = time.monotonic() - copied_at
check(1.9 <= gone_after <= 5, f"the concealed copy is gone after {gone_after:.2f}s, not about 2s")
check(ended(process, 8), "copy-concealed ends once its copy is cleared")

# A newer copy made meanwhile by another program is left in place.
process, _ = start_concealed("hunter2", 2)
xclip_in("clipboard", "UTF8_STRING", b"copied later")
check(ended(process, 10), "copy-concealed ends once its copy is taken and its clear has run")
check(xclip_out("clipboard") == b"copied later", f"the newer copy stays: {xclip_out('clipboard')!r}")

sys.exit(1 if failures else 0)
