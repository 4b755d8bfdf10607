#!/usr/bin/env python3
"""vorlix-agent's store commands on data folders written here: the index
read element by element with duplicates resolved, a project's chats newest
first, a chat loaded or its failure sentence, and what the cache keeps;
saves and meta edits, their notices, and the index merged under its lock
with what other processes wrote meanwhile; searches checked against a model
of their rule written here with Python's own lowercasing and NFC.

usage: vorlix_agent_store_test.py PATH-TO-vorlix-agent
"""

import itertools
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata
import unittest
import uuid

TOOL = None
UNDECODABLE = ("This conversation couldn't be opened — its file may be from a newer version of VORLIX, "
               "or damaged. The file was left untouched. (")


def new_id():
    return str(uuid.uuid4()).upper()


def meta(title, minute, project=None, archived=False, id=None):
    entry = {"id": id or new_id(), "title": title, "model": "gpt-4o",
             "createdAt": "2024-05-01T12:00:00Z", "updatedAt": f"2024-05-01T12:{minute:02}:00Z",
             "messageCount": 0, "archived": archived}
    if project:
        entry["projectId"] = project
    return entry


def chat(entry, messages=2):
    return {"meta": entry, "usage": {},
            "messages": [{"id": new_id(), "role": "user", "text": f"message {n}", "toolCalls": [],
                          "timestamp": "2024-05-01T12:00:00Z"} for n in range(messages)]}


def comparable(text):
    return unicodedata.normalize("NFC", text.lower())


def contents(session):
    yield session.get("summary") or ""
    for message in session["messages"]:
        yield message["text"]
        for call in message["toolCalls"]:
            yield call["inputJSON"]
            yield call.get("resultText") or ""


def searched(index, readable, query, project, limit, archived):
    """The search as its rule reads: titles of the newest-first index,
    then the other chats' contents until the limit; `project` is "all",
    None or an id, `readable` the chats by id whose files decode."""
    wanted = comparable(query.strip())
    result = {"hits": [], "truncated": False, "decodeFailures": 0, "includedArchived": archived}
    if not wanted or limit < 1:
        return result
    candidates = []
    for entry in sorted(index, key=lambda entry: entry["updatedAt"], reverse=True):
        if project != "all" and entry.get("projectId") != project or entry["archived"] and not archived:
            continue
        if wanted not in comparable(entry["title"]):
            candidates.append(entry)
            continue
        result["hits"].append(entry["id"])
        if len(result["hits"]) >= limit:
            result["truncated"] = True
            return result
    for entry in candidates:
        session = readable.get(entry["id"])
        if session is None:
            result["decodeFailures"] += 1
            continue
        if any(wanted in comparable(text) for text in contents(session)):
            result["hits"].append(entry["id"])
            if len(result["hits"]) >= limit:
                result["truncated"] = True
                break
    return result


class Store(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.agent = os.path.join(self.root.name, "vorlix", "agent")
        os.makedirs(os.path.join(self.agent, "sessions"))

    def tearDown(self):
        self.root.cleanup()

    def write(self, relative, value):
        path = os.path.join(self.agent, relative)
        with open(path, "w", encoding="utf-8") as file:
            file.write(value if isinstance(value, str) else json.dumps(value))
        return path

    def write_chats(self, *entries):
        """A file for each index entry, so that the start's repairs take
        none of them for a chat whose file is gone."""
        for entry in entries:
            self.write(f"sessions/{entry['id']}.json", chat(entry, 0))

    def store(self, *args, code=0):
        env = dict(os.environ, XDG_DATA_HOME=self.root.name, HOME=self.root.name)
        done = subprocess.run([TOOL, "--now", "2024-05-01T13:00:00Z", "store", *args], env=env,
                              capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, code, (args, done.stdout, done.stderr))
        lines = done.stdout.splitlines()
        self.assertEqual(len(lines), 1, done.stdout)
        return json.loads(lines[0])

    def titles(self, *args):
        return [entry["title"] for entry in self.store(*args)]

    def test_the_index_keeps_what_decodes_and_the_newest_of_each_id(self):
        first = meta("first", 1)
        newer = dict(first, title="newer", updatedAt="2024-05-01T12:09:00Z")
        same = dict(first, title="same time")
        untitled = meta("untitled", 2)
        del untitled["title"]
        other = meta("other", 3)
        self.write("index.json", [first, "a string", untitled, other, newer, same, None])
        self.write_chats(first, other)
        self.assertEqual(self.titles("list"), ["other", "newer"])
        self.assertFalse(os.path.exists(os.path.join(self.root.name, "vorlix", "backups")))

    def test_an_index_that_is_no_list_is_backed_up(self):
        self.write("index.json", '{"not": "a list"}')
        self.assertEqual(self.store("list"), [])
        backups = os.path.join(self.root.name, "vorlix", "backups")
        self.assertEqual(os.listdir(backups), ["agent-index-decode-failure-2024-05-01T13-00-00Z.json"])

    def test_lists_a_projects_chats_newest_first(self):
        project = new_id()
        index = [meta("old", 1, project), meta("loose", 9), meta("tie one", 4, project),
                 meta("archived", 8, project, True), meta("tie two", 4, project)]
        self.write("index.json", index)
        self.write_chats(*index)
        cases = [(("active", "--project", project), ["tie one", "tie two", "old"]),
                 (("archived", "--project", project), ["archived"]),
                 (("active",), ["loose"]),
                 (("archived",), [])]
        for args, titles in cases:
            with self.subTest(args=args):
                self.assertEqual(self.titles(*args), titles)

    def test_loads_a_chat_or_says_why_not(self):
        good = meta("good", 5)
        self.write(f"sessions/{good['id']}.json", chat(good))
        indexed = dict(good, title="from the index", updatedAt="2024-05-01T12:06:00Z")
        broken = chat(meta("broken", 1))
        del broken["messages"][1]["id"]
        broken_path = self.write(f"sessions/{broken['meta']['id']}.json", broken)
        garbage = new_id()
        garbage_path = self.write(f"sessions/{garbage}.json", "not json")
        self.write("index.json", [indexed])
        loaded = self.store("load", good["id"])
        self.assertEqual(loaded["meta"]["title"], "from the index")
        self.assertEqual(len(loaded["messages"]), 2)
        self.assertEqual(self.store("load", broken["meta"]["id"], code=1),
                         {"error": UNDECODABLE + "missing id at messages.[1])"})
        self.assertTrue(self.store("load", garbage, code=1)["error"].endswith(" at top level)"))
        self.assertTrue(self.store("load", new_id(), code=1)["error"].startswith(
            "This conversation's file couldn't be read: "))
        with open(broken_path, encoding="utf-8") as file:
            self.assertEqual(json.load(file), broken)
        with open(garbage_path, encoding="utf-8") as file:
            self.assertEqual(file.read(), "not json")
        self.assertFalse(os.path.exists(os.path.join(self.root.name, "vorlix", "backups")))

    def test_the_cache_keeps_the_two_latest(self):
        ids = []
        for title in ("A", "B", "C"):
            entry = meta(title, 1)
            self.write(f"sessions/{entry['id']}.json", chat(entry))
            ids.append(entry["id"])
        self.assertEqual(self.store("cache-demo", *ids), sorted(ids[1:]))
        self.assertEqual(self.store("cache-demo", ids[0], ids[1], ids[0], ids[2]), sorted([ids[0], ids[2]]))

    def env(self):
        return dict(os.environ, XDG_DATA_HOME=self.root.name, HOME=self.root.name)

    def index(self):
        with open(os.path.join(self.agent, "index.json"), encoding="utf-8") as file:
            return json.load(file)

    def repl(self):
        return subprocess.Popen([TOOL, "--notices", "store", "repl"], env=self.env(), stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True, bufsize=1)

    def step(self, process, *words):
        """The notices the command sent, and its reply."""
        process.stdin.write(json.dumps(list(words)) + "\n")
        process.stdin.flush()
        notices = []
        while "notice" in (line := json.loads(process.stdout.readline())):
            notices.append(line)
        return notices, line

    def end(self, *processes):
        for process in processes:
            process.stdin.close()
            self.assertEqual(process.wait(), 0)
            process.stdout.close()

    def test_a_save_writes_the_chat_and_its_entry_and_says_so(self):
        entry = meta("saved", 1, archived=True)
        window = new_id()
        path = self.write("chat.json", chat(entry, 3))
        done = subprocess.run([TOOL, "--notices", "store", "save", path, "--window", window, "--keep-flags",
                               "--keep-updated"], env=self.env(), capture_output=True, text=True, check=True)
        notice, saved = [json.loads(line) for line in done.stdout.splitlines()]
        self.assertEqual(notice, {"notice": "update", "sessionId": entry["id"], "sourceWindowId": window})
        self.assertEqual(saved, dict(entry, messageCount=3, stuck=False))
        self.assertEqual(self.index(), [saved])
        with open(os.path.join(self.agent, "sessions", entry["id"] + ".json"), encoding="utf-8") as file:
            self.assertEqual(json.load(file)["meta"], saved)

    def test_meta_edits_keep_what_another_process_wrote_meanwhile(self):
        mine = meta("mine", 1)
        process = self.repl()
        try:
            notices, _ = self.step(process, "save", self.write("mine.json", chat(mine)))
            self.assertEqual(notices, [{"notice": "update", "sessionId": mine["id"], "sourceWindowId": None}])
            self.step(process, "flush")
            theirs = meta("theirs", 2)
            unknown = {"id": new_id(), "fromANewerVersion": [1, 2.5, None, {"deep": True}]}
            self.write("index.json", self.index() + [theirs, unknown])
            notices, entry = self.step(process, "meta", mine["id"], "--title", "renamed")
            self.assertEqual([(n["notice"], n["before"]["title"], n["after"]["title"]) for n in notices],
                             [("meta", "mine", "renamed")])
            self.assertEqual(entry["title"], "renamed")
            self.assertTrue(self.step(process, "meta", mine["id"], "--archive")[1]["archived"])
            unknown_id = new_id()
            self.assertEqual(self.step(process, "meta", unknown_id, "--stick"),
                             ([], {"error": "no such chat: " + unknown_id}))
        finally:
            self.end(process)
        index = self.index()
        self.assertEqual([entry.get("title") for entry in index], ["renamed", "theirs", None])
        self.assertTrue(index[0]["archived"])
        self.assertEqual(index[2], unknown)

    def test_an_index_write_waits_for_the_lock_and_keeps_what_was_added_under_it(self):
        process = self.repl()
        try:
            self.step(process, "list")
            theirs = meta("theirs", 2)
            holder = subprocess.Popen(
                ["flock", os.path.join(self.agent, "index.json.lock"), "sh", "-c",
                 f"printf '%s' '{json.dumps([theirs])}' > '{self.agent}/index.json'; echo held; sleep 0.3"],
                stdout=subprocess.PIPE, text=True)
            self.assertEqual(holder.stdout.readline(), "held\n")
            started = time.monotonic()
            self.step(process, "save", self.write("mine.json", chat(meta("mine", 1))))
            self.step(process, "flush")
            waited = time.monotonic() - started
            holder.wait()
            holder.stdout.close()
        finally:
            self.end(process)
        self.assertEqual([entry["title"] for entry in self.index()], ["theirs", "mine"])
        self.assertGreater(waited, 0.15)

    def test_two_processes_saving_interleaved_lose_no_entry(self):
        processes = [self.repl(), self.repl()]
        chats = [[meta(f"p{n} c{i}", 1) for i in range(50)] for n in range(2)]
        try:
            for i in range(50):
                for n, process in enumerate(processes):
                    self.step(process, "save", self.write(f"p{n}-{i}.json", chat(chats[n][i], 1)))
        finally:
            self.end(*processes)
        self.assertEqual(sorted(entry["id"] for entry in self.index()),
                         sorted(entry["id"] for both in chats for entry in both))

    def test_search_follows_its_rule(self):
        words = ["Plan", "PLAN", "plan", "café", "cafe\u0301", "CAFE", "ΟΔΟΣ", "οδος", "straße", "STRAẞE",
                 "İstanbul", "istanbul", "notes", "deploy", "ｐｌａｎ", "résumé"]
        projects = [None, new_id(), new_id()]
        draw = random.Random(272)
        index, kept, readable = [], [], {}
        for n in range(60):
            entry = meta(" ".join(draw.sample(words, 2)), draw.randrange(0, 20), draw.choice(projects),
                         draw.random() < 0.2)
            session = chat(entry, 3)
            for message in session["messages"]:
                message["text"] = " ".join(draw.sample(words, 2))
            session["messages"][1]["toolCalls"] = [{
                "id": "call", "name": "read_file", "inputJSON": json.dumps({"path": draw.choice(words)}),
                "originalInputJSON": "{}", "status": {"completed": {}}, "isResultError": False,
                "resultText": draw.choice(words)}]
            session["messages"][2]["thinking"] = [{"text": draw.choice(words)}]
            if draw.random() < 0.3:
                session["summary"] = draw.choice(words)
            index.append(entry)
            fate = draw.random()
            if fate < 0.05:
                # The start prunes an old entry whose file is gone.
                continue
            kept.append(entry)
            self.write(f"sessions/{entry['id']}.json", "{}" if fate < 0.1 else session)
            if fate >= 0.1:
                readable[entry["id"]] = session
        self.write("index.json", index)
        queries = ["plan", "  PLAN\n", "café", "cafe", "οδος", "ΟΔΟΣ", "strasse", "STRAẞE", "i̇stanbul", "istanbul",
                   "notes", "résumé", "read_file", "path", "a", "nothing at all", " \n "]
        scopes = [("all", []), (None, ["--no-project"]), (projects[1], ["--project", projects[1]])]
        for query, (project, flags), limit, archived in itertools.product(queries, scopes, (1, 5, 80), (False, True)):
            options = [*flags, "--limit", str(limit)] + (["--archived"] if archived else [])
            with self.subTest(query=query, options=options):
                self.assertEqual(self.store("search", query, *options),
                                 searched(kept, readable, query, project, limit, archived))
        self.assertEqual(self.store("search", "plan"), self.store("search", "plan", "--all", "--limit", "80"))
        self.assertFalse(os.path.exists(os.path.join(self.root.name, "vorlix", "backups")))

    def test_an_unreadable_sessions_folder_prunes_nothing(self):
        """Without the folder's names every old entry would look like a chat
        whose file is gone; run as an unprivileged user, since root reads
        any folder."""
        if os.geteuid() != 0 or not shutil.which("setpriv"):
            self.skipTest("needs root to run the store as another user")
        listed, gone = meta("listed", 1), meta("gone", 2)
        self.write("index.json", [listed, gone])
        self.write_chats(listed)
        sessions = os.path.join(self.agent, "sessions")
        for folder in (self.root.name, os.path.dirname(self.agent), self.agent):
            os.chmod(folder, 0o755)
        os.chmod(os.path.join(self.agent, "index.json"), 0o644)
        os.chmod(sessions, 0o711)
        env = dict(self.env(), VORLIX_LOG="stderr")
        done = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", TOOL,
                               "--now", "2024-05-01T13:00:00Z", "store", "list"],
                              env=env, capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual([entry["title"] for entry in json.loads(done.stdout)], ["listed", "gone"])
        self.assertIn("error (agent-session-store): Skipped phantom pruning: could not list agent/sessions: "
                      "Permission denied", done.stderr)
        os.chmod(sessions, 0o700)
        self.assertEqual(self.titles("list"), ["listed"], "a readable folder prunes the old entry")

    def test_search_usage(self):
        for args, code in ((["search"], 2), (["search", "q", "--limit"], 2), (["search", "q", "--bogus"], 2),
                           (["search", "q", "--all", "--no-project"], 2), (["search", "q", "--limit", "many"], 1),
                           (["search", "q", "--project", "nope"], 1)):
            with self.subTest(args=args):
                done = subprocess.run([TOOL, "store", *args], env=self.env(), capture_output=True, text=True,
                                      check=False)
                self.assertEqual(done.returncode, code, done.stdout)
                if code == 1:
                    self.assertIn("error", json.loads(done.stdout))

    def test_bad_command_lines(self):
        for args in (["load"], ["load", "not-an-id"], ["cache-demo"], ["list", "extra"], ["nothing"]):
            with self.subTest(args=args):
                env = dict(os.environ, XDG_DATA_HOME=self.root.name, HOME=self.root.name)
                done = subprocess.run([TOOL, "store", *args], env=env, capture_output=True, text=True,
                                      check=False)
                self.assertEqual(done.returncode, 2, done.stdout)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
