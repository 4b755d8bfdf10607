#!/usr/bin/env python3
"""A project's new pane through the real core: vorlix-projects prints the
start-up configuration the store gives a project of the user defaults
written here, and vorlix-pane-record runs commands in a headless pane made
with it. What the pane prints is checked against the project's own folders,
env file and variables.

usage: vorlix_project_panes_test.py PATH-TO-vorlix-projects PATH-TO-vorlix-pane-record
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROJECTS = None
PANE_RECORD = None

APP = "aaaaaaaa-0000-4000-8000-000000000001"
SHELLS = "BBBBBBBB-0000-4000-8000-000000000002"
PRIMARY = "CCCCCCCC-0000-4000-8000-000000000003"
FEATURE = "DDDDDDDD-0000-4000-8000-000000000004"
ENV_FILE = 'FOO=bar\nexport QUOTED="a b"\nLD_PRELOAD=/x.so\nVORLIX_PROJECT_ID=forged\n'


def project(ident, name, **extra):
    return dict({"id": ident, "name": name, "hiddenFromRail": False, "isDefault": False}, **extra)


class ProjectPanes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="project-panes-")
        cls.home = os.path.join(cls.root, "home")
        cls.app = os.path.join(cls.home, "code", "app")
        cls.feature = os.path.join(cls.home, "code", "app-feature")
        for folder in (cls.app, cls.feature):
            os.makedirs(folder)
        with open(os.path.join(cls.app, ".env"), "w") as file:
            file.write(ENV_FILE)
        stored = [
            project(APP, "App", folderPath=cls.app, envFilePath="~/code/app/.env",
                    envOverlay={"OVERLAY": "yes", "": "skipped"},
                    workspaces=[
                        {"id": PRIMARY, "name": "main", "folderPath": cls.app, "isPrimary": True,
                         "createdAt": 1},
                        {"id": FEATURE, "name": "feature", "folderPath": cls.feature, "branch": "feat/x",
                         "isPrimary": False, "createdAt": 1}],
                    activeWorkspaceId=FEATURE),
            project(SHELLS, "Shells", folderPath="/nowhere", defaultShell="   ", lastUsedShell=" /bin/zsh ",
                    startupCommand="npm start\n", fontSize=13.5, theme=" dark\n"),
        ]
        config = os.path.join(cls.root, "config")
        os.makedirs(os.path.join(config, "vorlix"))
        raw = json.dumps(stored).encode()
        with open(os.path.join(config, "vorlix", "defaults.json"), "w") as file:
            json.dump({"vorlix.sidebar.projects": {"$data": base64.b64encode(raw).decode()}}, file)
        cls.env = {key: value for key, value in os.environ.items() if key != "LD_PRELOAD"}
        cls.env.update(HOME=cls.home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(cls.root, "data"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def run_tool(self, *args, status=0):
        done = subprocess.run(list(args), capture_output=True, text=True, timeout=120, env=self.env)
        self.assertEqual(done.returncode, status, done.stderr)
        return done.stdout

    def pane_lines(self, *command):
        out = self.run_tool(PANE_RECORD, "--data", os.path.join(self.root, "data"), "--cols", "200", "--rows", "100",
                            "--project", APP, "--print-screen", "--", *command)
        return [line.rstrip() for line in out.splitlines()]

    def test_the_configuration_of_a_worktree_project(self):
        printed = json.loads(self.run_tool(PROJECTS, "surface-config", APP))
        self.assertEqual(printed, {
            "workingDirectory": self.feature,
            "command": None,
            "initialInput": None,
            "fontSize": None,
            "environmentVariables": {
                "FOO": "bar", "QUOTED": "a b", "OVERLAY": "yes",
                "VORLIX_PROJECT_ID": APP.upper(), "VORLIX_PROJECT_NAME": "App",
                "VORLIX_WORKSPACE_ID": FEATURE, "VORLIX_WORKSPACE_NAME": "feature",
                "VORLIX_WORKSPACE_BRANCH": "feat/x",
                "VORLIX_WORKTREE_ID": FEATURE, "VORLIX_WORKTREE_NAME": "feature", "VORLIX_WORKTREE_BRANCH": "feat/x",
            },
        })

    def test_the_shell_input_font_and_theme_of_a_project(self):
        printed = json.loads(self.run_tool(PROJECTS, "surface-config", SHELLS))
        self.assertEqual(printed["command"], "/bin/zsh")
        self.assertEqual(printed["initialInput"], "npm start")
        self.assertEqual(printed["fontSize"], 13.5)
        self.assertEqual(printed["workingDirectory"], "/nowhere")
        self.assertEqual(printed["environmentVariables"]["VORLIX_PROJECT_THEME"], "dark\n")

    def test_an_unknown_project_fails(self):
        self.run_tool(PROJECTS, "surface-config", "EEEEEEEE-0000-4000-8000-000000000005", status=1)
        self.run_tool(PROJECTS, "surface-config", "not-an-id", status=2)

    def test_tool_arguments_resolve(self):
        cases = [
            ({"project_id": "eeeeeeee-0000-4000-8000-000000000005"}, "EEEEEEEE-0000-4000-8000-000000000005"),
            ({"project_id": "web", "project_name": "sHELLS"}, SHELLS),
            ({"project_name": "~/code/app-feature/"}, APP.upper()),
            ({"project_name": "code/app-feature"}, "null"),
            ({"project_id": 3}, "null"),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.run_tool(PROJECTS, "resolve", json.dumps(arguments)).strip(), expected)
        self.run_tool(PROJECTS, "resolve", "{broken", status=2)

    def test_the_pane_starts_in_the_workspace_folder(self):
        self.assertIn(self.feature, self.pane_lines("sh", "-c", "pwd"))

    def test_the_pane_gets_the_projects_environment(self):
        # Only the variables looked at: the whole environment may not fit the screen.
        lines = self.pane_lines("sh", "-c", "env | grep -E '^(FOO|QUOTED|OVERLAY|VORLIX_|LD_PRELOAD)' | sort")
        for expected in ["FOO=bar", "QUOTED=a b", "OVERLAY=yes", "VORLIX_PROJECT_ID=" + APP.upper(),
                         "VORLIX_PROJECT_NAME=App", "VORLIX_WORKSPACE_ID=" + FEATURE, "VORLIX_WORKSPACE_NAME=feature",
                         "VORLIX_WORKTREE_ID=" + FEATURE, "VORLIX_WORKTREE_NAME=feature",
                         "VORLIX_WORKSPACE_BRANCH=feat/x", "VORLIX_WORKTREE_BRANCH=feat/x"]:
            self.assertIn(expected, lines)
        self.assertFalse([line for line in lines if line.startswith("LD_PRELOAD=")], lines)

    def test_an_unknown_project_has_no_pane(self):
        done = subprocess.run([PANE_RECORD, "--project", "EEEEEEEE-0000-4000-8000-000000000005", "--", "true"],
                              capture_output=True, text=True, timeout=120, env=self.env)
        self.assertEqual(done.returncode, 1)
        self.assertIn("no project EEEEEEEE-0000-4000-8000-000000000005", done.stderr)


if __name__ == "__main__":
    PROJECTS, PANE_RECORD = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
