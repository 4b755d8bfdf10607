#!/usr/bin/env python3
"""vorlix-probe against independent readings where there is one: GNU date
for the pattern formats, numfmt for byte counts, xdg-mime for default
applications, Python's uuid module and an FNV-1a written here for stable
identifiers, int.from_bytes for four-character codes, and graphlib for
dependency cycles.

usage: vorlix_probe_test.py PATH-TO-vorlix-probe
"""

import graphlib
import json
import os
import random
import subprocess
import sys
import tempfile
import time
import urllib.parse
import uuid
from fractions import Fraction

TOOL = sys.argv[1]
failures = []

# The environment every run shares unless a test says otherwise.
ENVIRONMENT = {key: value for key, value in os.environ.items() if key not in ("LC_ALL", "LC_TIME", "LC_NUMERIC")}
ENVIRONMENT.update(TZ="Europe/Berlin", LANG="C.UTF-8")


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*arguments, env=None):
    # Bytes, decoded here: text mode would turn "\r\n" into "\n".
    result = subprocess.run([TOOL, *arguments], capture_output=True, timeout=20,
                            env=ENVIRONMENT if env is None else env)
    return subprocess.CompletedProcess(result.args, result.returncode, result.stdout.decode(), result.stderr.decode())


def answer(*arguments, env=None):
    """The one line printed, without its line feed; None when the run failed."""
    result = run(*arguments, env=env)
    if result.returncode != 0:
        check(False, "%r exits %d: %s" % (arguments, result.returncode, result.stderr))
        return None
    return result.stdout.removesuffix("\n")


def oracle_env(**variables):
    """The other programs' environment: the C locale and the variables given."""
    return {"PATH": os.environ["PATH"], "LC_ALL": "C", **variables}


def gnu_dates(instants, zone, pattern):
    lines = "".join("@%r\n" % instant for instant in instants)
    result = subprocess.run(["date", "-f", "-", "+" + pattern], input=lines, capture_output=True, text=True,
                            env=oracle_env(TZ=zone), check=True)
    return result.stdout.splitlines()


# Each pattern format with GNU date's pattern, and whether its zone is fixed
# at UTC.
PATTERNS = [
    ("compact-stamp", "%Y%m%d-%H%M%S", False),
    ("compact-stamp-gmt", "%Y%m%d-%H%M%S", True),
    ("compact-stamp-ms", "%Y%m%d-%H%M%S-%3N", False),
    ("day", "%Y-%m-%d", False),
    ("day-gmt", "%Y-%m-%d", True),
    ("local-day", "%Y-%m-%d", False),
    ("day-minute", "%Y-%m-%d-%H%M", False),
    ("day-time-names", "%Y-%m-%d %H%M%S", False),
    ("short-date-clock", "%b %-d, %-I:%M %p", False),
    ("date-seconds", "%b %-d, %H:%M:%S", False),
    ("date-seconds-no-comma", "%b %-d %H:%M:%S", False),
    ("clock", "%H:%M:%S", False),
    ("iso8601", "%Y-%m-%dT%H:%M:%SZ", True),
    ("iso8601-fractional", "%Y-%m-%dT%H:%M:%S.%3NZ", True),
]


def test_pattern_formats_agree_with_gnu_date(randomness):
    # Eighths of a second are exact in binary, so both sides see the same
    # milliseconds.
    instants = [randomness.randrange(0, 4_102_444_800 * 8) / 8 for _ in range(25)]
    for zone in ("UTC", "Europe/Berlin"):
        env = dict(ENVIRONMENT, TZ=zone)
        for name, pattern, utc in PATTERNS:
            expected = gnu_dates(instants, "UTC" if utc else zone, pattern)
            for instant, text in zip(instants, expected):
                got = answer("format", name, repr(instant), env=env)
                check(got == text, "%s of %r in %s: %r, date gives %r" % (name, instant, zone, got, text))


def test_styled_and_relative_formats():
    may_first = "1714564800.25"  # 14:00 in Berlin
    styled = {
        "short-date-time": "5/1/24, 2:00 PM",
        "short-date-medium-time": "5/1/24, 2:00:00 PM",
        "medium-date-short-time": "May 1, 2024, 2:00 PM",
        "medium-date": "May 1, 2024",
        "short-time": "2:00 PM",
    }
    for name, text in styled.items():
        got = answer("format", name, may_first)
        # Newer locale data puts a narrow no-break space before the day period.
        check(got is not None and got.replace("\u202f", " ") == text, "%s: %r" % (name, got))
    now = time.time()
    relative = [
        ("relative-full", now + 3 * 86400 + 600, "in 3 days"),
        ("relative-full", now - 7260, "2 hours ago"),
        ("relative-abbreviated", now - 7260, "2 hr. ago"),
        ("relative-full", now - 40 * 86400, "1 month ago"),
    ]
    for name, instant, text in relative:
        got = answer("format", name, repr(instant))
        check(got == text, "%s of %r from now: %r" % (name, instant - now, got))


def numfmt(scale, decimals, counts):
    arguments = ["--to=" + scale, "--round=nearest", "--format=%%.%df" % decimals, *map(str, counts)]
    result = subprocess.run(["numfmt", *arguments], capture_output=True, text=True, check=True, env=oracle_env())
    return result.stdout.splitlines()


def test_byte_counts_agree_with_numfmt(randomness):
    for style, scale, unit in (("file", "si", 1000), ("memory", "iec", 1024)):
        # Well inside each unit's range, away from the next unit up.
        for power, decimals in ((1, 0), (2, 1), (3, 2)):
            counts = []
            while len(counts) < 15:
                count = randomness.randrange(unit ** power * 11 // 10, unit ** power * 980)
                # numfmt rounds halves away from zero, the formatter to even.
                if (Fraction(count, unit ** power) * 10 ** decimals).denominator != 2:
                    counts.append(count)
            for count, text in zip(counts, numfmt(scale, decimals, counts)):
                got = answer("bytes", style, str(count))
                check(got is not None and got.replace(" ", "").removesuffix("B") == text,
                      "%s %d: %r, numfmt gives %r" % (style, count, got, text))
                check(answer("format", style + "-size", str(count)) == got, "format %s-size %d" % (style, count))


def test_byte_counts_at_the_unit_edges():
    env = dict(ENVIRONMENT, LANG="en_US.UTF-8")
    cases = [
        (0, "Zero KB", "Zero KB", "Zero KB", "Zero KB"),
        (1, "1 byte", "1 KB", "1 byte", "1 KB"),
        (999, "999 bytes", "1 KB", "999 bytes", "1 KB"),
        (1_000, "1 KB", "1 KB", "1,000 bytes", "1 KB"),
        (1_023, "1 KB", "1 KB", "1,023 bytes", "1 KB"),
        (1_024, "1 KB", "1 KB", "1 KB", "1 KB"),
        (1_500_000, "1.5 MB", "1.5 MB", "1.4 MB", "1.4 MB"),
        (1_234_567_890, "1.23 GB", "1,234.6 MB", "1.15 GB", "1,177.4 MB"),
    ]
    names = ("file-size", "file-size-kb-mb", "memory-size", "memory-size-kb-mb")
    for count, *texts in cases:
        for name, text in zip(names, texts):
            got = answer("format", name, str(count), env=env)
            check(got == text, "%s %d: %r" % (name, count, got))


def test_compact_ages():
    now = 1_714_564_800
    for seconds, text in ((59, "59s"), (60, "1m"), (3599, "59m"), (3600, "1h"), (86399, "23h"), (86400, "1d"),
                          (-10, "0s"), (59.9, "59s")):
        got = answer("age", repr(now - seconds), str(now))
        check(got == text, "age of %r seconds: %r" % (seconds, got))


def test_flexible_dates():
    berlin_midnight = subprocess.run(["date", "-d", "2024-05-01 00:00", "+%s"], capture_output=True, text=True,
                                     env=oracle_env(TZ="Europe/Berlin"), check=True).stdout.strip()
    cases = [
        ("2024-05-01", berlin_midnight),
        (" \t2024-05-01 ", berlin_midnight),
        ("2024-05-01T12:00:00Z", "1714564800"),
        ("2024-05-01T12:00:00.250Z", "1714564800.25"),
        ("2024-05-01T14:00:00+02:00", "1714564800"),
        ("86400", "86400"),
        ("86400.5", "86400.5"),
        ("0", "nothing"),
        ("-5", "nothing"),
        ("", "nothing"),
        (" \t", "nothing"),
        ("2024-05-01\n", "nothing"),
        ("yesterday", "nothing"),
    ]
    for text, expected in cases:
        got = answer("flexdate", text)
        check(got == expected, "flexdate %r: %r, expected %r" % (text, got, expected))


def test_truncation():
    family = "\U0001F469\u200d\U0001F469\u200d\U0001F467"
    cases = [
        ("line one\r\nline two", "8", "1", "1", "line on\u2026"),
        ("line one\r\nline two", "8", "1", "0", "line one\u2026"),
        ("line one\r\nline two", "0", "1", "1", ""),
        ("line one\r\nline two", "-3", "0", "0", ""),
        ("line one\r\nline two", "17", "1", "0", "line one line two"),
        ("a\nb\rc", "9", "1", "0", "a b c"),
        # "\r\n" is one character when left in place.
        ("ab\r\ncd", "3", "0", "0", "ab\r\n\u2026"),
        ("e\u0301e\u0301e\u0301", "2", "0", "0", "e\u0301e\u0301\u2026"),
        ("e\u0301e\u0301e\u0301", "3", "0", "1", "e\u0301e\u0301e\u0301"),
        (family + family + "x", "2", "0", "1", family + "\u2026"),
        (family + "x", "1", "0", "0", family + "\u2026"),
    ]
    for text, limit, flatten, reserve, expected in cases:
        got = answer("truncate", limit, flatten, reserve, text)
        check(got == expected, "truncate %r %s %s %s: %r" % (text, limit, flatten, reserve, got))


def test_four_character_codes():
    for text in ("abcd", "ab", "abcdef", "", "\u00e9t\u00e9", "\u65e5\u672c"):
        expected = hex(int.from_bytes(text.encode()[:4], "big"))
        got = answer("fourcc", text)
        check(got == expected, "fourcc %r: %r, expected %s" % (text, got, expected))


def stable_uuid(text):
    mask = (1 << 64) - 1
    prime = 0x100000001B3
    first, second = 0xCBF29CE484222325, 0x84222325CBF29CE4
    for byte in text.encode():
        first = ((first ^ byte) * prime) & mask
        second = (int.from_bytes(((second ^ byte).to_bytes(8, "big")), "little") * prime) & mask
    return str(uuid.UUID(bytes=first.to_bytes(8, "big") + second.to_bytes(8, "big"))).upper()


def test_stable_identifiers():
    check(answer("stable-uuid", "") == "CBF29CE4-8422-2325-8422-2325CBF29CE4", "the empty text's identifier")
    for text in ("a", "Review this pull request", "\u65e5\u672c\u8a9e \U0001F600"):
        got = answer("stable-uuid", text)
        check(got == stable_uuid(text), "stable-uuid %r: %r, expected %s" % (text, got, stable_uuid(text)))
        check(answer("stable-uuid", text) == got, "stable-uuid %r twice" % text)


def test_any_values():
    check(answer("anycodable", "true") == "true", "true stays true")
    check(answer("anycodable", "false") == "false", "false stays false")
    check(answer("anycodable", "1") == "1", "an integer stays one")
    for text in ("null", "-7", "2.5", '"t\\u00e9xt"', "[]", "{}", '[1, [true, "x", [null, 2.5]], {"a": [false]}]',
                 '{"b": {"c": [1, 2, {"d": "e"}]}, "a": 9223372036854775807}'):
        got = answer("anycodable", text)
        check(got is not None and json.loads(got) == json.loads(text), "anycodable %s: %r" % (text, got))
        # Python's 1 == True would hide a Boolean turned number.
        kinds = [None if side is None else json.dumps(json.loads(side), sort_keys=True) for side in (got, text)]
        check(kinds[0] == kinds[1], "anycodable %s keeps its kinds: %r" % (text, got))


def follows_edges(cycle, edges):
    return len(cycle) >= 2 and cycle[0] == cycle[-1] and all(b in edges[a] for a, b in zip(cycle, cycle[1:]))


def test_dependency_graphs(folder):
    arrow = " \u2192 "
    cases = [
        ('[["a",["b"]],["b",["a"]]]', "Dependency cycle: node 'a'" + arrow + "node 'b'" + arrow + "node 'a'.",
         ["a", "b", "a"]),
        ("[[1,[2]],[2,[3]],[3,[1]],[4,[]]]", "Dependency cycle: #1" + arrow + "#2" + arrow + "#3" + arrow + "#1.",
         [1, 2, 3, 1]),
        ('[["a",[]],["b",["a"]],["a",[]]]', "Duplicate node 'a'.", None),
        ("[[1,[1]]]", "#1 depends on itself.", [1, 1]),
        # The problem first, though the cycle search finds one too.
        ('[["a",["z"]],["b",["b"]]]', "node 'a' depends on unknown node 'z'.", ["b", "b"]),
        ("[[3,[]],[1,[3,2]],[2,[3]]]", "ok", None),
        ("[]", "ok", None),
    ]
    for nodes, message, cycle in cases:
        got = answer("depgraph", nodes)
        expected = message if cycle is None else message + "\n" + json.dumps(cycle, separators=(",", ":"))
        check(got == expected, "depgraph %s: %r" % (nodes, got))

    randomness = random.Random(2)
    for _ in range(40):
        count = randomness.randrange(1, 12)
        edges = {}
        for i in range(count):
            others = [j for j in range(count) if j != i]
            edges[i] = sorted(randomness.sample(others, randomness.randrange(0, min(3, count))))
        try:
            list(graphlib.TopologicalSorter(edges).static_order())
            acyclic = True
        except graphlib.CycleError:
            acyclic = False
        lines = (answer("depgraph", json.dumps([[i, deps] for i, deps in edges.items()])) or "").split("\n")
        check((lines[0] == "ok") == acyclic, "graph %r: %r" % (edges, lines))
        if not acyclic:
            check(len(lines) == 2 and follows_edges(json.loads(lines[1]), edges), "cycle of %r: %r" % (edges, lines))

    # A long chain, read from a file, closed into one cycle at its end.
    chain = [[i, [i + 1]] for i in range(100_000)] + [[100_000, [0]]]
    path = os.path.join(folder, "chain.json")
    with open(path, "w") as out:
        json.dump(chain, out)
    lines = (answer("depgraph", "@" + path) or "").split("\n")
    check(lines[0].startswith("Dependency cycle: #0" + arrow + "#1" + arrow), "the long cycle: %r" % lines[0][:60])
    check(len(lines) == 2 and json.loads(lines[1]) == list(range(100_001)) + [0], "the long cycle's items")
    chain[-1][1] = []
    with open(path, "w") as out:
        json.dump(chain, out)
    check(answer("depgraph", "@" + path) == "ok", "the long chain validates")


def test_default_applications(folder):
    data = os.path.join(folder, "data")
    os.makedirs(os.path.join(data, "applications"))
    os.makedirs(os.path.join(data, "mime"))
    os.makedirs(os.path.join(folder, "config"))
    with open(os.path.join(data, "applications", "fixture-browser.desktop"), "w") as out:
        out.write("[Desktop Entry]\nType=Application\nName=Fixture\nExec=true %u\nMimeType=text/html;\n")
    with open(os.path.join(folder, "config", "mimeapps.list"), "w") as out:
        out.write("[Default Applications]\ntext/html=fixture-browser.desktop\n")
    with open(os.path.join(data, "mime", "globs2"), "w") as out:
        out.write("50:text/html:*.html\n50:text/x-upper-html:*.HTML:cs\n")
    env = {key: value for key, value in ENVIRONMENT.items() if key not in ("XDG_CURRENT_DESKTOP", "DE")}
    env.update(XDG_DATA_HOME=data, XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_DATA_DIRS=os.path.join(folder, "none"))

    def xdg_default(mime):
        name = subprocess.run(["xdg-mime", "query", "default", mime], capture_output=True, text=True, env=env,
                              timeout=20).stdout.strip()
        return "file://" + os.path.join(data, "applications", name) if name else "nothing"

    check(xdg_default("text/html") != "nothing", "xdg-mime reads the fixture")
    cases = [
        ("default-app", "text/html", xdg_default("text/html")),
        ("default-app", "public.html", xdg_default("text/html")),
        ("default-app", "application/x-nothing-opens-this", xdg_default("application/x-nothing-opens-this")),
        ("default-app", "public.unknown-identifier", "nothing"),
        ("default-app-ext", "html", xdg_default("text/html")),
        ("default-app-ext", "HTML", xdg_default("text/x-upper-html")),
        ("default-app-ext", "unknown", "nothing"),
    ]
    for command, argument, expected in cases:
        got = answer(command, argument, env=env)
        check(got is not None and urllib.parse.unquote(got) == expected,
              "%s %s: %r, expected %r" % (command, argument, got, expected))


def test_bad_command_lines():
    for arguments in ([], ["nope"], ["format"], ["format", "nope", "1"], ["format", "day", "x"],
                      ["format", "day", "nan"], ["format", "file-size", "1.5"], ["age", "1"], ["age", "1", "x"],
                      ["age", "inf", "0"], ["truncate", "3", "2", "0", "x"], ["truncate", "x", "0", "0", "x"],
                      ["bytes", "disk", "1"], ["bytes", "file", "1e3"],
                      ["anycodable", "{"], ["fourcc", "a", "b"], ["depgraph", "@/nonexistent/nodes.json"],
                      ["depgraph", '[["a",[1]]]'], ["depgraph", "[[1,[2.5]]]"], ["depgraph", "{}"]):
        result = run(*arguments)
        check(result.returncode == 2 and "usage: vorlix-probe format NAME EPOCH" in result.stderr and
              result.stdout == "", "%r: exit %d, %r" % (arguments, result.returncode, result.stderr))


with tempfile.TemporaryDirectory(prefix="vorlix-probe") as root:
    test_pattern_formats_agree_with_gnu_date(random.Random(1))
    test_styled_and_relative_formats()
    test_byte_counts_agree_with_numfmt(random.Random(3))
    test_byte_counts_at_the_unit_edges()
    test_compact_ages()
    test_flexible_dates()
    test_truncation()
    test_four_character_codes()
    test_stable_identifiers()
    test_any_values()
    test_dependency_graphs(root)
    test_default_applications(root)
    test_bad_command_lines()

sys.exit(1 if failures else 0)
