#!/usr/bin/env python3
"""vorlix-agent-safety's sandbox requests on real folders and links: escapes
through "..", absolute paths, relative and chained links, link loops and
the home folder's dot entries, each refusal checked for its message and its
recorded violation; roots edited and kept across processes; and safe writes
raced by a thread that keeps swapping the target's folder for a link to
another folder, which must never receive a byte.

usage: vorlix_agent_safety_sandbox_test.py PATH-TO-vorlix-agent-safety
"""

import ctypes
import json
import os
import subprocess
import sys
import tempfile
import threading

failures = []
MESSAGE_TAIL = (" is outside the allowed roots. Ask the user to add it via the Agent gear menu \u2192 "
                "Allowed folders\u2026, or work within the project root.")


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


class Driver:
    def __init__(self, tool, root):
        self.tool = tool
        self.home = os.path.join(root, "home")
        os.makedirs(self.home)
        self.env = {"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(root, "config"),
                    "XDG_DATA_HOME": os.path.join(root, "data"), "PATH": "/usr/bin:/bin"}

    def run(self, requests):
        lines = "".join((r if isinstance(r, str) else json.dumps(r)) + "\n" for r in requests)
        done = subprocess.run([self.tool], input=lines, capture_output=True, text=True, timeout=120, env=self.env)
        check(f"exit after {requests[:1]}", done.returncode, 0)
        answers = [json.loads(line) for line in done.stdout.splitlines()]
        check(f"answer count of {requests[:1]}", len(answers), len(requests))
        return answers


def sandbox_check(cwd, path, write=False, tool="read_file", bound=None):
    request = {"op": "sandboxCheck", "cwd": cwd, "path": path, "tool": tool, "write": write}
    if bound is not None:
        request["boundProjectRoot"] = bound
    return request


def blocked(path):
    return {"resolved": None, "writeURL": None, "message": "Sandbox blocked: " + path + MESSAGE_TAIL}


def escapes(driver, root):
    p = os.path.join(root, "p")
    os.makedirs(os.path.join(p, "sub"))
    os.makedirs(os.path.join(root, "q"))
    with open(os.path.join(p, "sub", "file"), "w") as f:
        f.write("inside\n")
    os.symlink("..", os.path.join(p, "up"))
    os.symlink("b", os.path.join(p, "a"))
    os.symlink("c", os.path.join(p, "b"))
    os.symlink("/etc", os.path.join(p, "c"))
    os.symlink("loop2", os.path.join(p, "loop1"))
    os.symlink("loop1", os.path.join(p, "loop2"))
    os.symlink("sub", os.path.join(p, "rel"))
    os.symlink("sub/file", os.path.join(p, "alias"))
    os.symlink(os.path.join(root, "q"), os.path.join(p, "to-q"))
    cases = [
        # (argument, write, expected answer, the path a violation records or None)
        ("/etc/passwd", False, blocked("/etc/passwd"), "/etc/passwd"),
        ("../q/x", True, blocked(os.path.join(os.getcwd(), "../q/x").replace("/./", "/")), "skip"),
        ("sub/../../p/x", False, {"resolved": p + "/x", "writeURL": None, "message": None}, None),
        ("up/q/x", False, blocked(os.path.normpath(os.path.join(os.getcwd(), "up/q/x"))), "skip"),
        ("a/hosts", False, blocked(os.path.normpath(os.path.join(os.getcwd(), "a/hosts"))), "skip"),
        ("c/new.txt", True, blocked(os.path.normpath(os.path.join(os.getcwd(), "c/new.txt"))), "skip"),
        ("loop1/x", False, blocked(os.path.normpath(os.path.join(os.getcwd(), "loop1/x"))), "skip"),
        ("to-q", False, blocked(os.path.normpath(os.path.join(os.getcwd(), "to-q"))), "skip"),
        (p + "/../q", False, blocked(os.path.join(root, "q")), os.path.join(root, "q")),
        ("rel/new.txt", True, {"resolved": p + "/rel/new.txt", "writeURL": p + "/sub/new.txt", "message": None}, None),
        ("alias", True, {"resolved": p + "/alias", "writeURL": p + "/sub/file", "message": None}, None),
        ("~", False, blocked(driver.home), driver.home),
    ]
    requests = [sandbox_check(p, arg, write, tool=f"tool{i}") for i, (arg, write, _, _) in enumerate(cases)]
    requests.append({"op": "roots"})
    requests.append(sandbox_check("", "/etc/passwd"))
    requests.append({"op": "roots"})
    answers = driver.run(requests)
    refused = []
    for i, (arg, write, expected, recorded) in enumerate(cases):
        got = answers[i]
        if recorded == "skip":
            # The refusal names the argument as the process's own folder would
            # make it absolute; compare only the verdict and the wording.
            check(f"{arg} refused", (got["resolved"], got["writeURL"]), (None, None))
            check(f"{arg} message", bool(got["message"]) and got["message"].endswith(MESSAGE_TAIL), True)
            refused.append((f"tool{i}", None))
        else:
            check(f"check of {arg}", got, expected)
            if expected["resolved"] is None:
                refused.append((f"tool{i}", recorded))
    violations = answers[len(cases)]["violations"]
    check("violations, newest first", [v["tool"] for v in violations], [t for t, _ in reversed(refused)])
    for violation, (tool, path) in zip(violations, reversed(refused)):
        if path is not None:
            check(f"violation path of {tool}", violation["path"], path)
        check(f"violation date of {tool}", violation["at"].endswith("Z"), True)
    check("no working directory", answers[len(cases) + 1], blocked("/etc/passwd"))
    check("no working directory records nothing", answers[len(cases) + 2]["violations"], violations)


def home_dot_entries(driver):
    home = driver.home
    os.makedirs(os.path.join(home, ".ssh"))
    keys = os.path.join(home, ".ssh", "authorized_keys")
    first = driver.run([
        sandbox_check(home, "notes.txt", write=True),
        sandbox_check(home, ".ssh/authorized_keys", write=True, tool="write_file"),
        sandbox_check(home, "~/.bashrc", write=True),
        sandbox_check(home, ".ssh/../.profile"),
        {"op": "addRoot", "scope": "persistent", "path": "~/.ssh/"},
        sandbox_check(home, ".ssh/authorized_keys", write=True),
        sandbox_check(home, ".bashrc"),
    ])
    check("home notes", first[0], {"resolved": home + "/notes.txt", "writeURL": home + "/notes.txt", "message": None})
    # The refusal makes a relative argument absolute against the process's
    # own folder, not the tool's.
    check("home ssh", first[1], blocked(os.path.join(os.getcwd(), ".ssh/authorized_keys")))
    check("home bashrc", first[2], blocked(home + "/.bashrc"))
    check("home profile", first[3]["resolved"], None)
    check("ssh root added", first[4], {"added": True})
    check("ssh after adding", first[5], {"resolved": keys, "writeURL": keys, "message": None})
    check("bashrc after adding ssh", first[6]["resolved"], None)
    # The persistent root outlives the process; a session root does not.
    second = driver.run([
        {"op": "addRoot", "scope": "session", "path": "~/tmp"},
        {"op": "roots"},
    ])
    check("roots of the second run", (second[1]["persistent"], second[1]["session"]),
          ([home + "/.ssh"], [home + "/tmp"]))
    third = driver.run([
        {"op": "roots"},
        {"op": "addRoot", "scope": "persistent", "path": home + "/.ssh"},
        {"op": "removeRoot", "scope": "persistent", "path": "~/.ssh"},
        sandbox_check(home, ".ssh/authorized_keys"),
        {"op": "roots"},
    ])
    check("roots of the third run", (third[0]["persistent"], third[0]["session"]), ([home + "/.ssh"], []))
    check("the same root spelled absolutely", third[1], {"added": False})
    check("removed", third[2], {"ok": True})
    check("ssh after removing", third[3]["resolved"], None)
    check("roots after removing", third[4]["persistent"], [])


def bound_root(driver, root):
    p = os.path.join(root, "bound-cwd")
    project = os.path.join(root, "bound-project")
    os.makedirs(p)
    os.makedirs(project)
    target = project + "/x"
    answers = driver.run([
        sandbox_check(p, target, bound=project),
        sandbox_check(p, target, bound=""),
        sandbox_check(p, target),
        sandbox_check(p, target, bound=project + "/../bound-project/"),
    ])
    check("bound project", answers[0]["resolved"], target)
    check("empty bound project", answers[1]["resolved"], None)
    check("unbound", answers[2]["resolved"], None)
    check("bound project spelled loosely", answers[3]["resolved"], target)


def safe_writes(driver, root):
    w = os.path.join(root, "w")
    os.makedirs(w)
    with open(os.path.join(w, "target"), "w") as f:
        f.write("kept")
    os.symlink("target", os.path.join(w, "link"))
    os.symlink("/nowhere-at-all", os.path.join(w, "dangling"))
    answers = driver.run([
        {"op": "safeWrite", "path": w + "/link", "text": "x"},
        {"op": "safeWrite", "path": w + "/missing/file", "text": "x"},
        {"op": "safeWrite", "path": w + "/new", "text": "caf\u00e9\n"},
        {"op": "nearestExistingAncestor", "path": w + "/link/../a/b"},
        {"op": "nearestExistingAncestor", "path": w + "/dangling/x"},
        {"op": "safeWrite", "path": 3},
        '{"op": "safeWrite"',
        {"op": "nothing"},
    ])
    check("write through link", answers[0],
          {"ok": False, "error": "Refusing to write through a symlink at the destination."})
    check("write into missing folder", answers[1],
          {"ok": False, "error": "open(2) failed: No such file or directory (errno 2)"})
    check("write", answers[2], {"ok": True})
    with open(os.path.join(w, "new"), encoding="utf-8") as f:
        check("written bytes", f.read(), "caf\u00e9\n")
    check("link target kept", open(os.path.join(w, "target")).read(), "kept")
    check("ancestor", answers[3], {"path": w + "/a/b"})
    check("ancestor through dangling link", answers[4], {"path": None})
    for index in (5, 6, 7):
        check(f"bad request {index}", answers[index]["ok"], False)
    check("no temporaries", [n for n in os.listdir(w) if n.startswith(".vorlix.tmp.")], [])


def raced_folder(driver, root):
    """A thread keeps exchanging the folder written into with a link to
    `outside`, atomically (renameat2 with RENAME_EXCHANGE), while the driver
    writes there: each write lands in the real folder or is refused, and
    nothing ever reaches `outside`."""
    libc = ctypes.CDLL(None, use_errno=True)
    at_fdcwd, rename_exchange = -100, 2
    work = os.path.join(root, "race")
    other = os.path.join(root, "race-other")
    outside = os.path.join(root, "race-outside")
    os.makedirs(work)
    os.makedirs(outside)
    os.symlink(outside, other)
    stop = threading.Event()
    swaps = [0]

    def swap():
        while not stop.is_set():
            if libc.renameat2(at_fdcwd, work.encode(), at_fdcwd, other.encode(), rename_exchange) != 0:
                failures.append(f"renameat2: errno {ctypes.get_errno()}")
                return
            swaps[0] += 1

    swapper = threading.Thread(target=swap)
    swapper.start()
    # A busy machine can hold the swapping thread off while a whole batch
    # of writes finds the link: batches go on until one write went through.
    answers = []
    try:
        for _ in range(20):
            answers += driver.run([{"op": "safeWrite", "path": work + "/file", "text": str(i)} for i in range(400)])
            if any(a["ok"] for a in answers) and swaps[0] > 100:
                break
    finally:
        stop.set()
        swapper.join()
    real = work if os.path.isdir(work) and not os.path.islink(work) else other
    errors = {a.get("error") for a in answers if not a["ok"]}
    check("raced writes are refused only for the link", errors - {
        "Refusing to write into a directory whose final component is a symlink.",
        "open(2) failed: Not a directory (errno 20)"}, set())
    check("some raced writes went through", any(a["ok"] for a in answers), True)
    check("the folder was swapped meanwhile", swaps[0] > 100, True)
    check("nothing reached outside", sorted(os.listdir(outside)), [])
    check("the real folder holds the file alone", sorted(os.listdir(real)), ["file"])


def main():
    tool = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        root = os.path.realpath(scratch)
        driver = Driver(tool, root)
        os.chdir(root)
        escapes(driver, root)
        home_dot_entries(driver)
        bound_root(driver, root)
        safe_writes(driver, root)
        raced_folder(driver, root)
    for failure in failures:
        print(failure)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
