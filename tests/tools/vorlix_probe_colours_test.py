#!/usr/bin/env python3
"""vorlix-probe's colours, presentation options, host allow-lists and last
window position against readings of our own: Python's colorsys for the
brightness conversions, a hex reader and the option rules written again
here, and the json module for the stored defaults file.

usage: vorlix_probe_colours_test.py PATH-TO-vorlix-probe
"""

import colorsys
import itertools
import json
import os
import random
import re
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def lines(*arguments, env=None):
    result = subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=20, env=env)
    if result.returncode != 0:
        check(False, "%r exits %d: %s" % (arguments, result.returncode, result.stderr))
        return []
    return result.stdout.splitlines()


def components(line):
    return [float(value) for value in line.split()]


def close(actual, expected, tolerance=2e-6):
    return len(actual) == len(expected) and all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


def hex_reading(text):
    """The hex rules read again: trim, one "#", six or eight characters, a
    number of hex digits after white space and an optional 0x."""
    text = text.strip(" \t\n\r\v\f")
    if text.startswith("#"):
        text = text[1:]
    if len(text) not in (6, 8):
        return None
    match = re.match(r"[ \t\n\r\v\f]*(?:0[xX](?=[0-9a-fA-F]))?([0-9a-fA-F]+)", text)
    if not match:
        return None
    value = int(match.group(1), 16)
    alpha = ((value >> 24) & 0xFF) / 255 if len(text) == 8 else 1.0
    return [((value >> 16) & 0xFF) / 255, ((value >> 8) & 0xFF) / 255, (value & 0xFF) / 255, alpha]


def test_hex_text(rng):
    fixed = ["  #1a2B3c\n", "1A2B3", "#1A2B3C4D5", "12345G", "80FF0000", "#0x12AB", "0x1234", "#ZZZZZZ", "", "#",
             " 12345", "#ffffff", "00000000"]
    alphabet = "0123456789abcdefABCDEFxXg# \n"
    randoms = ["".join(rng.choice(alphabet) for _ in range(rng.randint(5, 10))) for _ in range(200)]
    for text in fixed + randoms:
        output = lines("hex", text)
        expected = hex_reading(text)
        if expected is None:
            check(output == ["nothing"], "hex %r gives %r, not nothing" % (text, output))
        else:
            check(len(output) == 1 and close(components(output[0]), expected),
                  "hex %r gives %r, not %r" % (text, output, expected))


def test_hex_strings(rng):
    cases = [(1, 1, 1, "#FFFFFF"), (0.999, 0, 0, "#FE0000"), (0, 0, 0, "#000000")]
    for _ in range(50):
        red, green, blue = (rng.random() for _ in range(3))
        cases.append((red, green, blue, "#%02X%02X%02X" % (int(red * 255), int(green * 255), int(blue * 255))))
    for red, green, blue, expected in cases:
        check(lines("hexstring", repr(red), repr(green), repr(blue)) == [expected],
              "hexstring %r %r %r is not %s" % (red, green, blue, expected))


def test_luminance():
    for red, green, blue, expected in [(1, 1, 1, 1.0), (1, 0, 0, 0.299), (0, 1, 0, 0.587), (0.2, 0.4, 0.6, 0.363)]:
        output = lines("luminance", str(red), str(green), str(blue))
        check(len(output) == 1 and abs(float(output[0]) - expected) < 1e-6,
              "luminance %r %r %r gives %r" % (red, green, blue, output))


def test_saturation_and_darkening_agree_with_colorsys(rng):
    colours = [(0.8, 0.4, 0.2), (0.5, 0.5, 0.5), (0, 0, 0), (1, 0, 0.5)] + [
        tuple(round(rng.random(), 4) for _ in range(3)) for _ in range(40)]
    for (red, green, blue), factor in itertools.product(colours, (0, 0.5, 1.2, 10, -1)):
        hue, saturation, value = colorsys.rgb_to_hsv(red, green, blue)
        saturated = colorsys.hsv_to_rgb(hue, min(max(saturation * factor, 0), 1), value)
        output = lines("saturate", str(red), str(green), str(blue), str(factor))
        check(output and close(components(output[0]), [*saturated, 1.0]),
              "saturate %r by %r gives %r, not %r" % ((red, green, blue), factor, output, saturated))
    for (red, green, blue), amount in itertools.product(colours, (0, 0.25, 1, -0.5, 2)):
        hue, saturation, value = colorsys.rgb_to_hsv(red, green, blue)
        darker = colorsys.hsv_to_rgb(hue, saturation, min(max(value * (1 - amount), 0), 1))
        output = lines("darken", str(red), str(green), str(blue), str(amount))
        check(output and close(components(output[0]), [*darker, 1.0]),
              "darken %r by %r gives %r, not %r" % ((red, green, blue), amount, output, darker))


OPTIONS = ["autoHideDock", "hideDock", "autoHideMenuBar", "hideMenuBar", "disableProcessSwitching", "disableForceQuit",
           "disableSessionTermination", "disableMenuBarTransparency"]


def applied(held):
    """The combination rules over the options held."""
    options = {option for option, count in held.items() if count > 0}
    if {"autoHideDock", "hideDock"} <= options:
        options.discard("autoHideDock")
    if {"autoHideMenuBar", "hideMenuBar"} <= options:
        options.discard("autoHideMenuBar")
    if "hideMenuBar" in options and "hideDock" not in options:
        options.discard("hideMenuBar")
    if not options & {"autoHideDock", "hideDock"}:
        options -= {"disableProcessSwitching", "disableForceQuit", "disableSessionTermination",
                    "disableMenuBarTransparency"}
    return ",".join(option for option in OPTIONS if option in options) or "none"


def expected_presentation(script):
    held, answers = {}, []
    for line in script:
        verb, option = line.split(" ")
        held[option] = held.get(option, 0) + (1 if verb == "acquire" else -1 if held.get(option, 0) > 0 else 0)
        answers.append(applied(held))
    return answers


def test_presentation(rng):
    scripts = [
        # Two holders of autoHideDock and one of hideDock.
        ["acquire autoHideDock", "acquire autoHideDock", "acquire hideDock", "release hideDock",
         "release autoHideDock", "release autoHideDock"],
        # hideMenuBar alone applies nothing; it comes in with hideDock.
        ["acquire hideMenuBar", "acquire hideDock", "acquire autoHideMenuBar", "release hideMenuBar"],
        ["release hideDock", "acquire hideDock", "acquire hideDock", "release hideDock", "release hideDock",
         "release hideDock"],
        ["acquire disableForceQuit", "acquire autoHideDock", "acquire disableMenuBarTransparency",
         "release autoHideDock"],
    ]
    pinned = [
        ["autoHideDock", "autoHideDock", "hideDock", "autoHideDock", "autoHideDock", "none"],
        ["none", "hideDock,hideMenuBar", "hideDock,hideMenuBar", "hideDock,autoHideMenuBar"],
        ["none", "hideDock", "hideDock", "hideDock", "none", "none"],
        ["none", "autoHideDock,disableForceQuit", "autoHideDock,disableForceQuit,disableMenuBarTransparency", "none"],
    ]
    for script, answers in zip(scripts, pinned):
        output = lines("presentation", "\n".join(script))
        check(output == answers, "presentation %r gives %r, not %r" % (script, output, answers))
        check(expected_presentation(script) == answers, "the rules read again disagree on %r" % script)
    for _ in range(100):
        script = ["%s %s" % (rng.choice(["acquire", "release"]), rng.choice(OPTIONS)) for _ in range(rng.randint(1, 30))]
        output = lines("presentation", "\n".join(script))
        check(output == expected_presentation(script), "presentation %r gives %r" % (script, output))
    result = subprocess.run([TOOL, "presentation", "acquire hideEverything"], capture_output=True, timeout=20)
    check(result.returncode == 2, "an unknown option is a bad command line")


def test_hosts(root):
    home = os.path.join(root, "config")
    os.makedirs(os.path.join(home, "vorlix"))
    defaults = os.path.join(home, "vorlix", "defaults.json")
    with open(defaults, "w") as file:
        json.dump({"allowedHosts": ["  ", "Example.ORG"], "other": 1}, file)
    env = {**os.environ, "XDG_CONFIG_HOME": home}
    script = [
        ("add   Example.COM  ", 'true ["  ","Example.ORG","example.com"]'),
        ("add example.com", 'false ["  ","Example.ORG","example.com"]'),
        ("add example.org", 'false ["  ","Example.ORG","example.com"]'),
        ("add  ", 'false ["  ","Example.ORG","example.com"]'),
        ("allowed example.com", 'true ["  ","Example.ORG","example.com"]'),
        ("allowed API.example.com", 'true ["  ","Example.ORG","example.com"]'),
        ("allowed v1.api.example.com", 'true ["  ","Example.ORG","example.com"]'),
        ("allowed badexample.com", 'false ["  ","Example.ORG","example.com"]'),
        ("allowed example.com.evil.net", 'false ["  ","Example.ORG","example.com"]'),
        ("allowed www.example.org", 'true ["  ","Example.ORG","example.com"]'),
        ("allowed   ", 'false ["  ","Example.ORG","example.com"]'),
        ("remove EXAMPLE.ORG", '- ["  ","example.com"]'),
        ("remove absent.net", '- ["  ","example.com"]'),
    ]
    output = lines("hosts", "\n".join(line for line, _ in script), env=env)
    check(output == [answer for _, answer in script], "hosts gives %r" % output)
    with open(defaults) as file:
        stored = json.load(file)
    check(stored == {"allowedHosts": ["  ", "example.com"], "other": 1}, "the defaults file holds %r" % stored)


def test_last_position():
    visible = "0,32,1920,1048"
    frame = "200,300,640,480"
    cases = [
        ("[10,40,800,600]", visible, "none", "nothing"),
        ("missing", visible, "position,size", "nothing"),
        ("[10]", visible, "position,size", "nothing"),
        ('[10,"40",800,600]', visible, "position,size", "nothing"),
        ("[10,40,800,600]", "none", "position,size", "nothing"),
        ("[10.5,40,2500,600]", visible, "position,size", "0,40,1920,600"),
        ("[1500,900,800,600]", visible, "position,size", "1120,480,800,600"),
        ("[1500,900,800,600]", visible, "size", "200,300,800,600"),
        ("[10,40,800,600]", visible, "position", "10,40,640,480"),
        ("[10.25,40]", visible, "position,size", "10.25,40,640,480"),
    ]
    for stored, screen, flags, expected in cases:
        output = lines("last-position", stored, screen, frame, flags)
        check(output == [expected], "last-position %s %s %s gives %r, not %s" % (stored, screen, flags, output, expected))


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as root:
        test_hex_text(random.Random(1))
        test_hex_strings(random.Random(2))
        test_luminance()
        test_saturation_and_darkening_agree_with_colorsys(random.Random(3))
        test_presentation(random.Random(4))
        test_hosts(root)
        test_last_position()

sys.exit(1 if failures else 0)
