#!/usr/bin/env python3
"""The read side of vorlix-history (list, search, read, title, prune)
against files laid out here by hand, and its search against GNU grep over
the same files.

usage: vorlix_history_search_test.py PATH-TO-vorlix-history
"""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
import uuid

TOOL = None
NOW = "2026-12-20T10:00:00Z"
MIB = 1024 * 1024
TITLE_LINE = "# VORLIX terminal history\n"


def pane_id():
    return str(uuid.uuid4()).upper()


def run(*arguments, check=True):
    done = subprocess.run([TOOL, *arguments], capture_output=True, text=True)
    if check and done.returncode != 0:
        raise AssertionError(f"{arguments}: {done.returncode} {done.stderr}")
    return done


class Root(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="history-search-")
        self.root = os.path.join(self.folder, "terminal-history")
        os.mkdir(self.root)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def write(self, relative, text, modified=None):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        if modified is not None:
            os.utime(path, (modified, modified))
        return path

    def listed(self, *options):
        done = run("list", "--root", self.root, "--now", NOW, "--tz", "UTC", *options)
        return [json.loads(line) for line in done.stdout.splitlines()]

    def search(self, *options):
        done = run("search", "--root", self.root, "--now", NOW, "--tz", "UTC", *options)
        return json.loads(done.stdout)

    def read(self, *options):
        return run("read", "--root", self.root, *options, check=False)


class Listing(Root):
    def test_days_back_and_folders_that_are_not_days(self):
        pane = pane_id()
        for day in ("2026-12-20", "2026-12-19", "2026-12-18", "2026-11-01"):
            self.write(f"{day}/{pane}.log", TITLE_LINE)
        self.write(f"2026-12-20/x.txt", "not a log")
        for junk in ("notes", "2026-1-5", "٢٠٢٦-١٢-٢٠"):
            self.write(f"{junk}/{pane}.log", TITLE_LINE)
        self.write("stray.log", TITLE_LINE)
        every = [entry["path"] for entry in self.listed("--days", "0")]
        self.assertEqual(every, [f"{day}/{pane}.log" for day in ("2026-12-20", "2026-12-19", "2026-12-18", "2026-11-01")])
        self.assertEqual([entry["path"] for entry in self.listed("--days", "1")],
                         [f"2026-12-20/{pane}.log", f"2026-12-19/{pane}.log"])

    def test_a_day_is_listed_most_recently_written_first_with_size_and_time(self):
        old, new = pane_id(), pane_id()
        self.write(f"2026-12-20/{old}.log", TITLE_LINE + "# Tab: old\n\nx\n", modified=1_800_000_000)
        self.write(f"2026-12-20/{new}.log", TITLE_LINE, modified=1_800_000_600)
        entries = self.listed("--days", "3")
        self.assertEqual([entry["path"] for entry in entries], [f"2026-12-20/{new}.log", f"2026-12-20/{old}.log"])
        self.assertEqual(entries[1]["size"], len(TITLE_LINE + "# Tab: old\n\nx\n"))
        self.assertEqual(entries[1]["modified"], "2027-01-15T08:00:00Z")
        self.assertEqual(entries[1]["header"], {"Tab": "old"})

    def test_a_pane_filter_lists_every_part_of_the_panes_day(self):
        pane, other = pane_id(), pane_id()
        for name in (f"{pane}.log", f"{pane}-2.log", f"{pane}-3.log", f"{other}.log"):
            self.write(f"2026-12-20/{name}", TITLE_LINE)
        listed = sorted(entry["path"] for entry in self.listed("--days", "0", "--pane", pane))
        self.assertEqual(listed, sorted(f"2026-12-20/{pane}{part}.log" for part in ("", "-2", "-3")))

    def test_header_rules(self):
        pane = pane_id()
        self.write(f"2026-12-20/{pane}.log",
                   TITLE_LINE + "# Tab: a:b\n# just words\n# Pane:  p \t\n# Tab: second\n#  : no key\n"
                   "# Empty:\n\n# Project: after the header\n")
        self.assertEqual(self.listed("--days", "0")[0]["header"], {"Tab": "a:b", "Pane": "p"})


class Reading(Root):
    def test_windows_of_lines(self):
        pane = pane_id()
        self.write(f"2026-12-20/{pane}.log", "a\nb\n")
        path = f"2026-12-20/{pane}.log"
        cases = [
            (("--tail", "--lines", "5"), {"first": 1, "lines": ["a", "b"], "total": 2}),
            (("--from", "3", "--lines", "5"), {"first": 3, "lines": [], "total": 2}),
            (("--from", "0", "--lines", "1"), {"first": 1, "lines": ["a"], "total": 2}),
            (("--from", "2",), {"first": 2, "lines": ["b"], "total": 2}),
            ((), {"first": 1, "lines": ["a", "b"], "total": 2}),
        ]
        for options, window in cases:
            with self.subTest(options=options):
                done = self.read("--path", path, *options)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(json.loads(done.stdout), window)

    def test_an_empty_file_and_a_long_line(self):
        pane = pane_id()
        self.write(f"2026-12-20/{pane}.log", "")
        self.assertEqual(json.loads(self.read("--path", f"2026-12-20/{pane}.log").stdout),
                         {"first": 1, "lines": [], "total": 0})
        self.write(f"2026-12-20/{pane}.log", "é" * 500 + "\n")
        line = json.loads(self.read("--path", f"2026-12-20/{pane}.log").stdout)["lines"][0]
        self.assertEqual(line, "é" * 399 + "\u2026")

    def test_paths_from_outside(self):
        pane = pane_id()
        self.write(f"2026-12-20/{pane}.log", "kept\n")
        outside = os.path.join(self.folder, "elsewhere")
        os.mkdir(outside)
        with open(os.path.join(outside, "secret.log"), "w") as file:
            file.write("secret\n")
        os.symlink(outside, os.path.join(self.root, "2026-12-21"))
        os.symlink(os.path.join(outside, "secret.log"), os.path.join(self.root, "2026-12-20", "link.log"))
        os.mkdir(os.path.join(self.root, "2026-12-20", "folder.log"))
        self.assertEqual(json.loads(self.read("--path", f"2026-12-20/{pane}.log").stdout)["lines"], ["kept"])
        self.assertEqual(json.loads(self.read("--path", f"./2026-12-20//{pane}.log").stdout)["lines"], ["kept"])
        for refused in ("", f"/2026-12-20/{pane}.log", f"2026-12-20/../2026-12-20/{pane}.log",
                        f"2026-12-20//../2026-12-20/{pane}.log", f"2026-12-20/{pane}.txt", "..",
                        "2026-12-21/secret.log", "2026-12-20/link.log", "2026-12-20/folder.log"):
            with self.subTest(path=refused):
                done = self.read("--path", refused)
                self.assertEqual(done.returncode, 2)
                self.assertIn("not a history file path", done.stderr)
        self.assertEqual(self.read("--path", "2026-12-20/missing.log").returncode, 2)


class Titles(Root):
    def test_titles(self):
        cases = [
            ("# Tab: build\n# Pane: build\n# Started: 2026-12-20 09:41:07 +01:00\n", "build — 2026-12-20 09:41"),
            ("# Tab: build\n# Pane: vim\n", "build · vim"),
            ("# Pane: vim\n", "vim"),
            ("# Host: box\n# Started: 2026-12-20 09:41:07 +01:00\n", "Terminal — 2026-12-20 09:41"),
            ("# Tab: a   b\t c\n", "a b c"),
            ("# Tab: " + "x" * 300 + "\n", "x" * 199 + "\u2026"),
        ]
        for header, title in cases:
            with self.subTest(title=title):
                path = self.write("2026-12-20/t.log", TITLE_LINE + header + "\noutput\n")
                self.assertEqual(run("title", path).stdout, title + "\n")
        for text in ("plain output\n", TITLE_LINE, ""):
            path = self.write("2026-12-20/t.log", text)
            self.assertEqual(run("title", path).stdout, "")


class Pruning(Root):
    def test_days_before_the_cutoff_go(self):
        for day in ("2026-11-19", "2026-11-20", "notes", "2026-1-5"):
            self.write(f"{day}/a.log", "x\n")
        self.write("x.txt", "kept")
        run("prune", "--root", self.root, "--now", NOW, "--tz", "UTC", "--days", "30")
        self.assertEqual(sorted(os.listdir(self.root)), ["2026-1-5", "2026-11-20", "notes", "x.txt"])


class Scanning(Root):
    def test_header_lines_never_match_and_later_ones_do(self):
        pane = pane_id()
        self.write(f"2026-12-20/{pane}.log",
                   TITLE_LINE + "# Tab: needle\n\nfirst NEEDLE\n# needle in the output\n")
        found = self.search("--query", "needle")
        self.assertEqual([(match["line"], match["text"]) for match in found["matches"]],
                         [(4, "first NEEDLE"), (5, "# needle in the output")])
        self.assertFalse(found["stoppedEarly"])

    def test_project_filter_limit_and_regex(self):
        loose, kept = pane_id(), pane_id()
        self.write(f"2026-12-20/{loose}.log", TITLE_LINE + "# Project: No project\n\nhit 1\nhit 2\nhit 3\n",
                   modified=1_800_000_600)
        self.write(f"2026-12-20/{kept}.log", TITLE_LINE + "# Project: Atlas\n# Project folder: /w/atlas\n\nhit 4\n",
                   modified=1_800_000_000)
        paths = lambda found: [match["path"].split("/")[1][:36] for match in found["matches"]]
        self.assertEqual(paths(self.search("--query", "hit", "--project", "no project")), [loose] * 3)
        self.assertEqual(paths(self.search("--query", "hit", "--project", "W/ATL")), [kept])
        limited = self.search("--query", "hit", "--limit", "2")
        self.assertEqual([match["text"] for match in limited["matches"]], ["hit 1", "hit 2"])
        self.assertFalse(limited["stoppedEarly"])
        self.assertEqual(run("search", "--root", self.root, "--query", "HIT", "--count").stdout, "4\n")
        found = self.search("--query", "^HIT [24]$", "--regex")
        self.assertEqual([match["text"] for match in found["matches"]], ["hit 2", "hit 4"])
        bad = run("search", "--root", self.root, "--query", "(unclosed", "--regex", check=False)
        self.assertEqual(bad.returncode, 2)

    def test_full_lower_casing_beyond_ascii(self):
        pane = pane_id()
        self.write(f"2026-12-20/{pane}.log", "ÉCOLE\nSTRASSE Straße\n\u212a sign\nplain k\nDOTTED \u0130\n")
        texts = lambda query: [match["text"] for match in self.search("--query", query)["matches"]]
        self.assertEqual(texts("école"), ["ÉCOLE"])
        self.assertEqual(texts("straße"), ["STRASSE Straße"])
        self.assertEqual(texts("k"), ["\u212a sign", "plain k"])
        self.assertEqual(texts("i"), ["\u212a sign", "plain k", "DOTTED \u0130"])

    def test_a_long_line_comes_back_shortened(self):
        pane = pane_id()
        self.write(f"2026-12-20/{pane}.log", "z" * 499 + "Q\n")
        text = self.search("--query", "q")["matches"][0]["text"]
        self.assertEqual(text, "z" * 399 + "\u2026")

    def test_the_byte_budget_stops_after_the_second_of_three_large_files(self):
        panes = [pane_id() for _ in range(3)]
        for order, pane in enumerate(panes):
            path = self.write(f"2026-12-20/{pane}.log", f"hit in file {order}\n")
            os.truncate(path, 200 * MIB)
            os.utime(path, (1_800_000_000 - order, 1_800_000_000 - order))
        found = self.search("--query", "hit")
        self.assertEqual([match["text"] for match in found["matches"]], ["hit in file 0", "hit in file 1"])
        self.assertTrue(found["stoppedEarly"])


WORDS = ["error", "Error", "ERROR", "warning", "build", "ok", "Ünïcode", "naïve", "日本語", "timeout", "retry",
         "# not a header", "Failed", "PASS", "e" * 3, "connect", "42", "err 7", "ErRoR 12"]


def random_text(generator, lines):
    body = []
    for _ in range(lines):
        body.append(" ".join(generator.choice(WORDS) for _ in range(generator.randint(0, 12))))
    return "\n".join(body) + "\n"


class AgainstGrep(Root):
    def grep(self, files, *options):
        """Matches of grep over the files in the scan's order, header lines dropped."""
        found = []
        environment = dict(os.environ, LC_ALL="C.UTF-8")
        for relative, header_lines in files:
            done = subprocess.run(["grep", "-n", *options, os.path.join(self.root, relative)],
                                  capture_output=True, text=True, env=environment)
            for line in done.stdout.splitlines():
                number, text = line.split(":", 1)
                if int(number) > header_lines:
                    found.append((relative, int(number), text))
        return found

    def test_literal_and_expression_matches_equal_greps(self):
        generator = random.Random(175)
        files = []
        for day in ("2026-12-20", "2026-12-19", "2026-12-01"):
            for index in range(4):
                pane = pane_id()
                header = TITLE_LINE + f"# Tab: error tab {index}\n# Pane: ERROR pane\n"
                relative = f"{day}/{pane}.log"
                self.write(relative, header + "\n" + random_text(generator, 400), modified=1_800_000_000 - index)
        for entry in self.listed("--days", "0"):
            files.append((entry["path"], 3))
        for query, grep_options, scan_options in (("error", ("-i", "-F"), ()),
                                                  ("Ünïcode", ("-i", "-F"), ()),
                                                  ("err(or)? [0-9]+", ("-i", "-E"), ("--regex",)),
                                                  ("na.ve", ("-i", "-E"), ("--regex",)),
                                                  ("^(retry|pass) ", ("-i", "-E"), ("--regex",))):
            with self.subTest(query=query):
                found = self.search("--query", query, *scan_options)
                ours = [(match["path"], match["line"], match["text"]) for match in found["matches"]]
                self.assertEqual(ours, self.grep(files, *grep_options, query))
                self.assertGreater(len(ours), 100)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
