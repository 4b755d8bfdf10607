#!/usr/bin/env python3
"""vorlix-sidebar rank, overflow and uuid-drop: the ranking against one
written here from the rules alone (on text whose characters are single code
points, so Python's own lower-casing and indexing stand for the library's),
over fixed cases and a random corpus of names, folders and queries; the
overflow list's keys and the drop delegate over fixed sessions.

usage: vorlix_sidebar_overflow_test.py PATH-TO-vorlix-sidebar
"""

import json
import random
import subprocess
import sys
import uuid

failures = []
SEPARATORS = set(" \t\n-_/:.,;!?()[]{}'\"@#%&*\\")


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def run(tool, args, stdin):
    done = subprocess.run([tool] + args, input=stdin, capture_output=True, text=True, timeout=60)
    check(f"exit of {args}", done.returncode, 0)
    return done.stdout


def initials(q, t):
    cursor, start = 0, True
    for ch in t:
        if cursor == len(q):
            break
        if ch in SEPARATORS or ch.isspace():
            start = True
            continue
        if start and ch == q[cursor]:
            cursor += 1
        start = False
    return 0.6 if cursor == len(q) and q else None


def subsequence(q, t):
    scan, skipped = 0, 0
    for i, ch in enumerate(q):
        found = t.find(ch, scan)
        if found < 0:
            return None
        if i > 0:
            skipped += found - scan
        scan = found + 1
    if not t:
        return None
    return min(0.5, max(0.05, 0.25 + 0.2 * len(q) / len(t) - 0.02 * skipped))


def text_score(q, t):
    if not t:
        return 0.0
    if t == q:
        return 1.0
    at = t.find(q)
    if at >= 0:
        return min(0.95, 0.6 + 0.25 * len(q) / len(t) + (0.15 if at == 0 else 0))
    for score in (initials(q, t), subsequence(q, t)):
        if score is not None:
            return score
    return 0.0


def expected_rank(projects, query):
    q = query.strip()
    if not q:
        return list(range(len(projects)))
    q = q.lower()
    scored = []
    for i, p in enumerate(projects):
        name = text_score(q, p["name"].lower()) if p["name"] else 0.0
        folder = p.get("folderPath")
        folder_score = 0.5 * text_score(q, folder.lower()) if folder else 0.0
        score = max(name, folder_score)
        if score > 0:
            scored.append((-score, i))
    # Scores a hair apart are ties to a different summation; the oracle
    # rounds so that both sides meet on the same order.
    scored.sort(key=lambda pair: (round(pair[0], 12), pair[1]))
    return [i for _, i in scored]


def project(name, folder=None):
    entry = {"id": str(uuid.uuid4()).upper(), "name": name}
    if folder is not None:
        entry["folderPath"] = folder
    return entry


def rank(tool, projects, query):
    return json.loads(run(tool, ["rank", json.dumps(query)], json.dumps(projects)))


def check_fixed_ranks(tool):
    cases = [
        ("blank query", [project("web"), project("api")], "  \n ", [0, 1]),
        ("upper-case exact name", [project("rapid"), project("api")], "API", [1, 0]),
        ("folder equal to the query", [project("x", "api"), project("my-api")], "api", [1, 0]),
        ("initials", [project("terminal"), project("api-server")], "as", [1]),
        ("subsequence", [project("terminal")], "tml", [0]),
        ("equal scores in stored order", [project("b-web"), project("a-web")], "web", [0, 1]),
        ("nothing matches", [project("web")], "qqq", []),
        ("no folder", [project("backend"), project("docs")], "back", [0]),
        ("accents are distinct", [project("caf\u00e9"), project("cafe")], "cafe", [1]),
        ("lower-cased beyond ASCII", [project("\u00c4RGER")], "\u00e4rger", [0]),
    ]
    for what, projects, query, order in cases:
        check(f"rank {what}", rank(tool, projects, query), order)
        check(f"oracle {what}", expected_rank(projects, query), order)


def random_text(rng, alphabet, low, high):
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(low, high)))


def check_random_ranks(tool):
    rng = random.Random(163)
    letters = "abcdeEMNst\u00e9\u00c9"
    words = letters + "-_/ ."
    for round_no in range(60):
        projects = []
        for _ in range(rng.randint(0, 9)):
            name = random_text(rng, words, 0, 12)
            folder = rng.choice([None, "", "/src/" + random_text(rng, words, 1, 10)])
            projects.append(project(name, folder))
        if projects and rng.random() < 0.5:
            source = rng.choice(projects)["name"] or "a"
            start = rng.randint(0, len(source) - 1)
            query = source[start:start + rng.randint(1, 4)]
        else:
            query = random_text(rng, letters + " ", 0, 4)
        check(f"random rank {round_no} {query!r} over {projects}", rank(tool, projects, query),
              expected_rank(projects, query))


def check_overflow(tool):
    names = ["web", "webapp", "website", "docs"]
    projects = [project(n) for n in names]
    ids = [p["id"] for p in projects]
    session = [
        ("projects " + json.dumps(projects), "ok"),
        ("reorder", "true"),
        ("highlight", json.dumps({"index": 0, "drawn": False}, separators=(",", ":"))),
        ('query "web"', "ok"),
        ("reorder", "false"),
        ("rows", json.dumps(ids[:3], separators=(",", ":"))),
        ("return", ids[0]),
        ("down", "ok"), ("ctrl-n", "ok"), ("down", "ok"),
        ("highlight", '{"index":2,"drawn":true}'),
        ("up", "ok"), ("ctrl-p", "ok"), ("ctrl-p", "ok"),
        ("highlight", '{"index":0,"drawn":true}'),
        ("down", "ok"),
        ('query "webs"', "ok"),
        ("highlight", '{"index":0,"drawn":true}'),
        ("return", ids[2]),
        ('query "zzz"', "ok"), ("down", "ok"), ("return", "none"),
        ("escape", "cleared"),
        ("rows", json.dumps(ids, separators=(",", ":"))),
        ('query "   "', "ok"), ("highlight", '{"index":0,"drawn":false}'),
        ("escape", "dismissed"),
        ("nonsense", "error unknown command"),
    ]
    answers = run(tool, ["overflow"], "".join(c + "\n" for c, _ in session)).splitlines()
    check("overflow answer count", len(answers), len(session))
    for (command, expected), got in zip(session, answers):
        check(f"overflow {command}", got, expected)


def check_uuid_drop(tool):
    a = str(uuid.uuid4()).upper()
    marks = lambda index, dragging: json.dumps({"dropIndex": index, "dragging": dragging}, separators=(",", ":"))
    dropped = lambda accepted: json.dumps({"accepted": accepted, "dropIndex": None, "dragging": None,
                                           "committedDuringDrop": False}, separators=(",", ":"))
    session = [
        ("enter 2", marks(2, None)), ("enter 3", marks(3, None)), ("exit 2", marks(3, None)),
        ("exit 3", marks(None, None)),
        ("enter 2", marks(2, None)), ("exit 2", marks(None, None)), ("enter 3", marks(3, None)),
        (f"drag {a}", "ok"), ("enter 1", marks(1, a)),
        (f"drop 1 {a}", dropped(True)), ("run", json.dumps([[a, 1]], separators=(",", ":"))),
        (f"drag {a}", "ok"), (f"drop 4 {a.lower()}", dropped(True)),
        ("run", json.dumps([[a, 4]], separators=(",", ":"))),
        (f"drag {a}", "ok"), ("enter 2", marks(2, a)), ("drop 2 hello", dropped(True)), ("run", "[]"),
        ("drop 2", dropped(False)), ("run", "[]"),
        ("drag nope", "error bad UUID"),
    ]
    answers = run(tool, ["uuid-drop"], "".join(c + "\n" for c, _ in session)).splitlines()
    check("uuid-drop answer count", len(answers), len(session))
    for (command, expected), got in zip(session, answers):
        check(f"uuid-drop {command}", got, expected)


def main():
    tool = sys.argv[1]
    check_fixed_ranks(tool)
    check_random_ranks(tool)
    check_overflow(tool)
    check_uuid_drop(tool)
    for failure in failures:
        print(failure)
    print("vorlix-sidebar overflow:", "FAIL" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
