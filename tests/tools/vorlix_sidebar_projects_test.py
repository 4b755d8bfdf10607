#!/usr/bin/env python3
"""vorlix-sidebar's project pictures against a model of their rules written
here apart from the application's code: a project's initial and colour, its
menu, the hover bubble's place and the rail tile's look.

usage: vorlix_sidebar_projects_test.py PATH-TO-vorlix-sidebar
"""

import itertools
import json
import random
import subprocess
import sys

failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def ask(tool, *args):
    done = subprocess.run([tool, *args], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        return ("exit", done.returncode)
    return json.loads(done.stdout)


# The colour rule: spaces and tabs trimmed, one "#" dropped, six characters
# read as an unsigned hexadecimal number after at most one sign, "-" only
# for zero.
def model_colour(hex_text):
    if hex_text is None:
        return None
    text = hex_text.strip(" \t")
    if text.startswith("#"):
        text = text[1:]
    if len(text) != 6:
        return None
    sign, digits = ("", text)
    if text[0] in "+-":
        sign, digits = text[0], text[1:]
    if not digits or any(c not in "0123456789abcdefABCDEF" for c in digits):
        return None
    value = 0
    for c in digits:
        value = value * 16 + int(c, 16)
    if sign == "-" and value != 0:
        return None
    return "#%06X" % value


def check_glyphs(tool):
    initials = [("  acme ", "A"), ("émile", "É"), ("e\u0301mile", "E\u0301"),
                ("\U0001F469\u200D\U0001F4BBdev", "\U0001F469\u200D\U0001F4BB"), ("ßx", "SS"), ("   ", "•"),
                ("", "•"), ("\t\nzed\n", "Z")]
    for name, initial in initials:
        check(f"initial of {name!r}", ask(tool, "glyph", json.dumps(name), "null"), {"initial": initial, "color": None})
    named = ["#1E90FF", "1e90ff", " #1E90FF\t", "#FFF", "#1E90FF80", "#GG0000", "\n#1E90FF", "+1E90F", "-00000",
             "-00001", "", "#", None]
    rng = random.Random(157)
    alphabet = "0aF9g+-# \t\nx"
    drawn = ["".join(rng.choice(alphabet) for _ in range(rng.randint(4, 9))) for _ in range(150)]
    for hex_text in named + drawn:
        answer = ask(tool, "glyph", '"x"', json.dumps(hex_text))
        check(f"colour of {hex_text!r}", answer.get("color") if isinstance(answer, dict) else answer,
              model_colour(hex_text))
    check("same colour three ways", {ask(tool, "glyph", '"x"', json.dumps(t))["color"]
                                     for t in ("#1E90FF", "1e90ff", " #1E90FF\t")}, {"#1E90FF"})


def model_menu(project, run_actions):
    def item(title, role=None, symbol=None):
        return {"kind": "item", "title": title, "role": role, "symbol": symbol, "items": []}

    def sub(title, items):
        return {"kind": "submenu", "title": title, "role": None, "symbol": None, "items": items}

    sep = {"kind": "separator", "title": "", "role": None, "symbol": None, "items": []}
    rows = [item("Open in New Tab"), item("Project Settings…"), sep]
    if run_actions:
        rows += [sub("Run", [item(a["name"], symbol=a.get("icon")) for a in run_actions]), sep]
    if (project.get("folderPath") or "").strip():
        rows += [sub("Worktrees", [item("New Worktree…"), item("Manage Worktrees…")]), sep]
    rows += [item("Rename…"), item("Choose Icon…")]
    if project.get("iconPath") is not None:
        rows.append(item("Remove Icon"))
    if not project.get("isDefault"):
        rows += [sep, item("Show on Sidebar" if project.get("hiddenFromRail") else "Hide from Sidebar"), sep,
                 item("Delete", role="destructive")]
    return rows


def check_menus(tool):
    actions = [{"id": "6F1D2C47-9C1B-4C5F-8E0C-0B4C8A1E2F30", "name": "Build", "icon": "hammer"},
               {"id": "0D8E3A4B-1C2D-4E5F-8A9B-0C1D2E3F4A5B", "name": "Test"}]
    for folder, icon, default, hidden, runs in itertools.product((None, "", "  \n", "/src/acme"),
                                                                 (None, "", "/i.png"), (False, True),
                                                                 (False, True), ([], actions)):
        project = {"name": "acme", "folderPath": folder, "iconPath": icon, "isDefault": default,
                   "hiddenFromRail": hidden}
        request = {"project": project, "runActions": runs, "worktreeWindows": True}
        check(f"menu of {request}", ask(tool, "project-menu", json.dumps(request)), model_menu(project, runs))
    check("bad menu request", ask(tool, "project-menu", '{"runActions": []}'), ("exit", 2))


def model_place(edge, anchor, size, screens, main):
    ax, ay, aw, ah = anchor
    w, h = size
    x, y = {"top": (ax + aw / 2 - w / 2, ay + ah + 8), "leading": (ax - 8 - w, ay + ah / 2 - h / 2),
            "bottom": (ax + aw / 2 - w / 2, ay - 8 - h), "trailing": (ax + aw + 8, ay + ah / 2 - h / 2)}[edge]

    def meets(f):
        return (f[2] > 0 and f[3] > 0 and aw > 0 and ah > 0 and ax < f[0] + f[2] and f[0] < ax + aw
                and ay < f[1] + f[3] and f[1] < ay + ah)

    screen = next((s for s in screens if meets(s["frame"])), screens[main] if main is not None else None)
    if screen is None:
        return [x, y, w, h]
    vx, vy, vw, vh = screen["visible"]
    if edge == "top" and y + h > vy + vh:
        y = ay - 8 - h
    if edge == "bottom" and y < vy:
        y = ay + ah + 8
    if edge == "leading" and x < vx:
        x = ax + aw + 8
    if edge == "trailing" and x + w > vx + vw:
        x = ax - 8 - w
    x = min(max(x, vx + 4), max(vx, vx + vw - w - 4))
    y = min(max(y, vy + 4), max(vy, vy + vh - h - 4))
    return [x, y, w, h]


def check_placement(tool):
    laptop = {"frame": [0, 0, 1440, 900], "visible": [0, 0, 1440, 875]}
    side = {"frame": [1440, 0, 1000, 800], "visible": [1440, 40, 1000, 760]}
    named = [
        ("trailing", [1400, 400, 32, 32], [80, 24], [laptop], None, [1312, 404, 80, 24]),
        ("top", [500, 860, 40, 10], [80, 24], [laptop], None, [480, 828, 80, 24]),
        ("bottom", [500, 400, 40, 20], [2000, 24], [laptop], None, [0, 368, 2000, 24]),
        ("trailing", [5000, 400, 32, 32], [80, 24], [], None, [5040, 404, 80, 24]),
    ]
    rng = random.Random(18150)
    drawn = []
    for _ in range(120):
        edge = rng.choice(["top", "leading", "bottom", "trailing"])
        anchor = [rng.randint(-200, 2600), rng.randint(-100, 1000), rng.randint(0, 300), rng.randint(0, 60)]
        size = [rng.randint(1, 1600), rng.randint(1, 200)]
        screens = rng.choice([[], [laptop], [laptop, side], [side, laptop]])
        main = rng.choice([None] + list(range(len(screens))))
        drawn.append((edge, anchor, size, screens, main, None))
    for edge, anchor, size, screens, main, want in named + drawn:
        request = {"edge": edge, "anchor": anchor, "size": size, "screens": screens, "main": main}
        model = model_place(edge, anchor, size, screens, main)
        got = ask(tool, "bubble-place", json.dumps(request))
        check(f"place {request}", got, model)
        if want is not None:
            check(f"place {request} as written", got, want)
    check("unknown edge", ask(tool, "bubble-place", json.dumps({"edge": "left", "anchor": [0, 0, 1, 1],
                                                                 "size": [1, 1]})), ("exit", 2))


def model_tile(colour, active, tabs, drop, image, default):
    face = "image" if image else ("symbol" if default else "initial")
    if drop:
        border = {"color": "accent", "opacity": 1, "width": 2}
    elif active:
        border = {"color": "primary", "opacity": 0.9, "width": 2}
    elif model_colour(colour):
        border = {"color": "project", "opacity": 0.45, "width": 1}
    else:
        border = {"color": "primary", "opacity": 0.12, "width": 1}
    badge = None if tabs < 1 else ("99+" if tabs >= 100 else str(tabs))
    return {"face": face, "faceOpacity": 0.85 if image and not active else 1, "border": border, "badge": badge}


def check_tiles(tool):
    for colour, active, tabs, drop, image, default in itertools.product(
            (None, "#FF0000", "#FFF"), (False, True), (-3, 0, 1, 99, 100, 250), (False, True), (False, True),
            (False, True)):
        if tabs not in (0, 100) and (drop or default):
            continue  # the badge does not depend on them; keep the run short
        request = {"project": {"name": "acme", "colorHex": colour, "isDefault": default}, "isActive": active,
                   "tabCount": tabs, "isDropTarget": drop, "hasImage": image}
        check(f"tile {request}", ask(tool, "tile", json.dumps(request)),
              model_tile(colour, active, tabs, drop, image, default))


def main():
    tool = sys.argv[1]
    check_glyphs(tool)
    check_menus(tool)
    check_placement(tool)
    check_tiles(tool)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
