#!/usr/bin/env python3
"""vorlix-sidebar badges, spinner, stats and tab-row against rules written
here, apart from the application's code: fixed cases with the answers
expected of each, then random samples whose texts are formatted again below
(Python's own rounding and arithmetic) and compared.

usage: vorlix_sidebar_tabrow_test.py PATH-TO-vorlix-sidebar
"""

import json
import math
import random
import subprocess
import sys
import uuid

failures = []
MIB = 1048576


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def ask(tool, command, argument):
    done = subprocess.run([tool, command, argument], capture_output=True, text=True, timeout=60)
    check(f"exit of {command} {argument}", done.returncode, 0)
    return json.loads(done.stdout) if done.returncode == 0 else None


def memory(rss):
    """The statistics line's memory text, or None."""
    if rss == 0:
        return None
    m = rss / MIB
    return "%.0fM" % m if m < 1024 else "%.1fG" % (m / 1024)


def cpu(percent):
    return "%.0f%%" % percent if percent >= 0.5 else None


def duration(seconds):
    if seconds is None or seconds < 5:
        return None
    return "%.0fs" % seconds if seconds < 60 else f"{math.trunc(seconds / 60)}m"


def check_badges(tool):
    everything = {"summary": {"agentState": "working", "agentReason": None, "runningFor": 10,
                              "hasUnreadOutput": True, "isDirty": True, "failedExitCode": 2},
                  "eligible": True}
    answer = ask(tool, "badges", json.dumps(everything))
    check("every badge", answer["badges"], ["unread", "attention", "agent:working", "spinner", "exit:2"])
    lines = answer["tooltip"].split("\n")
    check("tooltip line count", len(lines), 5)
    check("tooltip lines but the time", [lines[0], lines[1], lines[2], lines[4]],
          ["New output since this tab was focused",
           "This tab needs attention — last command failed or was flagged",
           "Agent is working", "Last command exited with code 2"])
    check("running line", lines[3].startswith("Running since "), True)

    cases = [
        ({"agentState": "idle", "agentReason": "done"}, False, ["agent:idle"], ""),
        ({"agentState": "waiting"}, False, ["agent:waiting"], "Agent is waiting for input"),
        ({"agentState": "error", "agentReason": "quota"}, False, ["agent:error"], "quota"),
        ({"runningFor": 1}, False, ["agent:idle"], ""),
        ({"runningFor": None}, True, ["agent:idle"], ""),
        ({"failedExitCode": -1}, False, ["agent:idle", "exit:-1"], "Last command exited with code -1"),
    ]
    for summary, eligible, badges, tooltip in cases:
        answer = ask(tool, "badges", json.dumps({"summary": summary, "eligible": eligible}))
        check(f"badges of {summary}", answer["badges"], badges)
        check(f"tooltip of {summary}", answer["tooltip"], tooltip)


def check_spinner(tool):
    for seconds, expected in [("null", {"eligible": False, "timerIn": None}),
                              ("0", {"eligible": False, "timerIn": 3.0}),
                              ("2.5", {"eligible": False, "timerIn": 0.5}),
                              ("3", {"eligible": True, "timerIn": None}),
                              ("10", {"eligible": True, "timerIn": None})]:
        check(f"spinner {seconds}", ask(tool, "spinner", seconds), expected)


def check_stats(tool, rng):
    fixed = [
        ({"rss": 0, "cpu": 0.4, "lastDuration": 4.9}, {"rss": None, "cpu": None, "lastDuration": None}),
        ({"rss": 512 * MIB, "cpu": 12.4, "lastDuration": 5}, {"rss": "512M", "cpu": "12%", "lastDuration": "5s"}),
        ({"rss": int(1023.6 * MIB), "lastDuration": 59.4}, {"rss": "1024M", "cpu": None, "lastDuration": "59s"}),
        ({"rss": 1024 * MIB, "lastDuration": 60}, {"rss": "1.0G", "cpu": None, "lastDuration": "1m"}),
        ({"rss": 1536 * MIB, "lastDuration": 119}, {"rss": "1.5G", "cpu": None, "lastDuration": "1m"}),
        ({"lastDuration": 3725}, {"rss": None, "cpu": None, "lastDuration": "62m"}),
    ]
    for request, expected in fixed:
        answer = ask(tool, "stats", json.dumps(request))
        check(f"stats {request}", {k: answer[k] for k in expected}, expected)
        check(f"tooltip of {request}", answer["durationTooltip"], "Last command duration")
    running = ask(tool, "stats", json.dumps({"lastDuration": 30, "foregroundPid": 4242}))
    check("tooltip while running", running["durationTooltip"], "Previous command duration (a new one is running)")
    check("duration while running", running["lastDuration"], "30s")

    for _ in range(200):
        rss = rng.choice([0, rng.randrange(1, 4096 * MIB)])
        percent = round(rng.uniform(0, 400), 1)
        seconds = rng.choice([None, round(rng.uniform(0, 8000), 2)])
        request = {"rss": rss, "cpu": percent, "lastDuration": seconds}
        answer = ask(tool, "stats", json.dumps(request))
        check(f"random stats {request}", [answer["rss"], answer["cpu"], answer["lastDuration"]],
              [memory(rss), cpu(percent), duration(seconds)])


def menu_titles(pinned, restart_enabled, move_enabled):
    return [
        {"title": "Unpin Tab" if pinned else "Pin Tab", "enabled": True, "role": "normal"},
        {"title": "Restart With Last Command", "enabled": restart_enabled, "role": "normal"},
        {"title": None},
        {"title": "Rename…", "enabled": True, "role": "normal"},
        {"title": "Show Process Tree…", "enabled": True, "role": "normal"},
        {"title": "Move to Project", "enabled": move_enabled, "role": "normal"},
        {"title": None},
        {"title": "Archive", "enabled": True, "role": "normal"},
        {"title": "Close Tab", "enabled": True, "role": "destructive"},
    ]


def check_tab_row(tool, rng):
    web, api = str(uuid.uuid4()), str(uuid.uuid4())
    projects = [{"id": web, "name": "web"}, {"id": api, "name": "api"}]
    base = {"title": "shell", "isActive": False, "isPinned": False, "runtime": None, "manifestTitle": None,
            "currentProjectId": None, "projects": [], "showProjectIcon": True}

    def row(**changes):
        return ask(tool, "tab-row", json.dumps({**base, **changes}))

    check("plain", row(), {"shownTitle": "shell", "accessibilityLabel": "Tab: shell",
                           "hint": "Activate this tab. Double-click to rename.",
                           "menu": menu_titles(False, False, False), "moveToProject": []})
    check("blank manifest title", row(manifestTitle=" \n ")["shownTitle"], "shell")
    runtime = {"gitBranch": "main", "venvLabel": "venv", "lastCommand": None, "foregroundArgv": None}
    check("full title", row(manifestTitle=" build ", runtime=runtime)["shownTitle"], "build · main · venv")
    check("empty branch", row(runtime={**runtime, "gitBranch": ""})["shownTitle"], "shell ·  · venv")
    check("active hint", row(isActive=True)["hint"], "Active tab. Double-click to rename.")
    check("pinned", row(isPinned=True)["menu"][0]["title"], "Unpin Tab")
    check("restart with argv only", row(runtime={"foregroundArgv": "top"})["menu"][1]["enabled"], True)
    check("restart without commands", row(runtime={})["menu"][1]["enabled"], False)

    with_project = row(currentProjectId=api, projects=projects)
    check("label with project", with_project["accessibilityLabel"], "Tab: shell, project api")
    check("move with project", with_project["moveToProject"],
          [{"title": "No Project", "checked": False}, {"title": None},
           {"title": "web", "checked": False}, {"title": "api", "checked": True}])
    check("label without glyphs", row(currentProjectId=api, projects=projects, showProjectIcon=False)
          ["accessibilityLabel"], "Tab: shell")
    check("label of a missing project", row(currentProjectId=str(uuid.uuid4()), projects=projects)
          ["accessibilityLabel"], "Tab: shell")
    check("move without project", row(projects=projects)["moveToProject"],
          [{"title": "web", "checked": False}, {"title": "api", "checked": False}])
    check("move enabled by an own project alone", row(currentProjectId=web)["menu"][5]["enabled"], True)

    for _ in range(60):
        branch = rng.choice([None, "", "main", "feature/x"])
        venv = rng.choice([None, "", ".venv"])
        title = rng.choice([None, "", "  ", " vim ", "make\n"])
        answer = row(manifestTitle=title, runtime={"gitBranch": branch, "venvLabel": venv})
        shown = title.strip() if title and title.strip() else "shell"
        shown += "".join(" · " + part for part in (branch, venv) if part is not None)
        check(f"random title {title!r} {branch!r} {venv!r}", answer["shownTitle"], shown)


def main():
    tool = sys.argv[1]
    rng = random.Random(158)
    check_badges(tool)
    check_spinner(tool)
    check_stats(tool, rng)
    check_tab_row(tool, rng)
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


main()
