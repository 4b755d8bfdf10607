#!/usr/bin/env python3
"""vorlix-config-probe on configuration files written by this test: each
file's properties against the rules written again here, colours darkened
with Python's colorsys as the independent reading.

usage: vorlix_config_probe_test.py PATH-TO-vorlix-config-probe
"""

import colorsys
import json
import os
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def environment(root, **extra):
    env = {key: value for key, value in os.environ.items() if not key.startswith("XDG_")}
    env.pop("__XCODE_BUILT_PRODUCTS_DIR_PATHS", None)
    for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_STATE_HOME", "state")):
        env[name] = os.path.join(root, folder)
        os.makedirs(env[name], exist_ok=True)
    env.update(extra)
    return env


def probe(root, text, *arguments, **extra):
    """The probe's result and standard error for a file holding `text`."""
    path = os.path.join(root, "vorlix.conf")
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    done = subprocess.run([TOOL, path, *arguments], capture_output=True, text=True, env=environment(root, **extra),
                          timeout=60)
    check(done.returncode == 0, f"{text!r}: exit {done.returncode}: {done.stderr}")
    return (json.loads(done.stdout) if done.returncode == 0 else {}), done.stderr


def hex_of(rgb):
    return "#" + "".join(f"{int(component * 255):02X}" for component in rgb)


def darkened(hex_text, amount):
    rgb = [int(hex_text[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    hue, saturation, value = colorsys.rgb_to_hsv(*rgb)
    return hex_of(colorsys.hsv_to_rgb(hue, saturation, min(value * (1 - amount), 1)))


def divider_for(background):
    red, green, blue = (int(background[i:i + 2], 16) / 255 for i in (0, 2, 4))
    luminance = 0.299 * red + 0.587 * green + 0.114 * blue
    return darkened(background, 0.08 if luminance > 0.5 else 0.4)


CASES = [
    ("macos-titlebar-style = tabbed", "macosTitlebarStyle", "transparent"),
    ("macos-titlebar-style = hidden", "macosTitlebarStyle", "hidden"),
    ("window-decoration = none", "windowDecorations", False),
    ("window-decoration = client", "windowDecorations", True),
    ("window-decoration = server", "windowDecorations", True),
    ("window-decoration = auto", "windowDecorations", True),
    ("window-decoration = sideways", "windowDecorations", True),
    ("fullscreen = false", "windowFullscreen", None),
    ("fullscreen = sideways", "windowFullscreen", None),
    ("fullscreen = true", "windowFullscreen", "native"),
    ("fullscreen = non-native-visible-menu", "windowFullscreen", "nonNativeVisibleMenu"),
    ("background-blur = -1", "backgroundBlur", "disabled"),
    ("background-blur = 0", "backgroundBlur", "disabled"),
    ("background-blur = 20", "backgroundBlur", {"radius": 20}),
    ("bell-audio-path = \"\"", "bellAudioPath", None),
    ("background = ffffff", "splitDividerColor", divider_for("ffffff")),
    ("background = 000000", "splitDividerColor", "#000000"),
    ("background = ccddee", "splitDividerColor", divider_for("ccddee")),
    ("background = 3366cc", "splitDividerColor", divider_for("3366cc")),
    ("background = 3366cc\nsplit-divider-color = 112233", "splitDividerColor", "#112233"),
    ("background = 3366cc", "unfocusedSplitFill", "#3366CC"),
    ("macos-icon-screen-color = 102030,405060", "macosIconScreenColor", ["#102030", "#405060"]),
    ("quick-terminal-size = 25%,300px", "quickTerminalSize", {"primary": {"percentage": 25.0},
                                                              "secondary": {"pixels": 300}}),
    ("quick-terminal-position = center", "quickTerminalPosition", "center"),
    ("resize-overlay = after-first", "resizeOverlay", "after-first"),
    ("macos-dock-drop-behavior = new-window", "macosDockDropBehavior", "new-window"),
    ("command-palette-entry", "commandPaletteEntries", []),
]


def main():
    with tempfile.TemporaryDirectory() as root:
        for text, name, expected in CASES:
            result, _ = probe(root, text + "\n")
            check(result.get(name) == expected, f"{text!r}: {name} is {result.get(name)!r}, not {expected!r}")

        done = subprocess.run([TOOL, "--none"], capture_output=True, text=True, env=environment(root), timeout=60)
        without = json.loads(done.stdout)
        for name, expected in (("notifyOnCommandFinishAfter", 5000), ("undoTimeout", 5000),
                               ("resizeOverlayDuration", 1000), ("shouldQuitAfterLastWindowClosed", True),
                               ("errors", []), ("title", None), ("commandPaletteEntries", [])):
            check(without.get(name) == expected, f"--none: {name} is {without.get(name)!r}, not {expected!r}")

        result, _ = probe(root, "command-palette-entry\n"
                                "command-palette-entry = title:One,description:First,action:new_tab\n"
                                "command-palette-entry = title:Two,description:\"A, B\",action:goto_split:left\n")
        entries = result.get("commandPaletteEntries", [])
        check([(e["title"], e["description"], e["action"]) for e in entries]
              == [("One", "First", "new_tab"), ("Two", "A, B", "goto_split:left")], f"palette entries {entries}")

        broken = "no-such-key = 1\nfont-size = very large\nthis line has no equals sign\n"
        result, stderr = probe(root, broken, VORLIX_LOG="stderr,no-macos")
        errors = result.get("errors", [])
        check(len(errors) == 3, f"three diagnostics, not {errors}")
        logged = [line for line in stderr.splitlines() if "config error:" in line]
        check(logged == ["error (nimbrel): config error: 3 configuration errors on reload"]
              + [f"error (nimbrel): config error: {message}" for message in errors], f"logged {logged}")

        words = ("--font-size=30", "--title=from the command line")
        applied, _ = probe(root, "", *words)
        check(applied.get("title") == "from the command line", f"command line not applied: {applied.get('title')!r}")
        kept_away, _ = probe(root, "", *words, __XCODE_BUILT_PRODUCTS_DIR_PATHS="/somewhere")
        check(kept_away.get("title") is None, f"command line applied in a development run: {kept_away.get('title')!r}")

    if failures:
        sys.exit(1)


main()
