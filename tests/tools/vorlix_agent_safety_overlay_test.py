#!/usr/bin/env python3
"""vorlix-agent-safety's dry-run overlay on real files, with Debian's patch
and cmp as the oracles (a fake diff first on PATH is never run): each file's section of a rendered diff, patched
into a copy of the disk file, gives back the staged contents byte for
byte; after apply the disk files equal what was staged. Also the overlay
per chat and for chat-less callers, and the answers without an overlay.
Every file lives in a fresh temporary folder.

usage: vorlix_agent_safety_overlay_test.py PATH-TO-vorlix-agent-safety
"""

import json
import os
import re
import subprocess
import sys
import tempfile

failures = []
EMPTY = "<overlay empty \u2014 nothing staged>"
CHAT = "6B1E0C1A-3F2D-4C55-9A77-0D4E2B9C8F10"
OTHER = "0F5C2B7E-91A4-4E0B-8C3D-5A6B7C8D9E0F"


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def run(tool, root, requests):
    env = {"HOME": os.path.join(root, "home"), "XDG_CONFIG_HOME": os.path.join(root, "config"),
           "XDG_DATA_HOME": os.path.join(root, "data"), "XDG_RUNTIME_DIR": os.path.join(root, "run"),
           "PATH": os.path.join(root, "bin") + ":/usr/bin:/bin"}
    lines = "".join(json.dumps(r) + "\n" for r in requests)
    done = subprocess.run([tool], input=lines, capture_output=True, text=True, timeout=120, env=env)
    check("exit", done.returncode, 0)
    answers = [json.loads(line) for line in done.stdout.splitlines()]
    check("answer count", len(answers), len(requests))
    return answers


def overlay(action, session=None, **members):
    return {"op": "overlay", "session": session, "do": action, **members}


def inside(root, name):
    path = os.path.join(root, "files", name)
    assert path.startswith(root + os.sep)
    return path


def diff_and_apply(tool, root):
    os.makedirs(os.path.join(root, "files"))
    disk = {"changed.txt": "one\ntwo\nthree\n", "no-newline.txt": "end", "same.txt": "kept\n",
            "unicode.txt": "caf\u00e9\n"}
    staged = {"changed.txt": "one\nTWO\nthree\nfour\n", "no-newline.txt": "end\nmore", "same.txt": "kept\n",
              "unicode.txt": "caf\u00e9 \u2014 cr\u00e8me\n", "sub/new.txt": "brand new\n"}
    for name, text in disk.items():
        with open(inside(root, name), "w", encoding="utf-8", newline="") as out:
            out.write(text)
    requests = [overlay("begin")]
    requests += [overlay("stage", path=inside(root, name), contents=text) for name, text in staged.items()]
    requests += [overlay("diff"), overlay("apply"), overlay("isActive")]
    answers = run(tool, root, requests)
    rendered = answers[len(staged) + 1]["diff"]
    check("private folder left empty", os.listdir(os.path.join(root, "run", "vorlix")), [])

    sections = re.split(r"\n(?=--- a/)", rendered)
    check("one section per file", len(sections), len(staged))
    for section in sections:
        path = section.split("\n", 1)[0][len("--- a/"):]
        name = os.path.relpath(path, os.path.join(root, "files"))
        if section.endswith("\n(no change)"):
            check(f"{name} unchanged", staged[name], disk.get(name))
            continue
        copy = os.path.join(root, "copy")
        with open(copy, "w", encoding="utf-8", newline="") as out:
            out.write(disk.get(name, ""))
        patched = os.path.join(root, "patched")
        done = subprocess.run(["patch", "-s", "-o", patched, copy], input=section.encode(), capture_output=True)
        check(f"patch of {name}", (done.returncode, done.stderr), (0, b""))
        with open(patched, "rb") as result:
            check(f"patched {name}", result.read(), staged[name].encode())

    check("apply", answers[-2], {"written": [inside(root, n) for n in sorted(staged)], "failures": []})
    check("closed after apply", answers[-1], {"active": False})
    for name, text in staged.items():
        expected = os.path.join(root, "expected")
        with open(expected, "w", encoding="utf-8", newline="") as out:
            out.write(text)
        check(f"cmp {name}", subprocess.run(["cmp", "-s", expected, inside(root, name)]).returncode, 0)


def keys_and_absences(tool, root):
    path = os.path.join(root, "f.txt")
    answers = run(tool, root, [
        overlay("diff"), overlay("apply"), overlay("discard"),
        overlay("stage", path=path, contents="dropped"), overlay("stagedContents", path=path),
        overlay("begin", CHAT), overlay("begin", OTHER), overlay("begin"),
        overlay("stage", CHAT, path=path, contents="chat"), overlay("stage", OTHER, path=path, contents="other"),
        overlay("stagedContents", CHAT, path=path), overlay("stagedContents", OTHER, path=path),
        overlay("stagedPaths"), overlay("discard", OTHER), overlay("discard", OTHER),
        overlay("isActive", CHAT), overlay("diff"),
        overlay("isActive", "not-a-uuid"), overlay("sing"),
    ])
    check("absences and keys", answers, [
        {"diff": EMPTY}, {"written": [], "failures": ["No active overlay."]}, {"count": 0},
        {"active": False}, {"contents": None},
        {"active": True}, {"active": True}, {"active": True},
        {"active": True}, {"active": True},
        {"contents": "chat"}, {"contents": "other"},
        {"paths": []}, {"count": 1}, {"count": 0},
        {"active": True}, {"diff": EMPTY},
        {"ok": False, "error": "session is neither a UUID nor null"},
        {"ok": False, "error": "unknown overlay action sing"},
    ])


def main():
    tool = sys.argv[1]
    for case in (diff_and_apply, keys_and_absences):
        with tempfile.TemporaryDirectory() as root:
            root = os.path.realpath(root)
            os.makedirs(os.path.join(root, "run"), mode=0o700)
            # A diff of PATH's that must not be the one run.
            os.makedirs(os.path.join(root, "bin"))
            fake = os.path.join(root, "bin", "diff")
            with open(fake, "w") as out:
                out.write("#!/bin/sh\necho fake diff\nexit 1\n")
            os.chmod(fake, 0o755)
            case(tool, root)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
