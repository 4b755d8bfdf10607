#!/usr/bin/env python3
"""vorlix-splittree against a model of the split tree written here, apart
from the application's code: nested tuples for nodes, lists for paths.

First a list of hand-written cases, each answer checked against both the
tool and the model; then a few hundred random command sequences, where
every answer of the tool must be the model's. The structural hash depends on
the views' addresses, so it is checked as a property: within a run, equal
shapes hash equal and different shapes apart.

usage: vorlix_splittree_test.py PATH-TO-vorlix-splittree
"""

import json
import math
import random
import re
import subprocess
import sys

# A node: ("leaf", name) or ("split", "h" | "v", ratio, left, right). Tuple
# equality is the tree's node equality: a name is one view, ratios exact.


def leaf(name):
    return ("leaf", name)


def split(direction, ratio, left, right):
    return ("split", direction, ratio, left, right)


def is_leaf(node):
    return node[0] == "leaf"


def leaves(node):
    return [node[1]] if is_leaf(node) else leaves(node[3]) + leaves(node[4])


def outermost(node, side):
    while not is_leaf(node):
        node = node[3] if side == "L" else node[4]
    return node[1]


def path_to(node, target):
    if node == target:
        return []
    if is_leaf(node):
        return None
    for step, child in (("L", node[3]), ("R", node[4])):
        rest = path_to(child, target)
        if rest is not None:
            return [step] + rest
    return None


def node_at(node, path):
    for step in path:
        if is_leaf(node):
            return None
        node = node[3] if step == "L" else node[4]
    return node


def rebuilt(node, path, replacement):
    if not path:
        return replacement
    _, direction, ratio, left, right = node
    if path[0] == "L":
        return split(direction, ratio, rebuilt(left, path[1:], replacement), right)
    return split(direction, ratio, left, rebuilt(right, path[1:], replacement))


def dimensions(node):
    if is_leaf(node):
        return (1, 1)
    (lw, lh), (rw, rh) = dimensions(node[3]), dimensions(node[4])
    return (lw + rw, max(lh, rh)) if node[1] == "h" else (max(lw, rw), lh + rh)


def layout(node, x, y, w, h, slots=None):
    """Pre-order [(node, (x, y, w, h))]."""
    slots = [] if slots is None else slots
    slots.append((node, (x, y, w, h)))
    if not is_leaf(node):
        r = node[2]
        if node[1] == "h":
            layout(node[3], x, y, r * w, h, slots)
            layout(node[4], x + r * w, y, (1 - r) * w, h, slots)
        else:
            layout(node[3], x, y, w, r * h, slots)
            layout(node[4], x, y + r * h, w, (1 - r) * h, slots)
    return slots


def reference(slots, node):
    return next((bounds for other, bounds in slots if other == node), None)


def on_side(side, s, r):
    return {
        "left": s[0] + s[2] <= r[0],
        "right": s[0] >= r[0] + r[2],
        "up": s[1] + s[3] <= r[1],
        "down": s[1] >= r[1] + r[3],
    }[side]


def slots_toward(slots, side, node):
    r = reference(slots, node)
    if r is None:
        return []
    kept = [(other, s) for other, s in slots if other != node and on_side(side, s, r)]

    def distance(slot):
        dx, dy = slot[1][0] - r[0], slot[1][1] - r[1]
        return math.sqrt(dx * dx + dy * dy)

    return sorted(kept, key=distance)  # stable: ties keep pre-order


def touches_edge(slots, side, node):
    r = reference(slots, node)
    if r is None:
        return False
    edge = {
        "left": (lambda b: b[0], min),
        "right": (lambda b: b[0] + b[2], max),
        "up": (lambda b: b[1], min),
        "down": (lambda b: b[1] + b[3], max),
    }[side]
    return edge[0](r) == edge[1](edge[0](b) for _, b in slots)


def pane_layout(root):
    w, h = dimensions(root)
    return layout(root, 0.0, 0.0, float(w), float(h))


def weight(node, direction):
    if is_leaf(node) or node[1] != direction:
        return 1
    return weight(node[3], direction) + weight(node[4], direction)


def equalized(node):
    if is_leaf(node):
        return node
    left, right = weight(node[3], node[1]), weight(node[4], node[1])
    return split(node[1], left / (left + right), equalized(node[3]), equalized(node[4]))


def without(node, removed):
    if node == removed:
        return None
    if is_leaf(node):
        return node
    left, right = without(node[3], removed), without(node[4], removed)
    if left is None or right is None:
        return left if right is None else right
    return split(node[1], node[2], left, right)


def shape(node):
    """The node with its ratios left out."""
    return node if is_leaf(node) else ("split", node[1], shape(node[3]), shape(node[4]))


def label(node):
    return node[1] if is_leaf(node) else "*"


class CodingError(Exception):
    pass


def key_not_found(key):
    return CodingError(f'No value found for the key "{key}"')


def type_mismatch(key, expected):
    return CodingError(f"Expected {expected}" + (f' for the key "{key}"' if key else ""))


INVALID_KEYS = CodingError("Invalid number of keys found, expected one.")


def is_integer(value):
    return isinstance(value, int) and not isinstance(value, bool)


def read_case(coded, key, names):
    if not isinstance(coded, dict):
        raise type_mismatch(key, "an object")
    found = [name for name in names if name in coded]
    if len(found) != 1:
        raise INVALID_KEYS
    if not isinstance(coded[found[0]], dict):
        raise type_mismatch(found[0], "an object")
    return found[0]


def read_view(coded):
    if not isinstance(coded, dict):
        raise type_mismatch("view", "an object")
    if "name" not in coded:
        raise key_not_found("name")
    if not isinstance(coded["name"], str):
        raise type_mismatch("name", "a string")
    return leaf(coded["name"])


def read_node(coded, key, depth):
    if depth > 128:
        raise CodingError("SplitTree nesting too deep")
    if not isinstance(coded, dict):
        raise type_mismatch(key, "an object")
    if "view" in coded:
        return read_view(coded["view"])
    if "split" not in coded:
        raise CodingError("No valid node type found")
    fields = coded["split"]
    if not isinstance(fields, dict):
        raise type_mismatch("split", "an object")
    for name in ("direction", "ratio", "left", "right"):
        if name not in fields:
            raise key_not_found(name)
    direction = read_case(fields["direction"], "direction", ("horizontal", "vertical"))
    ratio = fields["ratio"]
    if isinstance(ratio, bool) or not isinstance(ratio, (int, float)):
        raise type_mismatch("ratio", "a number")
    left = read_node(fields["left"], "left", depth + 1)
    right = read_node(fields["right"], "right", depth + 1)
    return split(direction[0], float(ratio), left, right)


def read_path(coded):
    if not isinstance(coded, dict):
        raise type_mismatch("zoomed", "an object")
    if "path" not in coded:
        raise key_not_found("path")
    if not isinstance(coded["path"], list):
        raise type_mismatch("path", "an array")
    return [read_case(step, "path", ("left", "right"))[0].upper() for step in coded["path"]]


def read_tree(coded):
    if not isinstance(coded, dict):
        raise type_mismatch("", "an object")
    if "version" not in coded:
        raise key_not_found("version")
    version = coded["version"]
    if not is_integer(version):
        raise type_mismatch("version", "an integer")
    if version != 1:
        raise CodingError(f"Unsupported SplitTree version: {version}")
    root = None if coded.get("root") is None else read_node(coded["root"], "root", 1)
    zoomed = None
    if coded.get("zoomed") is not None:
        path = read_path(coded["zoomed"])
        zoomed = None if root is None else node_at(root, path)
    return root, zoomed


def coded_node(node):
    if is_leaf(node):
        return {"view": {"name": node[1]}}
    return {"split": {"direction": {"horizontal" if node[1] == "h" else "vertical": {}}, "ratio": node[2],
                      "left": coded_node(node[3]), "right": coded_node(node[4])}}


NOT_FOUND = "error viewNotFound"
USAGE = "error usage"
SIDES = ("left", "right", "up", "down")


def parse_path(word):
    if word == "-":
        return []
    if not word or any(step not in "LR" for step in word):
        return None
    return list(word)


def parse_number(word):
    try:
        value = float(word)
    except ValueError:
        return None
    return value if math.isfinite(value) else None


class Model:
    def __init__(self):
        self.root = None
        self.zoomed = None

    def answer(self, line):
        command, _, rest = line.partition(" ")
        if command == "decode" and rest:
            return self.decode(rest)
        words = rest.split()
        handler = getattr(self, "do_" + command, None)
        arity = {"new": 1, "clear": 0, "insert": 3, "remove": 1, "removeat": 1, "ratio": 2, "resize": 5,
                 "equalize": 0, "zoom": 1, "focus": 2, "focusat": 2, "leaves": 0, "dims": 0, "slots": 2,
                 "edge": 2, "spatial": 4, "encode": 0, "identity": 0}.get(command)
        if handler is None or arity != len(words):
            return USAGE
        answer = handler(*words)
        return USAGE if answer is None else answer

    def node_at_word(self, word):
        """(valid, node or None)."""
        path = parse_path(word)
        if path is None:
            return False, None
        return True, None if self.root is None else node_at(self.root, path)

    def do_new(self, name):
        self.root, self.zoomed = leaf(name), None
        return "ok"

    def do_clear(self):
        self.root = self.zoomed = None
        return "ok"

    def do_insert(self, new, at, side):
        if side not in ("left", "right", "down", "up"):
            return None
        path = None if self.root is None else path_to(self.root, leaf(at))
        if path is None:
            return NOT_FOUND
        first, second = (leaf(new), leaf(at)) if side in ("left", "up") else (leaf(at), leaf(new))
        self.root = rebuilt(self.root, path, split("h" if side in ("left", "right") else "v", 0.5, first, second))
        self.zoomed = None
        return "ok"

    def remove(self, node):
        if self.root is None:
            return
        if self.root == node:
            self.root = self.zoomed = None
            return
        self.root = without(self.root, node)
        if self.zoomed == node:
            self.zoomed = None

    def do_remove(self, name):
        self.remove(leaf(name))
        return "ok"

    def do_removeat(self, word):
        valid, node = self.node_at_word(word)
        if not valid:
            return None
        if node is None:
            return NOT_FOUND
        self.remove(node)
        return "ok"

    def replace(self, old, new):
        path = None if self.root is None else path_to(self.root, old)
        if path is None:
            return NOT_FOUND
        self.root = rebuilt(self.root, path, new)
        if self.zoomed == old:
            self.zoomed = new
        return "ok"

    def do_ratio(self, word, ratio_word):
        valid, node = self.node_at_word(word)
        ratio = parse_number(ratio_word)
        if not valid or ratio is None:
            return None
        if node is None or is_leaf(node):
            return NOT_FOUND
        return self.replace(node, split(node[1], ratio, node[3], node[4]))

    def do_resize(self, name, amount_word, side, width_word, height_word):
        width, height = parse_number(width_word), parse_number(height_word)
        if not re.fullmatch(r"[0-9]+", amount_word) or int(amount_word) > 65535 or side not in SIDES \
                or width is None or height is None:
            return None
        amount = int(amount_word)
        path = None if self.root is None else path_to(self.root, leaf(name))
        if path is None:
            return NOT_FOUND
        orientation = "v" if side in ("up", "down") else "h"
        ancestor = next((node_at(self.root, path[:k]) for k in range(len(path) - 1, -1, -1)
                         if node_at(self.root, path[:k])[1] == orientation), None)
        if ancestor is None:
            return NOT_FOUND
        bounds = reference(layout(self.root, 0.0, 0.0, width, height), ancestor)
        extent = bounds[3] if orientation == "v" else bounds[2]
        if extent == 0:  # as a float divides: 0 / 0 is no number, else an infinity of the zero's sign
            step = math.nan if amount == 0 else math.copysign(math.inf, extent)
        else:
            step = amount / extent
        ratio = ancestor[2] - step if side in ("up", "left") else ancestor[2] + step
        if math.isnan(ratio):
            ratio = ancestor[2]
        ratio = min(max(ratio, 0.1), 0.9)
        self.root = rebuilt(self.root, path_to(self.root, ancestor),
                            split(ancestor[1], ratio, ancestor[3], ancestor[4]))
        self.zoomed = None
        return "ok"

    def do_equalize(self):
        if self.root is not None:
            self.root = equalized(self.root)
        return "ok"

    def do_zoom(self, word):
        if word == "none":
            self.zoomed = None
            return "ok"
        valid, node = self.node_at_word(word)
        if not valid:
            return None
        if node is None:
            return NOT_FOUND
        self.zoomed = node
        return "ok"

    def focus_from(self, start, move):
        if move not in ("next", "previous") + SIDES:
            return None
        if self.root is None or start is None:
            return "none"
        order = leaves(self.root)
        if move in ("next", "previous"):
            name = outermost(start, "R" if move == "next" else "L")
            if name not in order:
                return "none"
            return order[(order.index(name) + (1 if move == "next" else -1)) % len(order)]
        for node, _ in slots_toward(pane_layout(self.root), move, start):
            if is_leaf(node):
                return node[1]
        return "none"

    def do_focus(self, name, move):
        return self.focus_from(leaf(name), move)

    def do_focusat(self, word, move):
        valid, node = self.node_at_word(word)
        return self.focus_from(node, move) if valid else None

    def do_leaves(self):
        return "" if self.root is None else " ".join(leaves(self.root))

    def do_dims(self):
        return "none" if self.root is None else "%d %d" % dimensions(self.root)

    def do_slots(self, name, side):
        if side not in SIDES:
            return None
        if self.root is None:
            return ""
        return " ".join(label(node) for node, _ in slots_toward(pane_layout(self.root), side, leaf(name)))

    def do_edge(self, name, side):
        if side not in SIDES:
            return None
        touches = self.root is not None and touches_edge(pane_layout(self.root), side, leaf(name))
        return "true" if touches else "false"

    def do_spatial(self, *words):
        numbers = [parse_number(word) for word in words]
        if None in numbers:
            return None
        slots = [] if self.root is None else layout(self.root, *numbers)
        return [[label(node)] + list(bounds) for node, bounds in slots]

    def coded(self):
        coded = {"version": 1}
        if self.root is not None:
            coded["root"] = coded_node(self.root)
            path = None if self.zoomed is None else path_to(self.root, self.zoomed)
            if path is not None:
                coded["zoomed"] = {"path": [{"left" if step == "L" else "right": {}} for step in path]}
        return coded

    def do_encode(self):
        return self.coded()

    def decode(self, text):
        try:
            coded = json.loads(text)
        except ValueError:
            return "error not JSON"
        try:
            self.root, self.zoomed = read_tree(coded)
        except CodingError as error:
            return "error " + str(error)
        return "ok"

    def do_identity(self):
        return "none" if self.root is None else ("identity", shape(self.root))


class Mismatch(Exception):
    pass


class IdentityCheck:
    """Within one run: one hash per shape, and one shape per hash."""

    def __init__(self):
        self.by_shape, self.by_hash = {}, {}

    def check(self, shape_key, got):
        if not re.fullmatch(r"[0-9a-f]+", got):
            raise Mismatch(f"identity {got!r} is not hexadecimal")
        if self.by_shape.setdefault(shape_key, got) != got or self.by_hash.setdefault(got, shape_key) != shape_key:
            raise Mismatch(f"identity {got} for {shape_key} breaks one hash per shape")


def agrees(expected, got):
    """Whether the tool's answer line is the model's answer."""
    if isinstance(expected, (dict, list)):
        return " " not in got and json.loads(got) == expected
    return got == expected


def run_tool(tool, commands):
    result = subprocess.run([tool], input="".join(line + "\n" for line in commands), capture_output=True,
                            text=True, timeout=60, check=False)
    if result.returncode != 0:
        raise Mismatch(f"exit status {result.returncode}: {result.stderr}")
    answers = result.stdout.split("\n")
    if answers[-1] != "" or len(answers) - 1 != len(commands):
        raise Mismatch(f"{len(answers) - 1} lines answered {len(commands)} commands")
    return answers[:-1]


def check_run(tool, commands, hand_written=None):
    """The tool's answers against the model's and, for hand-written cases,
    against the answers written down."""
    model, identities = Model(), IdentityCheck()
    for number, (command, got) in enumerate(zip(commands, run_tool(tool, commands))):
        expected = model.answer(command)
        where = f"command {number + 1} {command!r}"
        if isinstance(expected, tuple):
            identities.check(expected[1], got)
        elif not agrees(expected, got):
            raise Mismatch(f"{where}: the tool says {got!r}, the model {expected!r}")
        if hand_written is not None and hand_written[number] is not None:
            written = hand_written[number]
            if not agrees(json.loads(written) if written.startswith(("[", "{")) else written, got):
                raise Mismatch(f"{where}: the tool says {got!r}, the case {written!r}")


WORKED = ["new A", "insert B A right", "insert C B down"]
HALVES_AB = '{"split":{"direction":{"horizontal":{}},"left":{"view":{"name":"A"}},"ratio":%s,' \
            '"right":{"view":{"name":"B"}}}}'

# (commands, answers); an answer of None is the model's alone.
CASES = [
    # The worked example: A beside B over C.
    (WORKED + ["leaves", "dims", "spatial 0 0 2 2", "focus A right", "focus C left", "focus C up", "focus B down",
               "focus C next", "focus A previous", "focus A left", "slots A right", "slots C up", "edge A up",
               "edge B down", "edge C right", "focusat R next", "focusat R previous", "focusat R left",
               "focusat RRL next", "identity", "ratio R 0.3", "identity", "insert D C right", "identity"],
     ["ok"] * 3 + ["A B C", "2 2", '[["*",0,0,2,2],["A",0,0,1,2],["*",1,0,1,2],["B",1,0,1,1],["C",1,1,1,1]]',
                   "B", "A", "B", "C", "A", "C", "none", "* B C", "B", "true", "false", "true", "A", "A", "A",
                   "none", None, "ok", None, "ok", None]),
    # Inserting: nowhere to insert, up and down, zoom cleared.
    (["clear", "insert N A right", "leaves", "new A", "insert N B right", "insert N A up", "zoom L", "encode",
      "insert M A down", "encode"],
     ["ok", "error viewNotFound", "", "ok", "error viewNotFound", "ok", "ok",
      '{"root":{"split":{"direction":{"vertical":{}},"left":{"view":{"name":"N"}},"ratio":0.5,'
      '"right":{"view":{"name":"A"}}}},"version":1,"zoomed":{"path":[{"left":{}}]}}',
      "ok",
      '{"root":{"split":{"direction":{"vertical":{}},"left":{"view":{"name":"N"}},"ratio":0.5,'
      '"right":{"split":{"direction":{"vertical":{}},"left":{"view":{"name":"A"}},"ratio":0.5,'
      '"right":{"view":{"name":"M"}}}}}},"version":1}']),
    # Removing: the root, the zoomed leaf, another leaf, a split's child.
    (["new A", "zoom -", "remove A", "encode"] + WORKED + ["ratio R 0.7", "zoom L", "remove C", "encode",
                                                           "remove A", "encode"],
     ["ok", "ok", "ok", '{"version":1}', "ok", "ok", "ok", "ok", "ok", "ok",
      '{"root":' + HALVES_AB % "0.5" + ',"version":1,"zoomed":{"path":[{"left":{}}]}}', "ok",
      '{"root":{"view":{"name":"B"}},"version":1}']),
    (WORKED + ["ratio R 0.7", "ratio - 0.3", "removeat L", "encode", "removeat LL", "remove Z", "leaves"],
     ["ok"] * 6 + ['{"root":{"split":{"direction":{"vertical":{}},"left":{"view":{"name":"B"}},"ratio":0.7,'
                   '"right":{"view":{"name":"C"}}}},"version":1}', "error viewNotFound", "ok", "B C"]),
    # Resizing: no such ancestor, the root, bounds, the nearest ancestor.
    (["new A", "resize A 10 left 100 100", "insert B A right", "insert C B right", "resize B 10 up 100 100",
      "resize B 500 left 100 100", "resize B 500 right 100 100", "encode", "resize Z 1 left 100 100"],
     ["ok", "error viewNotFound", "ok", "ok", "error viewNotFound", "ok", "ok",
      '{"root":{"split":{"direction":{"horizontal":{}},"left":{"view":{"name":"A"}},"ratio":0.5,'
      '"right":{"split":{"direction":{"horizontal":{}},"left":{"view":{"name":"B"}},"ratio":0.9,'
      '"right":{"view":{"name":"C"}}}}}},"version":1}',
      "error viewNotFound"]),
    (["new A", "insert C A down", "insert B A right", "zoom LL", "resize A 10 left 100 100", "encode",
      "resize A 10 down 100 100", "encode", "resize A 0 right 0 0", "encode", "resize A 1 left 0 0", "encode"],
     ["ok"] * 5 + [
         '{"root":{"split":{"direction":{"vertical":{}},"left":' + HALVES_AB % "0.4" +
         ',"ratio":0.5,"right":{"view":{"name":"C"}}}},"version":1}', "ok",
         '{"root":{"split":{"direction":{"vertical":{}},"left":' + HALVES_AB % "0.4" +
         ',"ratio":0.6,"right":{"view":{"name":"C"}}}},"version":1}', "ok",
         '{"root":{"split":{"direction":{"vertical":{}},"left":' + HALVES_AB % "0.4" +
         ',"ratio":0.6,"right":{"view":{"name":"C"}}}},"version":1}', "ok",
         '{"root":{"split":{"direction":{"vertical":{}},"left":' + HALVES_AB % "0.1" +
         ',"ratio":0.6,"right":{"view":{"name":"C"}}}},"version":1}']),
    # Equalizing: panes lined up one way, a split the other way as one.
    (["new A", "insert B A right", "insert C B right", "equalize", "encode", "new A", "insert C A right",
      "insert B A down", "ratio - 0.2", "ratio L 0.7", "equalize", "spatial 0 0 4 2"],
     ["ok"] * 4 + ['{"root":{"split":{"direction":{"horizontal":{}},"left":{"view":{"name":"A"}},'
                   '"ratio":0.3333333333333333,"right":{"split":{"direction":{"horizontal":{}},'
                   '"left":{"view":{"name":"B"}},"ratio":0.5,"right":{"view":{"name":"C"}}}}}},"version":1}'] +
     ["ok"] * 6 + ['[["*",0,0,4,2],["*",0,0,2,2],["A",0,0,2,1],["B",0,1,2,1],["C",2,0,2,2]]']),
    # Two panes as near as each other: the earlier in pre-order.
    (["new W", "insert D W down", "insert C W right", "insert E D right", "insert F E right",
      "ratio L 0.6666666666666666", "ratio R 0.3333333333333333", "focus E up", "slots E up"],
     ["ok"] * 7 + ["W", "* W C"]),
    # The coded form read back.
    (['decode {"version":2}', 'decode {"version":0}', "decode {}", 'decode {"version":"1"}',
      'decode {"version":1}', "leaves",
      'decode {"version":1,"root":{"view":{"name":"A"},"split":{}}}', "leaves",
      'decode {"version":1,"root":' + HALVES_AB.replace('{"horizontal":{}}', '{"horizontal":{},"vertical":{}}')
      % "0.5" + "}",
      'decode {"version":1,"root":{"view":{"name":"A"}},"zoomed":{"path":[{"left":{}}]}}', "encode",
      'decode {"version":1,"root":{"x":1}}',
      'decode {"version":1,"root":{"view":{"name":"A"}},"zoomed":{"path":[{"up":{}}]}}',
      'decode {"version":1,"root":{"view":{}}}', "decode {", "decode"],
     ["error Unsupported SplitTree version: 2", "error Unsupported SplitTree version: 0",
      'error No value found for the key "version"', 'error Expected an integer for the key "version"', "ok", "",
      "ok", "A", "error Invalid number of keys found, expected one.", "ok",
      '{"root":{"view":{"name":"A"}},"version":1}', "error No valid node type found",
      "error Invalid number of keys found, expected one.", 'error No value found for the key "name"',
      "error not JSON", "error usage"]),
    # Lines that are no command.
    (["bogus", "insert A", "ratio - x", "resize A 70000 left 1 1", "zoom Q", "focus A sideways", "spatial 0 0 1"],
     [USAGE] * 7),
]


def node_paths(node, prefix=""):
    paths = [prefix or "-"]
    if not is_leaf(node):
        paths += node_paths(node[3], prefix + "L") + node_paths(node[4], prefix + "R")
    return paths


def random_commands(rng, count):
    """Commands mostly about the panes and nodes the tree has, now and then
    about others."""
    commands, shadow = [], Model()
    names = "ABCDEFGHIJKL"

    def name():
        present = [] if shadow.root is None else leaves(shadow.root)
        return rng.choice(present) if present and rng.random() < 0.85 else rng.choice(names)

    def path():
        if shadow.root is not None and rng.random() < 0.85:
            return rng.choice(node_paths(shadow.root))
        return "".join(rng.choice("LR") for _ in range(rng.randint(0, 3))) or "-"

    number = lambda: repr(rng.choice([0.0, 1.0, 2.5, 100.0, 640.0, rng.uniform(0, 1000)]))
    ratio = lambda: repr(rng.choice([0.1, 0.25, 0.5, 0.75, 0.9, 1.0 / 3, rng.random()]))
    move = lambda: rng.choice(("next", "previous") + SIDES)
    makers = [
        (12, lambda: f"insert {rng.choice(names)} {name()} {rng.choice(['left', 'right', 'down', 'up'])}"),
        (2, lambda: f"remove {name()}"),
        (1, lambda: f"removeat {path()}"),
        (4, lambda: f"ratio {path()} {ratio()}"),
        (6, lambda: f"resize {name()} {rng.choice([0, 1, 10, 50, 300, 65535])} {rng.choice(SIDES)} "
                    f"{rng.choice([0, 1, 80, 800])} {number()}"),
        (2, lambda: "equalize"),
        (4, lambda: f"zoom {rng.choice([path(), 'none'])}"),
        (5, lambda: f"focus {name()} {move()}"),
        (3, lambda: f"focusat {path()} {move()}"),
        (1, lambda: "leaves"),
        (1, lambda: "dims"),
        (3, lambda: f"slots {name()} {rng.choice(SIDES)}"),
        (3, lambda: f"edge {name()} {rng.choice(SIDES)}"),
        (1, lambda: f"spatial {number()} {number()} {number()} {number()}"),
        (5, lambda: "encode"),
        (2, lambda: "identity"),
        (1, lambda: f"new {rng.choice(names)}"),
    ]
    weights = [weight for weight, _ in makers]
    for _ in range(count):
        if shadow.root is None and rng.random() < 0.8:
            command = f"new {rng.choice(names)}"
        elif rng.random() < 0.06:
            command = "decode " + json.dumps(mutated(rng, shadow.coded()))
        else:
            command = rng.choices(makers, weights)[0][1]()
        shadow.answer(command)
        commands.append(command)
    return commands


def mutated(rng, coded):
    """The coded form, mostly with one fault planted."""
    nodes = []

    def collect(node):
        if isinstance(node, dict):
            nodes.append(node)
            for value in node.values():
                collect(value)

    collect(coded.get("root"))
    splits = [node["split"] for node in nodes if "split" in node and isinstance(node["split"], dict)]
    faults = [
        lambda: None,
        lambda: coded.update(version=rng.choice([0, 2, "1", 1.5])),
        lambda: coded.pop("version"),
        lambda: coded.update(zoomed={"path": [{rng.choice(["left", "right", "up"]): {}}
                                              for _ in range(rng.randint(0, 3))]}),
        lambda: nodes and rng.choice(nodes).update(split={}),
        lambda: nodes and rng.choice(nodes).clear(),
        lambda: splits and rng.choice(splits)["direction"].update(vertical={}),
        lambda: splits and rng.choice(splits).update(ratio=rng.choice(["half", 7, -0.5])),
        lambda: splits and rng.choice(splits).pop(rng.choice(["direction", "ratio", "left", "right"])),
    ]
    rng.choice(faults)()
    return coded


def main():
    tool = sys.argv[1]
    failures = 0
    for number, (commands, answers) in enumerate(CASES):
        assert len(commands) == len(answers), f"case {number + 1} has {len(commands)} commands"
        try:
            check_run(tool, commands, answers)
        except Mismatch as mismatch:
            failures += 1
            print(f"case {number + 1}: {mismatch}")
    rng = random.Random(101)
    for sequence in range(300):
        commands = random_commands(rng, 60)
        try:
            check_run(tool, commands)
        except Mismatch as mismatch:
            failures += 1
            print(f"random sequence {sequence}: {mismatch}")
            if failures > 5:
                break
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
