#!/usr/bin/env python3
"""vorlix-panes' tab-level state against readings made here: the tab
summary and the choice of the shown manifest folded again in Python from
their rules, the pins file read back from disk, and the archive's undo
checked against the lists seen before and after.

usage: vorlix_panes_tabs_test.py PATH-TO-vorlix-panes
"""

import datetime
import glob
import json
import os
import random
import sys
import unittest
import uuid

import vorlix_panes_test
from vorlix_panes_test import Harness, pane_id

RANK = {"idle": 0, "working": 1, "waiting": 2, "error": 3}
DASH = " \u2014 and "


def visiting_order(count, focused):
    order = list(range(count))
    if focused is not None and focused < count:
        order.remove(focused)
        order.insert(0, focused)
    return order


def summary_of(states, focused):
    summary = {"agentState": "idle", "agentReason": None, "runningSince": None, "hasUnreadOutput": False,
               "isDirty": False, "failedExitCode": None, "paneCount": len(states)}
    if not states:
        return summary
    order = visiting_order(len(states), focused)
    winner = order[0]
    for index in order[1:]:
        if RANK[states[index]["agentState"]] > RANK[states[winner]["agentState"]]:
            winner = index
    top = states[winner]
    if top["agentState"] != "idle":
        others = sum(1 for index, state in enumerate(states) if index != winner and state["agentState"] != "idle")
        summary["agentState"] = top["agentState"]
        reason = top.get("agentReason")
        if len(states) == 1 or (focused is not None and winner == focused and others == 0):
            summary["agentReason"] = reason
        else:
            base = reason if reason is not None else "Agent activity"
            if others:
                summary["agentReason"] = base + DASH + str(others) + " more pane" + ("s" if others > 1 else "") + " active"
            else:
                summary["agentReason"] = base + " (in another pane)"
    plain = [state["foregroundStartedAt"] for state in states if state.get("foregroundStartedAt")
             and not state.get("looksInteractiveIdle") and state["agentState"] == "idle"]
    if plain:
        summary["runningSince"] = min(map(parsed, plain))
    summary["hasUnreadOutput"] = any(state.get("hasUnreadOutput", False) for state in states)
    summary["isDirty"] = any(state.get("isDirty", False) for state in states)
    for index in order:
        code = states[index].get("lastExitCode")
        if code not in (None, 0):
            summary["failedExitCode"] = code
            break
    return summary


def chosen_pane(panes, focused):
    order = visiting_order(len(panes), focused)
    for key in ("flagged", "hasLiveProgress", "renderable"):
        for index in order:
            if panes[index][key]:
                return panes[index]["surfaceId"]
    return None


def parsed(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))


def iso(seconds):
    # Whole milliseconds, which a double keeps exactly enough for microsecond text.
    whole, milliseconds = divmod(round(seconds * 1000), 1000)
    stamp = datetime.datetime.fromtimestamp(whole, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S")
    return "%s.%03dZ" % (stamp, milliseconds)


class TabsTest(unittest.TestCase):
    def setUp(self):
        self.harness = Harness()
        self.ask = self.harness.ask
        self.data = self.harness.folder.name + "/data/vorlix"

    def tearDown(self):
        self.harness.close()

    def summarize(self, states, focused=None):
        answer = self.ask({"op": "summarize", "states": states, "focused": focused})
        if answer.get("runningSince"):
            answer["runningSince"] = parsed(answer["runningSince"])
        return answer

    def test_the_summary_folds_as_the_rules_say(self):
        w = lambda reason=None, **more: dict(agentState="working", agentReason=reason, **more)
        cases = [
            ([], None, {"paneCount": 0, "agentState": "idle"}),
            ([w("Build")], 0, {"agentReason": "Build"}),
            ([w("Build")], None, {"agentReason": "Build"}),
            ([{"agentState": "idle"}, w("Tests")], 0, {"agentReason": "Tests (in another pane)"}),
            ([w("A"), w("B")], 0, {"agentState": "working", "agentReason": "A" + DASH + "1 more pane active"}),
            ([w("A"), {"agentState": "waiting", "agentReason": "W"}, {"agentState": "error"}], 0,
             {"agentState": "error", "agentReason": "Agent activity" + DASH + "2 more panes active"}),
            ([{"agentState": "error", "agentReason": "first"}, {"agentState": "error", "agentReason": "second"}],
             None, {"agentReason": "first" + DASH + "1 more pane active"}),
            ([w(foregroundStartedAt=iso(1e9)), {"agentState": "idle", "looksInteractiveIdle": True,
                                                "foregroundStartedAt": iso(1e9)}], None, {"runningSince": None}),
            ([{"agentState": "idle", "lastExitCode": 0}, {"agentState": "idle", "lastExitCode": 2}], 0,
             {"failedExitCode": 2}),
            ([{"agentState": "idle", "lastExitCode": 2}, {"agentState": "idle", "lastExitCode": 1}], 1,
             {"failedExitCode": 1}),
        ]
        for states, focused, expected in cases:
            answer = self.summarize(states, focused)
            self.assertNotIn("manifestSurfaceId", answer)
            self.assertEqual(answer, summary_of(states, focused), (states, focused))
            for key, value in expected.items():
                self.assertEqual(answer[key], value, (states, focused))

    def test_random_tabs_fold_alike(self):
        rng = random.Random(204)
        for _ in range(300):
            states = []
            for _ in range(rng.randrange(5)):
                state = {"agentState": rng.choice(list(RANK))}
                if rng.random() < 0.6:
                    state["agentReason"] = rng.choice(["Build", "Tests", ""])
                if rng.random() < 0.5:
                    state["foregroundStartedAt"] = iso(rng.randrange(10**9, 2 * 10**9) + rng.randrange(1000) / 1000)
                for key in ("looksInteractiveIdle", "hasUnreadOutput", "isDirty"):
                    state[key] = rng.random() < 0.3
                if rng.random() < 0.6:
                    state["lastExitCode"] = rng.choice([0, 0, 1, 2, -1, 127])
                states.append(state)
            focused = rng.choice([None, *range(len(states) + 1)])
            self.assertEqual(self.summarize(states, focused), summary_of(states, focused), (states, focused))

    def test_the_shown_manifest_prefers_flag_then_progress_then_renderable(self):
        rng = random.Random(205)
        cases = [([(False, True, True), (True, False, False)], 0, 1),
                 ([(False, False, False), (False, False, True), (False, False, True)], 2, 2),
                 ([(False, False, False)], 0, None), ([], None, None)]
        for _ in range(200):
            count = rng.randrange(5)
            panes = [tuple(rng.random() < 0.3 for _ in range(3)) for _ in range(count)]
            cases.append((panes, rng.choice([None, *range(count + 1)]), "oracle"))
        for flags, focused, expected in cases:
            panes = [{"surfaceId": pane_id(), "flagged": f, "hasLiveProgress": p, "renderable": r}
                     for f, p, r in flags]
            answer = self.ask({"op": "chooseManifestPane", "panes": panes, "focused": focused})["id"]
            self.assertEqual(answer, chosen_pane(panes, focused), (flags, focused))
            if expected != "oracle":
                self.assertEqual(answer, None if expected is None else panes[expected]["surfaceId"])

    def pins_file(self):
        with open(self.data + "/pins.json") as file:
            text = file.read()
        self.assertEqual(text.strip(), json.dumps(json.loads(text), indent=2, sort_keys=True).strip())
        return json.loads(text)

    def test_pins_match_by_override_else_folder(self):
        # (existing folder, existing override, new folder, new override, adds)
        cases = [("/F", "X", "/G", "X", False), ("/F", "Y", "/F", None, False), ("/F", "Y", "/F", "Z", True),
                 ("/F", None, "/F", "W", False), (None, None, None, None, True)]
        for existing_folder, existing_title, folder, title, adds in cases:
            for pin in self.ask({"op": "pins"})["pins"]:
                self.ask({"op": "unpin", "id": pin["id"]})
            first = {"op": "pin", "name": "first", "folder": existing_folder, "title": existing_title}
            pins = self.ask({k: v for k, v in first.items() if v is not None})["pins"]
            pins = self.ask({"op": "pin", "name": "second", "folder": folder, "title": title})["pins"]
            self.assertEqual(len(pins), 2 if adds else 1, (existing_folder, existing_title, folder, title))
            self.assertEqual(self.pins_file(), pins)
        bare = self.pins_file()[0]
        self.assertEqual(set(bare), {"id", "displayName"})
        self.assertEqual(str(uuid.UUID(bare["id"])).upper(), bare["id"])

    def test_unpinning_an_unknown_id_still_writes_the_file(self):
        self.ask({"op": "pin", "name": "kept", "folder": "/k"})
        os.remove(self.data + "/pins.json")
        pins = self.ask({"op": "unpin", "id": pane_id()})["pins"]
        self.assertEqual([pin["displayName"] for pin in pins], ["kept"])
        self.assertEqual(self.pins_file(), pins)

    def test_a_pin_without_a_display_name_makes_the_file_empty_after_a_backup(self):
        os.makedirs(self.data, exist_ok=True)
        raw = json.dumps([{"id": pane_id(), "displayName": "good"}, {"id": pane_id(), "folderPath": "/f"}])
        with open(self.data + "/pins.json", "w") as file:
            file.write(raw)
        self.assertEqual(self.ask({"op": "pins"})["pins"], [])
        self.assertEqual(self.pins_file(), [])
        backups = glob.glob(self.data + "/backups/pins.json-decode-failure-*.json")
        self.assertEqual(len(backups), 1, backups)
        with open(backups[0]) as file:
            self.assertEqual(file.read(), raw)

    def test_archives_trim_put_the_newest_first_and_undo_a_deletion(self):
        blank = self.ask({"op": "archive", "name": " \n\t "})
        padded = self.ask({"op": "archive", "name": "  logs ", "folder": "/srv"})
        self.assertEqual((blank["name"], padded["name"]), ("Tab", "logs"))
        self.assertNotIn("folderPath", blank)
        self.assertEqual(padded["folderPath"], "/srv")
        # Seconds since 2001-01-01, with a fraction, close to now.
        since_2001 = datetime.datetime.now(datetime.timezone.utc) - datetime.datetime(2001, 1, 1,
                                                                                      tzinfo=datetime.timezone.utc)
        self.assertAlmostEqual(padded["archivedAt"], since_2001.total_seconds(), delta=60)
        self.assertGreaterEqual(padded["archivedAt"], blank["archivedAt"])
        last = self.ask({"op": "archive", "name": "last"})
        before = self.ask({"op": "archives"})["archives"]
        self.assertEqual(before, [last, padded, blank])
        self.assertEqual(self.ask({"op": "deleteArchive", "id": pane_id()}), {"deleted": False})
        self.assertFalse(self.ask({"op": "undo"})["performed"])
        self.assertEqual(self.ask({"op": "deleteArchive", "id": padded["id"]}), {"deleted": True})
        after = [last, blank]
        self.assertEqual(self.ask({"op": "archives"})["archives"], after)
        self.assertEqual(self.ask({"op": "undo"}), {"performed": True, "archives": before})
        self.assertEqual(self.ask({"op": "redo"}), {"performed": True, "archives": after})
        self.assertEqual(self.ask({"op": "undo"}), {"performed": True, "archives": before})

    def test_bad_requests_are_answered_as_such(self):
        for request in [{"op": "summarize", "states": [{"agentState": "busy"}]},
                        {"op": "summarize", "states": [{"agentState": "idle", "foregroundStartedAt": "soon"}]},
                        {"op": "chooseManifestPane", "panes": [{"surfaceId": "x"}]},
                        {"op": "unpin", "id": "x"}, {"op": "deleteArchive", "id": "x"}]:
            self.assertEqual(self.ask(request)["error"]["code"], "bad_request", request)


if __name__ == "__main__":
    vorlix_panes_test.TOOL = sys.argv.pop(1)
    unittest.main()
