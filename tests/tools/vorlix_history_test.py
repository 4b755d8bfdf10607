#!/usr/bin/env python3
"""vorlix-history against readings made here, apart from the application's
code: the history files' layout and lines written out by hand, day names
and offsets from Python's zoneinfo, tmux's captured pane for what a screen
shows of the same bytes, and a small tmpfs for a disk that fills up.

usage: vorlix_history_test.py PATH-TO-vorlix-history
"""

import base64
import datetime
import json
import os
import random
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import uuid
import zoneinfo

TOOL = None
BERLIN = zoneinfo.ZoneInfo("Europe/Berlin")
PART = 16 * 1024 * 1024
RULE = "\u2500\u2500 "
END = " \u2500\u2500"
DOT = " \u00b7 "


def at(text):
    """An ISO-8601 time in Berlin, "2026-03-10 09:00:00"."""
    return datetime.datetime.fromisoformat(text).replace(tzinfo=BERLIN).isoformat()


def stamp(text):
    moment = datetime.datetime.fromisoformat(text).replace(tzinfo=BERLIN)
    offset = moment.strftime("%z")
    return moment.strftime("%Y-%m-%d %H:%M:%S ") + offset[:3] + ":" + offset[3:]


def pane_id():
    return str(uuid.uuid4()).upper()


class Writer:
    """One writer process; each request answered on one line."""

    def __init__(self, root, environment=None, wrapper=()):
        self.process = subprocess.Popen(
            [*wrapper, TOOL, "writer", "--root", root, "--tz", "Europe/Berlin"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            env=environment)

    def ask(self, **request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def append(self, pane, text="", when="2026-03-10 09:00:00", **fields):
        assert self.ask(op="append", pane=pane, text=text, at=at(when), **fields) == {"ok": True}

    def close(self, pane, reason="pane closed", when="2026-03-10 09:00:00"):
        assert self.ask(op="close", pane=pane, reason=reason, at=at(when)) == {"ok": True}

    def last_error(self):
        return self.ask(op="lastError")["lastError"]

    def end(self):
        self.process.stdin.close()
        log = self.process.stderr.read()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        self.process.stderr.close()
        return log


def header(pane, started, **values):
    lines = ["# VORLIX terminal history", "# Started: " + stamp(started)]
    keys = [("host", "Mac"), ("projectName", "Project"), ("projectFolder", "Project folder"),
            ("projectId", "Project id"), ("tabTitle", "Tab"), ("tabId", "Tab id"), ("paneTitle", "Pane")]
    for field, key in keys:
        if field == "projectName" and field not in values:
            lines.append("# Project: No project")
        elif values.get(field):
            lines.append("# " + key + ": " + values[field])
    lines.append("# Pane id: " + pane)
    if values.get("directory"):
        lines.append("# Directory: " + values["directory"])
    return "\n".join(lines) + "\n\n"


def sized(path, size):
    with open(path, "w") as file:
        file.truncate(size)


def marker(when, *parts):
    return "\n" + RULE + DOT.join([stamp(when), *parts]) + END + "\n"


class HistoryFiles(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="history-")
        self.writer = Writer(self.root)

    def tearDown(self):
        if self.writer.process.poll() is None:
            self.writer.end()
        shutil.rmtree(self.root, ignore_errors=True)

    def file(self, pane, day="2026-03-10", part=1):
        name = pane + ("-%d" % part if part > 1 else "") + ".log"
        return os.path.join(self.root, day, name)

    def read(self, pane, **where):
        with open(self.file(pane, **where), encoding="utf-8") as file:
            return file.read()

    def context(self, pane, **fields):
        return {"paneId": pane, "host": "box", **fields}

    def test_a_first_batch_opens_the_day_file_with_its_header(self):
        pane = pane_id()
        self.writer.append(pane, "hello\n", context=self.context(pane, paneTitle="zsh", directory="/home/u"))
        self.writer.close(pane, when="2026-03-10 09:00:05")
        self.assertEqual(self.read(pane), header(pane, "2026-03-10 09:00:00", host="box", paneTitle="zsh",
                                                 directory="/home/u")
                         + "hello\n" + "\n" + RULE + stamp("2026-03-10 09:00:05") + DOT + "pane closed" + END + "\n")
        self.assertEqual(stat.S_IMODE(os.stat(self.file(pane)).st_mode), 0o600)
        self.assertEqual(stat.S_IMODE(os.stat(os.path.dirname(self.file(pane))).st_mode), 0o700)

    def test_the_header_names_every_place_on_one_line_each(self):
        pane, tab, project = pane_id(), pane_id(), pane_id()
        described = self.context(pane, paneTitle="build\nlogs", tabId=tab, tabTitle="  work\t", projectId=project,
                                 projectName="Site", projectFolder="/src/site", directory="/src/site/app")
        self.writer.append(pane, "x\n", when="2026-07-01 23:30:00", context=described)
        self.writer.close(pane, when="2026-07-01 23:30:00")
        self.assertTrue(self.read(pane, day="2026-07-01").startswith(header(
            pane, "2026-07-01 23:30:00", host="box", projectName="Site", projectFolder="/src/site",
            projectId=project, tabTitle="work", tabId=tab, paneTitle="build logs", directory="/src/site/app")))
        self.assertIn("+02:00", self.read(pane, day="2026-07-01").splitlines()[1])

    def test_a_blank_project_name_leaves_its_line_out(self):
        pane = pane_id()
        self.writer.append(pane, "x\n", context=self.context(pane, projectName=" \n "))
        self.writer.close(pane)
        self.assertNotIn("Project", self.read(pane))

    def test_without_a_context_the_pane_is_named_by_id_and_host(self):
        pane = pane_id()
        self.writer.append(pane, "x\n")
        self.writer.close(pane)
        lines = self.read(pane).splitlines()
        self.assertEqual(lines[2], "# Mac: " + host_name())
        self.assertEqual(lines[3:5], ["# Project: No project", "# Pane id: " + pane])

    def test_a_relaunch_on_the_same_day_continues_after_a_resumed_marker(self):
        pane = pane_id()
        self.writer.append(pane, "first run\n", context=self.context(pane))
        self.writer.close(pane)
        self.writer.end()
        self.writer = Writer(self.root)
        self.writer.append(pane, "second run\n", when="2026-03-10 10:00:00", context=self.context(pane))
        self.writer.ask(op="flushAll", at=at("2026-03-10 10:00:01"))
        text = self.read(pane)
        self.assertEqual(text.count("# VORLIX terminal history"), 1)
        self.assertTrue(text.endswith(marker("2026-03-10 10:00:00", "resumed", "project none") + "second run\n"))

    def test_rows_pending_at_midnight_go_to_the_day_before(self):
        pane = pane_id()
        self.writer.append(pane, "late\n", when="2026-03-10 23:59:50", context=self.context(pane))
        self.writer.append(pane, "early\n", when="2026-03-11 00:00:10")
        self.writer.close(pane, when="2026-03-11 00:00:20")
        self.assertEqual(self.read(pane), header(pane, "2026-03-10 23:59:50", host="box") + "late\n")
        self.assertEqual(self.read(pane, day="2026-03-11"),
                         header(pane, "2026-03-11 00:00:10", host="box") + "early\n"
                         + "\n" + RULE + stamp("2026-03-11 00:00:20") + DOT + "pane closed" + END + "\n")

    def test_a_full_part_rolls_to_the_next_with_a_header(self):
        pane = pane_id()
        line = "x" * 1023 + "\n"
        self.writer.append(pane, line * (PART // len(line) + 300), context=self.context(pane))
        self.writer.append(pane, "next\n", when="2026-03-10 09:00:01")
        self.writer.close(pane, when="2026-03-10 09:00:02")
        self.assertGreaterEqual(os.path.getsize(self.file(pane)), PART)
        with open(self.file(pane), encoding="utf-8") as file:
            self.assertTrue(file.read().endswith(line + line))
        self.assertTrue(self.read(pane, part=2).startswith(header(pane, "2026-03-10 09:00:01", host="box") + "next\n"))

    def test_an_existing_part_under_the_limit_is_continued(self):
        pane = pane_id()
        os.makedirs(os.path.dirname(self.file(pane)))
        sized(self.file(pane), PART)
        with open(self.file(pane, part=2), "w") as file:
            file.write("earlier\n")
        self.writer.append(pane, "now\n", context=self.context(pane))
        self.writer.close(pane)
        self.assertTrue(self.read(pane, part=2).startswith(
            "earlier\n" + marker("2026-03-10 09:00:00", "resumed", "project none") + "now\n"))

    def test_parts_at_the_limit_are_skipped(self):
        pane = pane_id()
        os.makedirs(os.path.dirname(self.file(pane)))
        for part in (1, 2):
            sized(self.file(pane, part=part), PART + part)
        self.writer.append(pane, "now\n", context=self.context(pane))
        self.writer.close(pane)
        self.assertTrue(self.read(pane, part=3).startswith(header(pane, "2026-03-10 09:00:00", host="box") + "now\n"))
        self.assertEqual(os.path.getsize(self.file(pane, part=2)), PART + 2)

    def test_a_file_deleted_while_open_is_made_again_with_a_header(self):
        pane = pane_id()
        self.writer.append(pane, "one\n" * 300, context=self.context(pane))
        os.remove(self.file(pane))
        self.writer.append(pane, "two\n", when="2026-03-10 09:01:00")
        self.writer.close(pane, when="2026-03-10 09:01:00")
        text = self.read(pane)
        self.assertTrue(text.startswith(header(pane, "2026-03-10 09:01:00", host="box") + "one\n"))
        self.assertFalse(os.path.exists(self.file(pane, part=2)))

    def test_markers_for_a_pause_and_a_change_of_place(self):
        pane, tab = pane_id(), pane_id()
        first = self.context(pane, tabId=tab, tabTitle="a", directory="/one")
        self.writer.append(pane, "start\n", when="2026-03-10 09:00:00", context=first)
        self.writer.append(pane, "retitled\n", when="2026-03-10 09:01:00",
                           context={**first, "tabTitle": "b", "paneTitle": "p", "projectName": "n"})
        self.writer.append(pane, "paused\n", when="2026-03-10 09:06:00", context=first)
        self.writer.append(pane, "moved\n", when="2026-03-10 09:06:01", context={**first, "directory": "/two"})
        self.writer.append(pane, "both\n", when="2026-03-10 09:20:00", context={**first, "directory": "/three"})
        self.writer.close(pane, when="2026-03-10 09:20:00")
        self.assertEqual(self.read(pane).split("\n\n", 1)[1].rsplit("\n\n", 1)[0], "".join([
            "start\nretitled\n",
            marker("2026-03-10 09:06:00", "resumed", "project none", 'tab "a"', "/one"), "paused\n",
            marker("2026-03-10 09:06:01", "project none", 'tab "a"', "/two"), "moved\n",
            marker("2026-03-10 09:20:00", "project none", 'tab "a"', "/three"), "both",
        ]))

    def test_drops_alone_give_a_notice(self):
        pane = pane_id()
        self.writer.append(pane, "before\n", context=self.context(pane))
        self.writer.append(pane, "", dropped=4096)
        self.writer.close(pane)
        self.assertIn("before\n\n" + RULE + "4096 bytes of output not kept: the pane printed faster than history "
                      "writes" + END + "\n", self.read(pane))

    def test_silence_makes_no_file(self):
        pane = pane_id()
        self.writer.append(pane, "")
        self.writer.close(pane)
        quiet = pane_id()
        self.writer.close(quiet)
        self.assertEqual(os.listdir(self.root), [])

    def test_an_idle_flush_keeps_the_row_the_cursor_writes(self):
        pane = pane_id()
        self.writer.append(pane, "done\nprompt$ ", context=self.context(pane))
        self.writer.ask(op="flushIdle", at=at("2026-03-10 09:00:09"))
        self.assertNotIn("done", self.read(pane))
        self.writer.ask(op="flushIdle", at=at("2026-03-10 09:00:10"))
        self.assertTrue(self.read(pane).endswith("\n\ndone\n"))
        self.writer.append(pane, "ls\n", when="2026-03-10 09:00:11")
        self.writer.close(pane, when="2026-03-10 09:00:11")
        self.assertIn("\n\ndone\nprompt$ ls\n\n", self.read(pane))

    def test_an_open_error_stays_until_an_open_succeeds(self):
        pane = pane_id()
        os.rmdir(self.root)
        with open(self.root, "w"):
            pass
        self.writer.append(pane, "lost\n", context=self.context(pane))
        error = self.writer.last_error()
        self.assertTrue(error.startswith("Couldn't open terminal history: "), error)
        self.writer.append(pane, "", dropped=1, when="2026-03-10 09:00:01")
        self.assertEqual(self.writer.last_error(), error)
        os.remove(self.root)
        os.mkdir(self.root)
        self.writer.append(pane, "kept\n", when="2026-03-10 09:00:02")
        self.assertIsNone(self.writer.last_error())
        self.writer.close(pane, when="2026-03-10 09:00:03")
        self.assertTrue(self.read(pane).startswith(header(pane, "2026-03-10 09:00:02", host="box")))
        self.assertIn("kept\n", self.read(pane))


def host_name():
    """The computer's pretty name as systemd-hostnamed or its file gives it,
    else the network host name."""
    answer = subprocess.run(["busctl", "get-property", "org.freedesktop.hostname1", "/org/freedesktop/hostname1",
                             "org.freedesktop.hostname1", "PrettyHostname"], capture_output=True, text=True)
    if answer.returncode == 0:
        pretty = json.loads(answer.stdout.split(" ", 1)[1])
    else:
        pretty = ""
        if os.path.exists("/etc/machine-info"):
            with open("/etc/machine-info") as file:
                for line in file:
                    if line.startswith("PRETTY_HOSTNAME="):
                        pretty = line.split("=", 1)[1].strip().strip("\"'")
    return pretty or socket.gethostname()


class FullDisk(unittest.TestCase):
    """The writer in a mount namespace of its own over a 64 KiB tmpfs; the
    test reaches its files through /proc/PID/root."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="history-disk-")
        probe = subprocess.run(["unshare", "-rm", "sh", "-c", "mount -t tmpfs -o size=64k tmpfs " + self.root],
                               capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no tmpfs can be mounted here")
        script = 'mount -t tmpfs -o size=64k,mode=0700 tmpfs "$0" && exec "$@"'
        environment = {**os.environ, "VORLIX_LOG": "stderr,no-macos"}
        self.writer = Writer(self.root, environment, wrapper=("unshare", "-rm", "sh", "-c", script, self.root))

    def tearDown(self):
        if hasattr(self, "writer"):
            self.writer.end()
        shutil.rmtree(self.root, ignore_errors=True)

    def test_a_batch_that_does_not_fit_leaves_the_file_whole(self):
        pane = pane_id()
        self.writer.append(pane, "small\n", context={"paneId": pane, "host": "box"})
        self.writer.ask(op="flushAll", at=at("2026-03-10 09:00:00"))
        seen = "/proc/%d/root%s" % (self.writer.process.pid, self.root)
        seen = self.find_inside(seen)
        path = os.path.join(seen, "2026-03-10", pane + ".log")
        with open(path, "rb") as file:
            before = file.read()
        filler = os.path.join(seen, "filler")
        with open(filler, "wb", buffering=0) as file:
            try:
                while True:
                    file.write(b"\0" * 1024)
            except OSError:
                pass

        big = ("y" * 99 + "\n") * 400
        self.writer.append(pane, big, when="2026-03-10 09:00:01")
        error = self.writer.last_error()
        self.assertEqual(error, "Couldn't write terminal history: No space left on device")
        with open(path, "rb") as file:
            self.assertEqual(file.read(), before)
        self.writer.append(pane, big, when="2026-03-10 09:00:31")
        self.writer.append(pane, big, when="2026-03-10 09:01:02")

        os.remove(filler)
        self.writer.append(pane, "back\n", when="2026-03-10 09:01:03")
        self.writer.ask(op="flushAll", at=at("2026-03-10 09:01:04"))
        with open(path, "rb") as file:
            after = file.read()
        self.assertTrue(after.startswith(before))
        self.assertTrue(after.endswith(b"y" * 99 + b"\nback\n"))
        log = self.writer.end()
        del self.writer
        self.assertEqual(log.count("Couldn't write terminal history"), 2, log)

    def find_inside(self, seen):
        for _ in range(100):
            if os.path.isdir(os.path.join(seen, "2026-03-10")):
                return seen
            time.sleep(0.05)
        self.fail("the writer's folder cannot be reached")


def converted(data, *options):
    return subprocess.run([TOOL, "text", *options], input=data, capture_output=True, check=True).stdout


def mixed_output(seed):
    generator = random.Random(seed)
    chunks = []
    for line in range(300):
        word = "".join(generator.choice("abc xyz\u00e9\u4e2d\U0001F600") for _ in range(generator.randint(0, 30)))
        chunks.append(word.encode())
        chunks.append(generator.choice([b"\r\n", b"\n", b"\r", b"\x1b[2K", b"\x1b[3D", b"\x1b[A", b"\t",
                                        b"\x1b]0;t\x07", b"\x1b[?1049hx\x1b[?1049l", b"\x1b[31m", b"\xe2\x82"]))
    return b"".join(chunks)


class Pieces(unittest.TestCase):
    def test_cutting_the_input_into_pieces_changes_nothing(self):
        data = mixed_output(7)
        whole = converted(data)
        self.assertGreater(len(whole), 1000)
        for chunk in (1, 2, 3, 5, 64, 4096):
            self.assertEqual(converted(data, "--chunk", str(chunk)), whole, chunk)


MIB = 1024 * 1024


def peak_of_text(pieces, line_check):
    """Feeds the byte pieces to `vorlix-history text --chunk 65536` as they
    come, hands each line of its text to `line_check`, and returns the
    tool's peak resident memory in bytes (the kernel's reading)."""
    process = subprocess.Popen([TOOL, "text", "--chunk", "65536"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def feed():
        for piece in pieces:
            process.stdin.write(piece)
        process.stdin.close()

    feeder = threading.Thread(target=feed)
    feeder.start()
    for line in process.stdout:
        line_check(line)
    feeder.join()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    process.stdout.close()
    if process.returncode != 0:
        raise AssertionError("vorlix-history text ended with %d" % process.returncode)
    return usage.ru_maxrss * 1024


@unittest.skipIf(os.environ.get("VORLIX_HISTORY_PEAK_UNMEASURED"), "the peak is the address checker's")
class BoundedMemory(unittest.TestCase):
    """Whatever a program writes, the converter holds a bounded amount:
    measured on the tool's whole run, the input streamed through it."""

    def test_marks_on_one_cell_without_a_line_feed(self):
        mark = "\u0301".encode()
        lines = []
        piece = mark * (MIB // 2)
        peak = peak_of_text([b"a"] + [piece] * 128 + [b"\n"], lines.append)
        self.assertEqual(lines, [b"a" + mark * 256 + b"\n"])
        self.assertLess(peak, 64 * MIB)

    def test_lines_of_the_widest_rows(self):
        line = b"x" * 16384 + b"\n"
        count = 64 * MIB // len(line)
        seen = []

        def check(text):
            if text != line:
                raise AssertionError("a line of %d bytes: %r" % (len(text), text[:40]))
            seen.append(1)

        peak = peak_of_text((line for _ in range(count)), check)
        self.assertEqual(len(seen), count)
        self.assertLess(peak, 64 * MIB)


def tmux_lines(data, folder):
    """What a 250x60 tmux pane shows of `data`, its history included."""
    path = os.path.join(folder, "bytes")
    with open(path, "wb") as file:
        file.write(data)
    tmux = ["tmux", "-L", "history-test", "-f", "/dev/null"]
    environment = {**os.environ, "TMUX_TMPDIR": folder}
    command = "stty -onlcr; cat %s; tmux -L history-test wait-for -S shown; exec sleep 60" % path
    subprocess.run(tmux + ["new-session", "-d", "-x", "250", "-y", "60", command, ";", "set", "-g", "status", "off",
                           ";", "set", "-g", "history-limit", "10000"], env=environment, check=True)
    try:
        subprocess.run(["timeout", "10"] + tmux + ["wait-for", "shown"], env=environment, check=True)
        captured = subprocess.run(tmux + ["capture-pane", "-p", "-S", "-"], env=environment, check=True,
                                  capture_output=True).stdout
    finally:
        subprocess.run(tmux + ["kill-server"], env=environment, capture_output=True)
    return trimmed(captured)


def trimmed(text):
    lines = [line.rstrip(" ") for line in text.decode().split("\n")]
    while lines and lines[-1] == "":
        lines.pop()
    return lines


def screen_bytes(seed, cjk):
    """Lines edited in place as programs do. In CJK lines every move and edit
    keeps to the two cells of a wide character, so that neither side ever
    splits one."""
    generator = random.Random(seed)
    out = []
    for _ in range(50):
        col = 0
        for _ in range(generator.randint(1, 12)):
            step = 2 if cjk else 1
            choice = generator.randrange(10)
            if choice < 3:
                count = generator.randint(1, 12)
                if cjk:
                    text = "".join(generator.choice(["\u4e2d", "\u6587", "\u3042", "\uac00", "ab", "  "])
                                   for _ in range(count))
                else:
                    text = "".join(generator.choice("abcdef ghij-_=") for _ in range(count))
                if col + len(text) * 2 < 190:
                    out.append(text)
                    col += sum(2 if ord(c) > 0x1000 else 1 for c in text)
            elif choice == 3:
                out.append("\r")
                col = 0
            elif choice == 4:
                count = generator.randint(1, 4)
                out.append("\b" * (count * step))
                col = max(0, col - count * step)
            elif choice == 5 and col < 180:
                out.append("\t")
                col = (col // 8 + 1) * 8
            elif choice == 6:
                out.append("\x1b[%dK" % generator.choice([0, 2] if cjk else [0, 1, 2]))
            elif choice == 7:
                out.append("\x1b[%d%s" % (generator.randint(1, 5) * step, generator.choice("XP")))
            elif choice == 8:
                target = generator.randrange(0, 180, step)
                if generator.random() < 0.5:
                    out.append("\x1b[%dG" % (target + 1))
                elif target > col:
                    out.append("\x1b[%dC" % (target - col))
                elif target < col:
                    out.append("\x1b[%dD" % (col - target))
                col = target
            else:
                out.append("\x1b[%d;3%dm" % (generator.randint(0, 1), generator.randint(0, 7)))
        out.append("\r\n")
    return "".join(out).encode()


class AgainstTmux(unittest.TestCase):
    def setUp(self):
        if shutil.which("tmux") is None:
            self.skipTest("tmux is not installed")
        self.folder = tempfile.mkdtemp(prefix="history-tmux-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_lines_equal_the_captured_pane(self):
        for seed, cjk in ((1, False), (2, False), (3, True), (4, True)):
            data = screen_bytes(seed, cjk)
            with self.subTest(seed=seed, cjk=cjk):
                self.assertEqual(trimmed(converted(data)), tmux_lines(data, self.folder))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
