"""An independent model of a window's panes for splits.sh.

    split_model.py MODEL init TREE_JSON FOCUSED
    split_model.py MODEL apply ACTION         predict the window after ACTION
                                              (a binding, or drop:PANE:ONTO:ZONE)
    split_model.py MODEL matches STATE_JSON   exit 0 when the tab's state
                                              (tree, zoomed, focusedPane) is
                                              the model's; then take its new
                                              pane's id and measured ratios

MODEL is a JSON file: {"tree", "zoomed", "focused", "width", "height"}. A
new pane is "new" until the window names it. Ratios moved by a resize
compare within 0.004: the panes' sizes leave out the dividers.
"""

import json
import sys

NEW = "new"


def leaves(node):
    if "pane" in node:
        return [node["pane"]]
    split = node["split"]
    return leaves(split["left"]) + leaves(split["right"])


def leaf(pane):
    return {"pane": pane}


def split(direction, ratio, left, right):
    return {"split": {"direction": direction, "ratio": ratio, "left": left, "right": right}}


def inserted(node, at, new, side):
    """`new` beside `at`, first for left and up, the two halves of a split."""
    if "pane" in node:
        if node["pane"] != at:
            return node
        direction = "horizontal" if side in ("left", "right") else "vertical"
        first = side in ("left", "up")
        return split(direction, 0.5, leaf(new) if first else node, node if first else leaf(new))
    s = node["split"]
    return split(s["direction"], s["ratio"], inserted(s["left"], at, new, side), inserted(s["right"], at, new, side))


def removed(node, pane):
    if "pane" in node:
        return None if node["pane"] == pane else node
    s = node["split"]
    left, right = removed(s["left"], pane), removed(s["right"], pane)
    if left is None:
        return right
    if right is None:
        return left
    return split(s["direction"], s["ratio"], left, right)


def weight(node, direction):
    if "pane" in node or node["split"]["direction"] != direction:
        return 1
    return weight(node["split"]["left"], direction) + weight(node["split"]["right"], direction)


def equalized(node):
    if "pane" in node:
        return node
    s = node["split"]
    left, right = weight(s["left"], s["direction"]), weight(s["right"], s["direction"])
    return split(s["direction"], left / (left + right), equalized(s["left"]), equalized(s["right"]))


def resized(node, pane, width, height, amount):
    """Moves the divider of the innermost side-by-side split holding `pane`
    right by `amount` points; None when no such split holds it."""
    if "pane" in node:
        return None
    s = node["split"]
    horizontal = s["direction"] == "horizontal"
    first_size = (width * s["ratio"], height) if horizontal else (width, height * s["ratio"])
    second_size = (width - first_size[0], height) if horizontal else (width, height - first_size[1])
    for index, (child, (w, h)) in enumerate(((s["left"], first_size), (s["right"], second_size))):
        if pane not in leaves(child):
            continue
        inner = resized(child, pane, w, h, amount)
        if inner is not None:
            children = [s["left"], s["right"]]
            children[index] = inner
            return split(s["direction"], s["ratio"], *children)
        if not horizontal:
            return None
        ratio = min(0.9, max(0.1, s["ratio"] + amount / width))
        return split(s["direction"], ratio, s["left"], s["right"])
    return None


def apply(model, action):
    tree, focused, zoomed = model["tree"], model["focused"], model["zoomed"]
    panes = leaves(tree)
    if action.startswith("new_split:"):
        model["tree"] = inserted(tree, focused, NEW, action.split(":")[1])
        model["zoomed"] = None
        model["focused"] = NEW
    elif action in ("goto_split:next", "goto_split:previous"):
        step = 1 if action.endswith("next") else -1
        target = panes[(panes.index(focused) + step) % len(panes)]
        if zoomed is not None:
            model["zoomed"] = None
        model["focused"] = target
    elif action == "toggle_split_zoom":
        if zoomed == focused:
            model["zoomed"] = None
        elif len(panes) > 1:
            model["zoomed"] = focused
    elif action == "resize_split:right,10":
        moved = resized(tree, focused, model["width"], model["height"], 10)
        if moved is not None:
            model["tree"], model["zoomed"] = moved, None
    elif action == "equalize_splits":
        model["tree"] = equalized(tree)
    elif action == "close_surface":
        at = panes.index(focused)
        model["focused"] = panes[at + 1] if at == 0 else panes[at - 1]
        model["tree"] = removed(tree, focused)
        if zoomed == focused:
            model["zoomed"] = None
    elif action.startswith("drop:"):
        _, payload, destination, zone = action.split(":")
        side = {"top": "up", "bottom": "down", "left": "left", "right": "right"}[zone]
        model["tree"] = inserted(removed(tree, payload), destination, payload, side)
        model["zoomed"] = None
        model["focused"] = payload
    else:
        raise SystemExit(f"unknown action {action}")


def same(expected, got, names):
    if "pane" in expected:
        if "pane" not in got:
            return False
        if expected["pane"] == NEW and got["pane"] not in names["known"]:
            names["new"] = got["pane"]
            return True
        return expected["pane"] == got["pane"]
    if "split" not in got:
        return False
    e, g = expected["split"], got["split"]
    return (e["direction"] == g["direction"] and abs(e["ratio"] - g["ratio"]) < 0.004
            and same(e["left"], g["left"], names) and same(e["right"], g["right"], names))


def named(value, new):
    return new if value == NEW else value


def renamed(node, new):
    if "pane" in node:
        return leaf(named(node["pane"], new))
    return {"split": {**node["split"], "left": renamed(node["split"]["left"], new),
                      "right": renamed(node["split"]["right"], new)}}


def matches(model, state):
    names = {"known": set(leaves(model["tree"])) - {NEW}, "new": None}
    if state["tree"] is None or not same(model["tree"], state["tree"], names):
        return False
    new = names["new"]
    if named(model["zoomed"], new) != state["zoomed"] or named(model["focused"], new) != state["focusedPane"]:
        return False
    # The window's ratios, measured, from here on.
    model["tree"], model["zoomed"], model["focused"] = state["tree"], state["zoomed"], state["focusedPane"]
    return True


def main():
    path, command = sys.argv[1], sys.argv[2]
    if command == "init":
        model = {"tree": json.loads(sys.argv[3]), "zoomed": None, "focused": sys.argv[4],
                 "width": float(sys.argv[5]), "height": float(sys.argv[6])}
    else:
        with open(path) as file:
            model = json.load(file)
        if command == "apply":
            apply(model, sys.argv[3])
        elif command == "matches":
            if not matches(model, json.loads(sys.argv[3])):
                sys.exit(1)
        elif command == "panes":
            print(len(leaves(model["tree"])))
            return
    with open(path, "w") as file:
        json.dump(model, file)


main()
