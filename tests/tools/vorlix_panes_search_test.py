#!/usr/bin/env python3
"""vorlix-panes' search over all tabs and its history, against rules
written out here apart from the application's code: lines cut at LF, CR,
CR LF, U+0085, U+2028 and U+2029, Python's str.casefold (Unicode's full
case folding) for plain queries without case, Python's re for expressions
of the syntax both engines share, and the history's trimming, order and
cap. The defaults live in a temporary XDG_CONFIG_HOME, read back from
their file.

usage: vorlix_panes_search_test.py PATH-TO-vorlix-panes
"""

import json
import os
import random
import re
import subprocess
import sys
import tempfile

failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def lines_of(text):
    parts = re.split("\r\n|[\n\r\u0085\u2028\u2029]", text)
    # A text ending with a line break has no empty line after it.
    if parts[-1] == "":
        parts.pop()
    return parts


def model_search(panes, query, regex, case):
    pattern = query.strip()
    found = []
    for pane in panes:
        for number, line in enumerate(lines_of(pane["text"]), start=1):
            if regex:
                hit = re.search(pattern, line, 0 if case else re.IGNORECASE) is not None
            elif case:
                hit = pattern in line
            else:
                hit = pattern.casefold() in line.casefold()
            if hit:
                found.append({"windowTitle": pane["window"], "surfaceTitle": pane["title"], "line": number, "text": line})
    return found


class Harness:
    def __init__(self, tool, env):
        self.process = subprocess.Popen([tool], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)

    def ask(self, request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        return self.process.wait(timeout=30)


WORDS = ["alpha", "ALPHA", "Straße", "STRASSE", "needle-11", "hay", "  spaced  out ", "ΣΊΣΥΦΟΣ", "σίσυφος", "x y"]
BREAKS = ["\n", "\r", "\r\n", "\u0085", "\u2028", "\u2029"]


def random_text(rng):
    text = ""
    for _ in range(rng.randint(0, 12)):
        text += " ".join(rng.choice(WORDS) for _ in range(rng.randint(0, 3))) + rng.choice(BREAKS)
    return text if rng.random() < 0.5 else text.rstrip("\n\r\u0085\u2028\u2029") + rng.choice(["", "tail alpha"])


def main():
    tool = sys.argv[1]
    rng = random.Random(182)
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        harness = Harness(tool, env)

        for round_number in range(40):
            panes = [{"window": f"W{i}", "title": rng.choice(["", "shell", "vim"]), "text": random_text(rng)}
                     for i in range(rng.randint(1, 4))]
            check("panes", harness.ask({"op": "crossTabPanes", "panes": panes}), {"ok": True})
            for query, regex in [("alpha", False), (" straße ", False), ("σίσυφος", False), ("x y", False),
                                 ("needle-\\d+", True), ("^alpha", True), ("a.p", True)]:
                for case in (False, True):
                    got = harness.ask({"op": "crossTabSearch", "query": query, "regex": regex, "caseSensitive": case})
                    what = f"round {round_number} {query!r} regex={regex} case={case}"
                    check(what, got["results"], model_search(panes, query, regex, case))
                    check(what + " error", got["error"], None)
                    check(what + " history head", got["history"][0], query.strip())

        got = harness.ask({"op": "crossTabSearch", "query": "[", "regex": True, "caseSensitive": False})
        check("unclosed bracket", (got["results"], got["error"], got["history"][0]),
              ([], "Invalid regular expression: missing closing bracket at offset 1", "["))
        got = harness.ask({"op": "crossTabSearch", "query": "   ", "regex": False, "caseSensitive": False})
        check("blank query", (got["results"], got["error"], got["history"][0]), ([], None, "["))

        check("clear", harness.ask({"op": "searchHistoryClear"}), {"entries": []})
        model = []
        for query in ["  word \n", "a", "b", "c", "b", "B", "", "   "] + [f"q{i}" for i in range(60)]:
            got = harness.ask({"op": "searchHistory", "record": query})
            trimmed = query.strip()
            if trimmed:
                model = ([trimmed] + [entry for entry in model if entry != trimmed])[:50]
            check(f"record {query!r}", got["entries"], model)
        check("status", harness.close(), 0)

        with open(os.path.join(home, "config", "vorlix", "defaults.json"), encoding="utf-8") as stored:
            check("stored", json.load(stored).get("vorlix.searchHistory.v1"), model)

        again = Harness(tool, env)
        check("read at the next start", again.ask({"op": "searchHistory"}), {"entries": model})
        check("unknown op", "error" in again.ask({"op": "noSuchOp"}), True)
        again.close()

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
