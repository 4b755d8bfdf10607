#!/usr/bin/env python3
"""vorlix-splitview against a layout model written here, apart from the
application's code: each split lays out its two parts inside the rectangle
its parent gives it, widgets take the floating edges rounded half away from
zero, and drags, double clicks, accessibility, drop zones, drops and
comparisons follow the rules of a split view as stated for its users.

First hand-written cases with the numbers worked out by hand; then random
trees, sizes and gestures, where every answer of the tool must be the
model's.

usage: vorlix_splitview_test.py PATH-TO-vorlix-splitview
"""

import json
import math
import random
import subprocess
import sys

LINE = 1
HIT_EXTRA = 10
MIN_SIZE = 10
DRAG_START = 10


def rnd(x):
    """Half away from zero."""
    return math.floor(x + 0.5) if x >= 0 else -math.floor(-x + 0.5)


# A node: ("leaf", name) or ("split", "horizontal" | "vertical", ratio, left, right).
def leaf(name):
    return ("leaf", name)


def split(direction, ratio, left, right):
    return ("split", direction, ratio, left, right)


def leaves(node):
    return [node[1]] if node[0] == "leaf" else leaves(node[3]) + leaves(node[4])


def node_at(node, path):
    for step in path:
        node = node[3] if step == "L" else node[4]
    return node


def replaced(node, path, new):
    if not path:
        return new
    kind, direction, ratio, left, right = node
    if path[0] == "L":
        return split(direction, ratio, replaced(left, path[1:], new), right)
    return split(direction, ratio, left, replaced(right, path[1:], new))


def coded_node(node):
    if node[0] == "leaf":
        return {"view": {"name": node[1]}}
    return {"split": {"direction": {node[1]: {}}, "ratio": node[2],
                      "left": coded_node(node[3]), "right": coded_node(node[4])}}


def coded(root, zoom):
    tree = {"version": 1, "root": coded_node(root)}
    if zoom is not None:
        tree["zoomed"] = {"path": [{"left" if s == "L" else "right": {}} for s in zoom]}
    return tree


def parts(direction, x, y, w, h, ratio):
    """The two parts, the centre, the line and the hit area of a split in (x, y, w, h)."""
    if direction == "horizontal":
        a = w * ratio - LINE / 2
        a -= math.fmod(a, 1)
        second_x = a + LINE / 2
        return ((x, y, a, h), (x + second_x, y, w - second_x, h), (x + a, y + h / 2),
                (x + a - LINE / 2, y, LINE, h),
                (x + a - (LINE + HIT_EXTRA) / 2, y, LINE + HIT_EXTRA, h))
    b = h * ratio - LINE / 2
    b -= math.fmod(b, 1)
    second_y = b + LINE / 2
    return ((x, y, w, b), (x, y + second_y, w, h - second_y), (x + w / 2, y + b),
            (x, y + b - LINE / 2, w, LINE),
            (x, y + b - (LINE + HIT_EXTRA) / 2, w, LINE + HIT_EXTRA))


def pixels(r):
    x, y, w, h = r
    left, top = rnd(x), rnd(y)
    return [left, top, rnd(x + w) - left, rnd(y + h) - top]


def layout(root, zoom, width, height):
    """{name: (model, rect)} of the shown panes and {path: divider} in pre-order."""
    panes, dividers = {}, []

    def place(node, path, area):
        if node[0] == "leaf":
            panes[node[1]] = (list(area), pixels(area))
            return
        first, second, centre, line, hit = parts(node[1], *area, node[2])
        dividers.append({"path": path or "-", "model": list(centre), "line": pixels(line),
                         "hit": pixels(hit), "split": area, "node": node})
        place(node[3], path + "L", first)
        place(node[4], path + "R", second)

    drawn = node_at(root, zoom) if zoom is not None else root
    place(drawn, zoom or "", (0, 0, width, height))
    return panes, dividers


def expected_layout(root, zoom, width, height):
    panes, dividers = layout(root, zoom, width, height)
    listed = []
    for name in leaves(root):
        entry = {"name": name, "visible": name in panes}
        if name in panes:
            entry["model"], entry["rect"] = panes[name]
        listed.append(entry)
    return {"panes": listed,
            "dividers": [{k: d[k] for k in ("path", "model", "line", "hit")} for d in dividers]}


class Model:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.root, self.zoom = None, None

    def divider(self, path):
        return next(d for d in layout(self.root, self.zoom, self.width, self.height)[1] if d["path"] == path)

    def resize(self, path, ratio):
        node = node_at(self.root, "" if path == "-" else path)
        op = {"op": "resize", "path": path, "from": node[2], "ratio": ratio}
        self.root = replaced(self.root, "" if path == "-" else path, split(node[1], ratio, node[3], node[4]))
        return op

    def drag(self, path, points):
        divider = self.divider(path)
        sx, sy, sw, sh = divider["split"]
        horizontal = divider["node"][1] == "horizontal"
        press = divider["model"]
        ops, dragging = [], False
        for x, y in points:
            if not dragging and math.hypot(x - press[0], y - press[1]) < DRAG_START:
                continue
            dragging = True
            ratio = node_at(self.root, "" if path == "-" else path)[2]
            extent = sw if horizontal else sh
            p = (x - sx) if horizontal else (y - sy)
            if extent <= 2 * MIN_SIZE:
                continue
            placed = rnd(min(extent - MIN_SIZE, max(MIN_SIZE, p)))
            if placed == rnd(extent * ratio):
                continue
            ops.append(self.resize(path, placed / extent))
        return ops

    def dblclick(self, path):
        return [{"op": "equalize", "leaf": leaves(node_at(self.root, "" if path == "-" else path))[0]}]

    def a11y(self, path, adjustment=None):
        node = node_at(self.root, "" if path == "-" else path)
        vertical = node[1] == "vertical"
        if adjustment is None:
            return {"label": "Vertical split divider" if vertical else "Horizontal split divider",
                    "hint": "Drag to resize the top and bottom panes" if vertical
                    else "Drag to resize the left and right panes",
                    "value": "%d%%" % int(node[2] * 100)}
        ratio = min(node[2] + 0.025, 0.9) if adjustment == "increment" else max(node[2] - 0.025, 0.1)
        return [] if ratio == node[2] else [self.resize(path, ratio)]

    def drop(self, source, target, x, y):
        if source == target:
            return {"zone": None, "highlight": None, "ops": []}
        rect = layout(self.root, self.zoom, self.width, self.height)[0][target][1]
        w, h = rect[2], rect[3]
        where = zone(w, h, x, y)
        halves = {"top": (0, 0, w, h / 2), "bottom": (0, h / 2, w, h - h / 2),
                  "left": (0, 0, w / 2, h), "right": (w / 2, 0, w - w / 2, h)}
        return {"zone": where, "highlight": pixels(halves[where]),
                "ops": [{"op": "drop", "payload": source, "destination": target, "zone": where}]}


def zone(w, h, x, y):
    rx, ry = x / w, y / h
    nearest = min(rx, 1 - rx, ry, 1 - ry)
    for name, value in (("left", rx), ("right", 1 - rx), ("top", ry)):
        if nearest == value:
            return name
    return "bottom"


def diff(left, right):
    lhs, rhs = left.split("\n"), right.split("\n")
    rows = []
    for i in range(max(len(lhs), len(rhs))):
        a = lhs[i] if i < len(lhs) else ""
        b = rhs[i] if i < len(rhs) else ""
        rows.append([i + 1, a, b, a != b])
    count = sum(1 for row in rows if row[3])
    return {"rows": rows, "footer": "%d mismatched line%s" % (count, "" if count == 1 else "s")}


def close(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return isinstance(a, (int, float)) and isinstance(b, (int, float)) and abs(a - b) < 1e-9
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(close(a[k], b[k]) for k in a)
    return a == b


class Tool:
    def __init__(self, path, width, height):
        self.process = subprocess.Popen([path, str(width), str(height)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().rstrip("\n")
        try:
            return json.loads(answer)
        except ValueError:
            return answer

    def close(self):
        self.process.stdin.close()
        assert self.process.wait(timeout=30) == 0


failures = []


def check(what, got, want):
    if not close(got, want):
        failures.append("%s\n  tool:  %s\n  model: %s" % (what, json.dumps(got), json.dumps(want)))


def hand_cases(path):
    tool = Tool(path, 800, 600)
    two = split("horizontal", 0.5, leaf("A"), leaf("B"))
    check("tree", tool.ask("tree " + json.dumps(coded(two, None))), "ok")
    got = tool.ask("layout")
    check("800 wide: first pane", got["panes"][0]["model"], [0, 0, 399, 600])
    check("800 wide: second pane", got["panes"][1]["model"], [399.5, 0, 400.5, 600])
    check("800 wide: line column", got["dividers"][0]["line"], [399, 0, 1, 600])
    check("drag to 3", tool.ask("drag - 380 300 3 300"),
          [{"op": "resize", "path": "-", "from": 0.5, "ratio": 380 / 800},
           {"op": "resize", "path": "-", "from": 380 / 800, "ratio": 10 / 800}])
    check("drag past the far edge", tool.ask("drag - 900 300"),
          [{"op": "resize", "path": "-", "from": 10 / 800, "ratio": 790 / 800}])
    check("drag within the point", tool.ask("drag - 790.3 200 790.4 200"), [])
    check("double click", tool.ask("dblclick -"), [{"op": "equalize", "leaf": "A"}])
    check("zone centre", tool.ask("zone 200 100 100 50"), "left")
    check("zone right", tool.ask("zone 200 100 180 50"), "right")
    check("zone top", tool.ask("zone 200 100 100 5"), "top")
    check("zone corner", tool.ask("zone 200 100 10 5"), "left")
    check("drop on itself", tool.ask("drop A A 5 5"), {"zone": None, "highlight": None, "ops": []})
    check("tree error", tool.ask('tree {"version": 2}'), "error Unsupported SplitTree version: 2")
    check("diff", tool.ask('diff ["a\\nb", "a\\nc\\nd"]'), diff("a\nb", "a\nc\nd"))
    check("diff of nothing", tool.ask('diff ["", ""]'), {"rows": [[1, "", "", False]], "footer": "0 mismatched lines"})
    tool.close()
    tool = Tool(path, 801, 600)
    tool.ask("tree " + json.dumps(coded(two, None)))
    got = tool.ask("layout")
    check("801 wide: panes", [p["model"] for p in got["panes"]], [[0, 0, 400, 600], [400.5, 0, 400.5, 600]])
    check("801 wide: divider", got["dividers"][0]["model"], [400, 300])
    tool.ask("tree " + json.dumps(coded(split("horizontal", 0.89, leaf("A"), leaf("B")), None)))
    check("increment at 0.89", tool.ask("a11y - increment"),
          [{"op": "resize", "path": "-", "from": 0.89, "ratio": 0.9}])
    check("increment at 0.9", tool.ask("a11y - increment"), [])
    check("value at 0.9", tool.ask("a11y -")["value"], "90%")
    tool.close()


def random_node(rng, names, depth):
    if depth == 0 or len(names) == 1 or rng.random() < 0.25:
        return leaf(names.pop(0)) if len(names) else None
    count = rng.randint(1, len(names) - 1)
    left_names, right_names = names[:count], names[count:]
    del names[:]
    direction = rng.choice(["horizontal", "vertical"])
    ratio = rng.choice([0.5, 0.3, 0.7, 0.25, 0.62, round(rng.uniform(0.1, 0.9), 3)])
    return split(direction, ratio, random_node(rng, left_names, depth - 1) or leaf("X%d" % depth),
                 random_node(rng, right_names, depth - 1) or leaf("Y%d" % depth))


def paths(node, path=""):
    if node[0] == "leaf":
        return [path]
    return [path] + paths(node[3], path + "L") + paths(node[4], path + "R")


def random_session(path, rng):
    width, height = rng.randint(200, 1400), rng.randint(150, 900)
    tool, model = Tool(path, width, height), Model(width, height)
    for _ in range(3):
        names = ["P%d" % i for i in range(rng.randint(1, 6))]
        root = random_node(rng, list(names), 4)
        all_paths = paths(root)
        zoom = rng.choice(all_paths) if rng.random() < 0.25 else None
        model.root, model.zoom = root, zoom
        check("tree", tool.ask("tree " + json.dumps(coded(root, zoom))), "ok")
        check("layout %dx%d %s zoom=%s" % (width, height, root, zoom), tool.ask("layout"),
              expected_layout(model.root, zoom, width, height))
        # Controllers zoom only leaves: a split zoomed is drawn, never resized,
        # as a resize inside it leaves the tree's zoomed node as it was.
        splits = [d["path"] for d in layout(model.root, zoom, width, height)[1]] if zoom is None else []
        for _ in range(4):
            if not splits:
                break
            at = rng.choice(splits)
            kind = rng.choice(["drag", "dblclick", "a11y", "a11y increment", "a11y decrement"])
            if kind == "drag":
                d = model.divider(at)
                x, y = d["model"]
                points = [(x + rng.choice([0, 0.3, 4, 11, -15, 60, -3000, 3000]), y + rng.choice([0, 2, -12, 40]))
                          for _ in range(rng.randint(1, 5))]
                line = "drag %s %s" % (at, " ".join("%g %g" % p for p in points))
                check("%s on %s" % (line, model.root), tool.ask(line), model.drag(at, points))
            elif kind == "dblclick":
                check("dblclick %s" % at, tool.ask("dblclick " + at), model.dblclick(at))
            else:
                words = kind.split()
                check("%s %s on %s" % (kind, at, model.root), tool.ask(" ".join([words[0], at] + words[1:])),
                      model.a11y(at, *words[1:]))
            check("layout after %s" % kind, tool.ask("layout"), expected_layout(model.root, zoom, width, height))
        shown = [name for name, _ in layout(model.root, zoom, width, height)[0].items()]
        everyone = leaves(model.root)
        for _ in range(3):
            source, target = rng.choice(everyone), rng.choice(shown)
            rect = layout(model.root, zoom, width, height)[0][target][1]
            x, y = rng.randint(0, max(rect[2] - 1, 0)), rng.randint(0, max(rect[3] - 1, 0))
            line = "drop %s %s %d %d" % (source, target, x, y)
            check(line, tool.ask(line), model.drop(source, target, x, y))
        w, h = rng.randint(1, 500), rng.randint(1, 500)
        x, y = rng.randint(0, w), rng.randint(0, h)
        check("zone %d %d %d %d" % (w, h, x, y), tool.ask("zone %d %d %d %d" % (w, h, x, y)), zone(w, h, x, y))
        texts = ["\n".join(rng.choice(["a", "b", "", "ls -l"]) for _ in range(rng.randint(1, 5))) for _ in range(2)]
        check("diff %r" % texts, tool.ask("diff " + json.dumps(texts)), diff(*texts))
    tool.close()


def main():
    path = sys.argv[1]
    hand_cases(path)
    rng = random.Random(129)
    for _ in range(12):
        random_session(path, rng)
    for failure in failures[:20]:
        print(failure)
    if failures:
        print("%d disagreements" % len(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
