#!/usr/bin/env python3
"""vorlix-sidebar displayed and tab-title against a filter and a title rule
written here, apart from the application's code: fixed cases with the
answers expected of each, then random tab sets over a few projects and
workspaces, each answer checked against the filter below.

usage: vorlix_sidebar_tablist_test.py PATH-TO-vorlix-sidebar
"""

import json
import random
import subprocess
import sys
import uuid

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def run(tool, *args):
    return subprocess.run([tool, *args], capture_output=True, text=True, timeout=60)


def ask(tool, command, request):
    done = run(tool, command, json.dumps(request))
    check(f"exit of {command} {request}", done.returncode, 0)
    return done.stdout


def kept_by_filter(request):
    """The positions a sidebar lists: every tab, unless the current project
    narrows it to its tabs in its active workspace or in none."""
    current = request.get("currentProjectId")
    if request["mode"] == "all" or current is None:
        return list(range(len(request["tabs"])))
    active = None
    for project in request["projects"]:
        if project["id"] == current:
            active = project.get("activeWorkspaceId")
            break
    kept = []
    for position, tab in enumerate(request["tabs"]):
        if tab.get("projectId") != current:
            continue
        workspace = tab.get("workspaceId")
        if active is None or workspace is None or workspace == active:
            kept.append(position)
    return kept


def fresh():
    return str(uuid.uuid4()).upper()


def fixed_displayed(tool):
    p, q, w, w2 = fresh(), fresh(), fresh(), fresh()
    tabs = [{"projectId": p, "workspaceId": w}, {"projectId": q}, {"projectId": p, "workspaceId": None},
            {"projectId": p, "workspaceId": w2}, {}, {"projectId": p, "workspaceId": w}]
    cases = [
        ("all", p, [{"id": p, "activeWorkspaceId": w}], [0, 1, 2, 3, 4, 5]),
        ("currentProject", None, [{"id": p, "activeWorkspaceId": w}], [0, 1, 2, 3, 4, 5]),
        ("currentProject", p, [{"id": p, "activeWorkspaceId": w}], [0, 2, 5]),
        ("currentProject", p, [{"id": p, "activeWorkspaceId": None}], [0, 2, 3, 5]),
        ("currentProject", p, [{"id": q, "activeWorkspaceId": w}], [0, 2, 3, 5]),
        ("currentProject", q, [], [1]),
        ("currentProject", fresh(), [], []),
    ]
    for mode, current, projects, expected in cases:
        request = {"mode": mode, "currentProjectId": current, "projects": projects, "tabs": tabs}
        check(f"displayed {mode} {current} {projects}", json.loads(ask(tool, "displayed", request)), expected)
    check("displayed of no tabs",
          json.loads(ask(tool, "displayed", {"mode": "currentProject", "currentProjectId": p,
                                             "projects": [], "tabs": []})), [])


def random_displayed(tool, seed):
    rng = random.Random(seed)
    projects = [fresh() for _ in range(3)]
    workspaces = [fresh() for _ in range(3)]
    for round_ in range(40):
        listed = [{"id": project, "activeWorkspaceId": rng.choice(workspaces + [None])}
                  for project in projects if rng.random() < 0.7]
        tabs = []
        for _ in range(rng.randrange(0, 9)):
            tab = {}
            if rng.random() < 0.85:
                tab["projectId"] = rng.choice(projects)
            if rng.random() < 0.6:
                tab["workspaceId"] = rng.choice(workspaces)
            tabs.append(tab)
        request = {"mode": rng.choice(["all", "currentProject", "currentProject"]),
                   "currentProjectId": rng.choice(projects + [None, fresh()]),
                   "projects": listed, "tabs": tabs}
        got = json.loads(ask(tool, "displayed", request))
        check(f"displayed seed {seed} round {round_} {request}", got, kept_by_filter(request))


def title_by_rule(request):
    override = request.get("titleOverride")
    if request["controller"] != "other" and override:
        return override
    return request.get("windowTitle") or "Terminal"


def tab_titles(tool):
    for controller in ["terminal", "base", "other"]:
        for override in [None, "", "Build", "ünïcode tab"]:
            for window in ["", "zsh — ~/src"]:
                request = {"controller": controller, "titleOverride": override, "windowTitle": window}
                check(f"tab-title {request}", ask(tool, "tab-title", request), title_by_rule(request) + "\n")


def refusals(tool):
    for command, request in [
        ("displayed", {"mode": "some", "projects": [], "tabs": []}),
        ("displayed", {"mode": "all", "projects": [], "tabs": [{"projectId": "not-a-uuid"}]}),
        ("displayed", {"mode": "all", "tabs": []}),
        ("displayed", []),
        ("tab-title", {"controller": "window", "windowTitle": "x"}),
        ("tab-title", {"controller": "base", "titleOverride": 3}),
    ]:
        done = run(tool, command, json.dumps(request))
        check(f"exit of {command} {request}", done.returncode, 2)
        check(f"output of {command} {request}", done.stdout, "")
    check("exit of displayed with bad JSON", run(tool, "displayed", "{").returncode, 2)


def main():
    tool = sys.argv[1]
    fixed_displayed(tool)
    for seed in range(5):
        random_displayed(tool, seed)
    tab_titles(tool)
    refusals(tool)
    for failure in failures[:40]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
