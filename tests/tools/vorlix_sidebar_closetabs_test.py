#!/usr/bin/env python3
"""vorlix-sidebar move-tab, close-menu and close-picker against rules
written here, apart from the application's code: a drop of a tab row in a
frame of pages, the close-tabs menu's texts, and the picker's state after
each command.

usage: vorlix_sidebar_closetabs_test.py PATH-TO-vorlix-sidebar
"""

import json
import random
import subprocess
import sys

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def ask(tool, command, request):
    done = subprocess.run([tool, command, json.dumps(request)], capture_output=True, text=True, timeout=60)
    check(f"exit of {command} {request}", done.returncode, 0)
    return json.loads(done.stdout) if done.returncode == 0 else None


def insert(order, page, anchor, after):
    """The order with `page` taken out and put right before or after `anchor`."""
    rest = [p for p in order if p != page]
    at = rest.index(anchor) + (1 if after else 0)
    return rest[:at] + [page] + rest[at:]


def to_position(order, page, position):
    """Taken out, then put before the remaining page at `position`, or last."""
    rest = [p for p in order if p != page]
    if not rest:
        return order
    if position < len(rest):
        return insert(order, page, rest[position], False)
    return insert(order, page, rest[-1], True)


def expected_move(request):
    """A fresh frame's pages are in their original order; the drop targets a
    place among the displayed rows. The selected page stays selected."""
    n, shown = request["tabs"], request["displayed"]
    s, d = request["source"], request["destination"]
    order = list(range(n))
    unchanged = {"order": order, "current": request["selected"], "refreshed": False}
    if s >= n:
        return unchanged
    if s not in shown:
        target = d - 1 if s < d else d
        if target == s:
            return unchanged
        moved = to_position(order, s, target)
    else:
        i = shown.index(s)
        c = d - 1 if i < d else d
        if c == i:
            return unchanged
        others = [p for p in shown if p != s]
        if not others:
            moved = to_position(order, s, max(d - 1, 0))
        elif c < len(others):
            moved = insert(order, s, others[max(c, 0)], False)
        else:
            moved = insert(order, s, others[-1], True)
    return {"order": moved, "current": request["selected"], "refreshed": True}


def check_moves(tool):
    three = {"tabs": 3, "displayed": [0, 1, 2], "selected": 0, "source": 0}
    for destination, order in ((1, [0, 1, 2]), (3, [1, 2, 0]), (2, [1, 0, 2])):
        got = ask(tool, "move-tab", {**three, "destination": destination})
        check(f"first of three to {destination}", got and got["order"], order)
    rng = random.Random(156)
    for _ in range(150):
        n = rng.randint(1, 6)
        shown = sorted(rng.sample(range(n), rng.randint(1, n)))
        request = {
            "tabs": n,
            "displayed": shown,
            "source": rng.randrange(n),
            "destination": rng.randint(0, len(shown) if rng.random() < 0.8 else n),
            "selected": rng.randrange(n),
        }
        check(f"move-tab {request}", ask(tool, "move-tab", request), expected_move(request))


def check_menu(tool):
    for count, inactive, scoped in ((0, 0, False), (0, 0, True), (5, 0, True), (7, 2, False)):
        got = ask(tool, "close-menu", {"count": count, "inactiveCount": inactive, "scopedToProject": scoped})
        every = "Close All Project Tabs" if scoped else "Close All Tabs"
        items = got["items"] if got else []
        check(f"menu items {count} {inactive} {scoped}", [i["title"] for i in items],
              [f"Close Inactive ({inactive})", f"{every} ({count})", None, "Choose & Close…"])
        check(f"menu enabling {count} {inactive} {scoped}", [items[0]["enabled"], items[1]["enabled"], items[3]["enabled"]]
              if len(items) == 4 else None, [inactive != 0, True, count != 0])
        check(f"menu title {scoped}", got and got["title"], "Close Project Tabs" if scoped else "Close Tabs")
        check(f"menu tooltip {scoped}", got and got["tooltip"],
              "Close tabs tagged with the current project — pick the variant from the menu."
              if scoped else "Close tabs in this window — pick the variant from the menu.")
        check(f"menu count {count}", got and got["countText"], str(count))


def picker(tool, lines):
    done = subprocess.run([tool, "close-picker"], input="\n".join(lines) + "\n", capture_output=True, text=True,
                          timeout=60)
    check("exit of close-picker", done.returncode, 0)
    return done.stdout.splitlines()


def check_picker(tool):
    rows = [{"id": 11, "title": "build", "agentActive": False}, {"id": 12, "title": "agent", "agentActive": True},
            {"id": 13, "title": "logs", "agentActive": False}, {"id": 14, "title": "more", "agentActive": False}]
    answers = picker(tool, ["scoped true", "rows " + json.dumps(rows), "open", "state", "close", "load", "state",
                            "toggle 12", "inactive", "state", "all", "none", "state", "close",
                            "toggle 11", "toggle 12", "toggle 14", "state", "close"])
    if len(answers) != 19:
        failures.append(f"picker answers: {answers!r}")
        return
    check("commands answer ok", [answers[i] for i in (0, 1, 2, 5, 7, 8, 10, 11, 14, 15, 16)], ["ok"] * 11)
    fresh, loaded, inactive, cleared, three = (json.loads(answers[i]) for i in (3, 6, 9, 12, 17))
    check("fresh", fresh, {"title": "Close Project Tabs", "status": "Loading…", "body": "loading",
                           "quickEnabled": False, "inactiveEnabled": False, "closeTitle": "Close",
                           "closeEnabled": False, "selection": []})
    check("close while loading", answers[4], "disabled")
    check("loaded", (loaded["status"], loaded["body"], loaded["quickEnabled"], loaded["selection"]),
          ("0 of 4 selected", "rows", True, []))
    check("inactive only", inactive["selection"], [11, 13, 14])
    check("all then none", (cleared["selection"], cleared["closeEnabled"]), ([], False))
    check("close when none", answers[13], "disabled")
    check("three", (three["closeTitle"], three["closeEnabled"]), ("Close 3", True))
    check("closed ids", json.loads(answers[18]), [11, 12, 14])

    busy = picker(tool, ["rows " + json.dumps([{"id": 1, "title": "a", "agentActive": True}]), "open", "load", "state"])
    check("all agent-active", json.loads(busy[-1])["inactiveEnabled"], False)
    empty = picker(tool, ["rows []", "open", "load", "state"])
    check("empty", (json.loads(empty[-1])["body"], json.loads(empty[-1])["status"]), ("empty", "0 of 0 selected"))


def main():
    tool = sys.argv[1]
    check_moves(tool)
    check_menu(tool)
    check_picker(tool)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
