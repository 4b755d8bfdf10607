#!/usr/bin/env python3
"""vorlix-agent's answers against tables written here: which platforms each
host preset offers, and the sentence a tool call gets where its host lacks
the tool's platform.

usage: vorlix_agent_test.py PATH-TO-vorlix-agent
"""

import json
import subprocess
import sys
import unittest

PLATFORMS = ["universal", "terminalPane", "macOSDesktop", "browserEngine", "macOSApp"]
PRESETS = {
    "macOSApp": (set(PLATFORMS), "this session runs the macOS app"),
    "headlessDaemon": ({"universal", "terminalPane"}, "this session runs on a headless host"),
    "headlessDaemonWithBrowser": ({"universal", "terminalPane", "browserEngine"},
                                  "this session runs on a headless host"),
    "gtkApp": ({"universal", "terminalPane"}, "this session runs the GTK app on Linux or Windows"),
}


def sentence(platform, description):
    return {
        "universal": "This host offers no tools.",
        "terminalPane": "This host has no terminal panes.",
        "macOSDesktop": "Desktop automation (accessibility, AppleScript, app control, synthetic input, screen "
                        "capture) is macOS-only and %s. There is no macOS desktop to act on." % description,
        "browserEngine": "The in-app browser isn't available on this host.",
        "macOSApp": "This tool needs the macOS app's own interface and %s." % description,
    }[platform]


def agent(*arguments):
    result = subprocess.run([TOOL, *arguments], capture_output=True, text=True, timeout=10)
    lines = result.stdout.splitlines()
    assert len(lines) == 1, result.stdout
    return result.returncode, json.loads(lines[0])


class CapabilitiesTest(unittest.TestCase):
    def test_each_preset_refuses_what_it_lacks(self):
        for preset, (offered, description) in PRESETS.items():
            for platform in PLATFORMS:
                expected = None if platform in offered else sentence(platform, description)
                self.assertEqual(agent("capabilities", "refusal", preset, platform), (0, {"refusal": expected}),
                                 (preset, platform))

    def test_unknown_names_are_errors(self):
        for arguments in (["capabilities", "refusal", "linuxApp", "universal"],
                          ["capabilities", "refusal", "gtkApp", "browser"],
                          ["capabilities", "refusal", "gtkApp", "Universal"],
                          ["capabilities", "refusal", "gtkApp"],
                          ["capabilities", "grant", "gtkApp", "universal"],
                          ["nothing"], []):
            status, answer = agent(*arguments)
            self.assertEqual(status, 1, arguments)
            self.assertIsInstance(answer["error"], str)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
