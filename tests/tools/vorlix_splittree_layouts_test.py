#!/usr/bin/env python3
"""vorlix-splittree's layout commands against shapes and a preset store
modelled here: the six built-in layouts built from their definitions,
layouts applied to a tree of named leaves, and the saved presets, which
outlive a run in the user defaults of a temporary XDG_CONFIG_HOME.

usage: vorlix_splittree_layouts_test.py PATH-TO-vorlix-splittree
"""

import glob
import json
import os
import random
import subprocess
import sys
import tempfile
import uuid

INVALID_KEYS = "error Invalid number of keys found, expected one."

# Shapes in their stored form.
LEAF = {"leaf": {}}


def split(direction, ratio, left, right):
    return {"split": {"direction": direction, "ratio": ratio, "left": left, "right": right}}


def even_row(count, direction):
    if count == 1:
        return LEAF
    return split(direction, 1 / count, LEAF, even_row(count - 1, direction))


def grid(columns, rows):
    if columns == 1:
        return even_row(rows, "vertical")
    return split("horizontal", 1 / columns, even_row(rows, "vertical"), grid(columns - 1, rows))


def pane_count(shape):
    if "leaf" in shape:
        return 1
    return pane_count(shape["split"]["left"]) + pane_count(shape["split"]["right"])


BUILTINS = [
    ("columns-2", "Two Columns", "rectangle.split.2x1", even_row(2, "horizontal")),
    ("rows-2", "Two Rows", "rectangle.split.1x2", even_row(2, "vertical")),
    ("columns-3", "Three Columns", "rectangle.split.3x1", even_row(3, "horizontal")),
    ("grid-2x2", "Grid 2×2", "rectangle.split.2x2", grid(2, 2)),
    ("grid-3x2", "Grid 3×2", "rectangle.split.3x3", grid(3, 2)),
    ("main-left", "Main + Stack", "sidebar.right", split("horizontal", 0.6, LEAF, even_row(2, "vertical"))),
]


# Trees: ("leaf", name) or ("split", direction, ratio, left, right).
def built(shape, names):
    if "leaf" in shape:
        return ("leaf", next(names))
    parts = shape["split"]
    left = built(parts["left"], names)
    return ("split", parts["direction"], parts["ratio"], left, built(parts["right"], names))


def captured(node):
    if node[0] == "leaf":
        return LEAF
    return split(node[1], node[2], captured(node[3]), captured(node[4]))


def leaves(node):
    return [node[1]] if node[0] == "leaf" else leaves(node[3]) + leaves(node[4])


def applied(node, name, shape, fresh):
    """The tree with `name`'s leaf divided into `shape`, `name` first."""
    if node[0] == "leaf":
        if node[1] != name:
            return node
        return built(shape, iter([name] + [next(fresh) for _ in range(pane_count(shape) - 1)]))
    return ("split", node[1], node[2], applied(node[3], name, shape, fresh), applied(node[4], name, shape, fresh))


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, what, got, expected):
        if got != expected:
            self.count += 1
            print(f"{what}: got {got!r}, expected {expected!r}")


class Tool:
    def __init__(self, path, folder):
        self.path = path
        self.environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                                XDG_DATA_HOME=os.path.join(folder, "data"))

    def session(self):
        return Session(self.path, self.environment)

    def run(self, *commands):
        """The answers of one run, one list of lines per command (builtins
        answers six)."""
        result = subprocess.run([self.path], input="".join(line + "\n" for line in commands), capture_output=True,
                                text=True, timeout=60, check=False, env=self.environment)
        if result.returncode != 0:
            raise SystemExit(f"exit status {result.returncode}: {result.stderr}")
        lines = result.stdout.split("\n")[:-1]
        answers = []
        for command in commands:
            count = 6 if command == "builtins" else 1
            answers.append(lines[:count])
            lines = lines[count:]
        return [answer if len(answer) > 1 else answer[0] for answer in answers]


class Session:
    """One run of the tool, asked a line at a time."""

    def __init__(self, path, environment):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env=environment)

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().rstrip("\n")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=60)


def shape_text(shape):
    return json.dumps(shape, separators=(",", ":"), ensure_ascii=False)


def check_builtins(tool, failures):
    lines = [json.loads(line) for line in tool.run("builtins")[0]]
    expected = [{"id": i, "title": t, "symbol": s, "paneCount": pane_count(shape), "shape": shape}
                for i, t, s, shape in BUILTINS]
    failures.check("builtins", lines, expected)
    counts = {line["title"]: line["paneCount"] for line in lines}
    failures.check("pane counts", (counts.get("Main + Stack"), counts.get("Grid 3×2")), (3, 6))


def check_apply(tool, failures):
    """Every built-in layout applied, twice, to random leaves of a tree."""
    rng = random.Random(166)
    for _ in range(20):
        commands = ["new A", "insert B A right", "zoom L"]
        tree = ("split", "horizontal", 0.5, ("leaf", "A"), ("leaf", "B"))
        numbers = iter(f"N{n}" for n in range(1, 1000))
        for _ in range(3):
            name = rng.choice(leaves(tree))
            shape = rng.choice(BUILTINS)[3]
            commands.append(f"apply {name} {shape_text(shape)}")
            tree = applied(tree, name, shape, numbers)
        answers = tool.run(*commands, "leaves", "capture -", "capture R", "encode")
        failures.check("apply answers", answers[3:6], ["ok"] * 3)
        failures.check("leaves after applying", answers[6], " ".join(leaves(tree)))
        failures.check("captured root", json.loads(answers[7]), captured(tree))
        failures.check("captured right", json.loads(answers[8]), captured(tree[4]))
        failures.check("zoom cleared", "zoomed" in json.loads(answers[9]), False)

    grid_text = shape_text(grid(2, 2))
    answers = tool.run("apply A " + grid_text, "new A", f"apply A {shape_text(LEAF)}", "apply Z " + grid_text,
                       "apply A {\"leaf\":{},\"split\":{}}", "apply A {}", "capture LL", "capture X", "leaves")
    failures.check("apply and capture edge cases", answers,
                   ["error viewNotFound", "ok", "unchanged", "error viewNotFound", INVALID_KEYS, INVALID_KEYS,
                    "error viewNotFound", "error usage", "A"])


class StoreModel:
    """The preset buckets as the tool's store should hold them."""

    def __init__(self):
        self.buckets = {}
        self.done, self.undone = [], []

    @staticmethod
    def key(project):
        return "_global_" if project == "-" else project.upper()

    def save(self, name, project, shape, preset_id):
        bucket = self.buckets.setdefault(self.key(project), [])
        trimmed = name.strip(" \t\n\r\v\f")
        preset = {"id": preset_id, "name": trimmed or f"Layout {len(bucket) + 1}", "shape": shape}
        bucket.append(preset)
        return preset

    def delete(self, preset_id, project):
        key = self.key(project)
        if key in self.buckets:
            self.buckets[key] = [p for p in self.buckets[key] if p["id"] != preset_id]

    def delete_undoably(self, preset_id, project):
        before = json.dumps(self.buckets)
        self.delete(preset_id, project)
        after = json.dumps(self.buckets)
        if before == after:
            return "no undo"
        self.done.append((before, after))
        self.undone = []
        return "undo"

    def undo(self):
        if self.done:
            before, after = self.done.pop()
            self.buckets = json.loads(before)
            self.undone.append((before, after))

    def redo(self):
        if self.undone:
            before, after = self.undone.pop()
            self.buckets = json.loads(after)
            self.done.append((before, after))


def check_presets(tool, folder, failures):
    project = str(uuid.UUID("0b7e9d2c-5f14-4a36-8e21-c9d0f4a7b358"))
    answers = tool.run(f'preset-save "One" {project} {shape_text(LEAF)}',
                       f'preset-save "Two" {project.upper()} {shape_text(grid(2, 2))}')
    saved = [json.loads(answer) for answer in answers]
    # Another run reads what this one wrote.
    answers = tool.run(f'preset-save "   " {project} {shape_text(LEAF)}', f'preset-save " x " - {shape_text(LEAF)}',
                       f"preset-list {project}", "preset-list -", f"preset-list {uuid.uuid4()}")
    failures.check("blank name", json.loads(answers[0])["name"], "Layout 3")
    failures.check("trimmed name", json.loads(answers[1])["name"], "x")
    failures.check("project bucket", [p["name"] for p in json.loads(answers[2])], ["One", "Two", "Layout 3"])
    failures.check("saved shape read back", json.loads(answers[2])[1], saved[1])
    failures.check("global bucket", [p["name"] for p in json.loads(answers[3])], ["x"])
    failures.check("bucket missing", json.loads(answers[4]), [])

    before = tool.run("preset-dump")[0]
    unknown = str(uuid.uuid4())
    answers = tool.run(f"preset-delete-undoably {unknown} {project}", f"preset-delete {unknown} {uuid.uuid4()}",
                       "preset-dump")
    failures.check("unknown id", answers[:2], ["no undo", "ok"])
    failures.check("nothing changed", answers[2], before)

    two = saved[1]["id"]
    answers = tool.run(f"preset-delete-undoably {two} {project}", f"preset-list {project}", "undo",
                       f"preset-list {project}", "redo", f"preset-list {project}", "undo")
    names = [[p["name"] for p in json.loads(answers[i])] for i in (1, 3, 5)]
    failures.check("undo and redo of a delete", (answers[0], names),
                   ("undo", [["One", "Layout 3"], ["One", "Two", "Layout 3"], ["One", "Layout 3"]]))
    failures.check("undone delete kept", json.loads(tool.run(f"preset-list {project}")[0]), json.loads(answers[3]))

    bad = tool.run(f'preset-save "b" - {{"leaf":{{}},"split":{{}}}}', 'preset-save "n" - {}', "preset-save x - {}",
                   "preset-delete nonsense -")
    failures.check("wrong shapes", bad, [INVALID_KEYS, INVALID_KEYS, "error usage", "error usage"])

    answers = tool.run("preset-plant {not json", "preset-dump")
    failures.check("undecodable presets", answers, ["ok", "{}"])
    backups = glob.glob(os.path.join(folder, "data", "vorlix", "backups", "split-layout-presets-decode-failure-*.json"))
    failures.check("backup made", len(backups), 1)
    if backups:
        with open(backups[0], encoding="utf-8") as backup:
            failures.check("backup holds the bytes", backup.read(), "{not json")
    tool.run(f'preset-save "after" - {shape_text(LEAF)}')
    failures.check("next save replaces them", [p["name"] for p in json.loads(tool.run("preset-list -")[0])],
                   ["after"])


def check_random_store(tool, failures):
    """Random saves, deletes, undos and redos in one run, each answer
    against the model's, and the whole store at the end."""
    rng = random.Random(16602)
    projects = ["-", str(uuid.uuid4()), str(uuid.uuid4())]
    names = ["", "  ", "alpha", " beta ", "gamma\t", "\"quoted\" név"]
    for _ in range(10):
        session = tool.session()
        session.ask("preset-plant {}")
        model, ids = StoreModel(), []
        for _ in range(40):
            kind = rng.choice(["save", "save", "delete", "undoably", "undoably", "undo", "redo"])
            project = rng.choice(projects)
            if kind == "save":
                shape, name = rng.choice(BUILTINS)[3], rng.choice(names)
                preset = json.loads(session.ask(f"preset-save {json.dumps(name)} {project} {shape_text(shape)}"))
                ids.append(preset["id"])
                failures.check("saved", preset, model.save(name, project, shape, preset["id"]))
            elif kind == "delete":
                target = rng.choice(ids) if ids and rng.random() < 0.8 else str(uuid.uuid4())
                model.delete(target, project)
                failures.check("delete", session.ask(f"preset-delete {target} {project}"), "ok")
            elif kind == "undoably":
                target = rng.choice(ids) if ids and rng.random() < 0.8 else str(uuid.uuid4())
                failures.check("delete undoably", session.ask(f"preset-delete-undoably {target} {project}"),
                               model.delete_undoably(target, project))
            else:
                getattr(model, kind)()
                failures.check(kind, session.ask(kind), "ok")
        failures.check("random store", json.loads(session.ask("preset-dump")), model.buckets)
        session.close()


def main():
    tool_path = sys.argv[1]
    failures = Failures()
    with tempfile.TemporaryDirectory() as folder:
        tool = Tool(tool_path, folder)
        check_builtins(tool, failures)
        check_apply(tool, failures)
        check_presets(tool, folder, failures)
    with tempfile.TemporaryDirectory() as folder:
        check_random_store(Tool(tool_path, folder), failures)
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
