#!/usr/bin/env python3
"""vorlix-theme-import against presets and schemes written here: iTerm2
presets by plistlib, in XML and in binary, and Alacritty schemes in TOML and
YAML, with random colours. The installed theme must hold one line per colour
given, as bytes rounded from the components, in the importer's order, and
the core must take it: a configuration naming it passes vorlix's
+validate-config without a word.

usage: vorlix_theme_import_test.py PATH-TO-vorlix-theme-import PATH-TO-vorlix
"""

import os
import plistlib
import random
import subprocess
import sys
import tempfile

ITERM_KEYS = [("Background Color", "background"), ("Foreground Color", "foreground"),
              ("Cursor Color", "cursor-color"), ("Cursor Text Color", "cursor-text"),
              ("Selection Color", "selection-background"), ("Selected Text Color", "selection-foreground")]
ANSI_NAMES = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"]


def hex_of(rgb):
    return "#%02X%02X%02X" % rgb


def byte_of(fraction):
    # Half-way cases round away from zero, as the importer's rounding does.
    return int(fraction * 255 + 0.5)


class Failures:
    count = 0

    def check(self, what, got, expected):
        if got != expected:
            Failures.count += 1
            print(f"{what}: got {got!r}, expected {expected!r}")


def run(tool, environment, *arguments):
    result = subprocess.run([tool, *arguments], capture_output=True, text=True, timeout=60, env=environment,
                            check=False)
    return result.returncode, result.stdout.rstrip("\n")


def validation(vorlix, environment, directory, theme):
    """What +validate-config says of a configuration of `theme = THEME`."""
    config = os.path.join(directory, "validated.conf")
    with open(config, "w", encoding="utf-8") as file:
        file.write(f"theme = {theme}\n")
    return run(vorlix, environment, "+validate-config", f"--config-file={config}")


def random_preset(rng):
    preset, lines = {}, []
    for key, line in ITERM_KEYS:
        # A preset holds a background (or a first ANSI colour) to be one.
        if key == "Background Color" or rng.random() < 0.7:
            components = [rng.random() for _ in range(3)]
            preset[key] = {"Red Component": components[0], "Green Component": components[1],
                           "Blue Component": components[2], "Color Space": "sRGB"}
            lines.append(f"{line} = {hex_of(tuple(byte_of(c) for c in components))}")
    for index in range(16):
        if rng.random() < 0.8:
            components = [rng.random() for _ in range(3)]
            preset[f"Ansi {index} Color"] = {"Red Component": components[0], "Green Component": components[1],
                                             "Blue Component": components[2]}
            lines.append(f"palette = {index}={hex_of(tuple(byte_of(c) for c in components))}")
    return preset, "\n".join(lines) + "\n"


def random_scheme(rng):
    rgb = lambda: tuple(rng.randrange(256) for _ in range(3))  # noqa: E731
    primary = {"background": rgb(), "foreground": rgb()}
    cursor = rgb()
    normal = {name: rgb() for name in ANSI_NAMES}
    bright = {name: rgb() for name in ANSI_NAMES if rng.random() < 0.6}
    lines = [f"background = {hex_of(primary['background'])}", f"foreground = {hex_of(primary['foreground'])}",
             f"cursor-color = {hex_of(cursor)}"]
    lines += [f"palette = {i}={hex_of(normal[name])}" for i, name in enumerate(ANSI_NAMES)]
    lines += [f"palette = {i + 8}={hex_of(bright[name])}" for i, name in enumerate(ANSI_NAMES) if name in bright]
    spelled = lambda c: ("0x%02x%02x%02x" if rng.random() < 0.5 else "#%02x%02x%02x") % c  # noqa: E731
    tables = {"primary": {k: spelled(v) for k, v in primary.items()}, "cursor": {"cursor": spelled(cursor)},
              "normal": {k: spelled(v) for k, v in normal.items()}, "bright": {k: spelled(v) for k, v in bright.items()}}
    toml = "".join(f"[colors.{table}]\n" + "".join(f'{key} = "{value}"\n' for key, value in entries.items())
                   for table, entries in tables.items())
    yaml = "colors:\n" + "".join(f"  {table}:\n" + "".join(f"    {key}: '{value}'\n" for key, value in entries.items())
                                 for table, entries in tables.items())
    return toml, yaml, "\n".join(lines) + "\n"


def main():
    tool, vorlix = sys.argv[1], sys.argv[2]
    failures = Failures()
    rng = random.Random(194)
    with tempfile.TemporaryDirectory() as top:
        environment = dict(os.environ, XDG_CONFIG_HOME=os.path.join(top, "config"), HOME=os.path.join(top, "home"))
        themes = os.path.join(top, "config", "nimbrel", "themes")
        picked = os.path.join(top, "picked")
        os.makedirs(picked)
        cases = []
        for number in range(12):
            preset, expected = random_preset(rng)
            form = plistlib.FMT_BINARY if number % 2 else plistlib.FMT_XML
            cases.append((f"Preset {number}.itermcolors", plistlib.dumps(preset, fmt=form), expected))
            toml, yaml, expected = random_scheme(rng)
            cases.append((f"scheme-{number}.toml", toml.encode(), expected))
            cases.append((f"scheme-{number}.{'yml' if number % 2 else 'yaml'}", yaml.encode(), expected))
        for file_name, data, expected in cases:
            with open(os.path.join(picked, file_name), "wb") as picked_file:
                picked_file.write(data)
            status, name = run(tool, environment, os.path.join(picked, file_name))
            failures.check(f"{file_name}: answer", (status, name), (0, file_name.rsplit(".", 1)[0]))
            if status == 0:
                with open(os.path.join(themes, name), encoding="utf-8") as theme:
                    failures.check(f"{file_name}: theme", theme.read(), expected)
                failures.check(f"{file_name}: validation", validation(vorlix, environment, top, name), (0, ""))
        status, said = validation(vorlix, environment, top, "Never Imported")
        failures.check("a theme never imported is a diagnostic", (status, "Never Imported" in said), (1, True))
        with open(os.path.join(picked, "broken.itermcolors"), "wb") as broken:
            broken.write(plistlib.dumps({"Name": "not a preset"}))
        failures.check("a list without colours", run(tool, environment, os.path.join(picked, "broken.itermcolors")),
                       (1, "Could not recognize the theme file format."))
        status, listed = run(tool, environment, "--list")
        # A scheme's TOML and YAML forms share a name: the later import replaced the first.
        expected_names = sorted({name.rsplit(".", 1)[0] for name, _, _ in cases}, key=str.casefold)
        failures.check("listed themes", (status, sorted(listed.split("\n"), key=str.casefold)), (0, expected_names))
    return 1 if Failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
