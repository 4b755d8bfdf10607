#!/usr/bin/env python3
"""vorlix-shell-integration against the shells themselves: the lines it
adds to an rc file in a temporary HOME are read by real bash, zsh and fish.
Outside the application (no NIMBREL_RESOURCES_DIR) they must do nothing and
print nothing; in a pane, whose core sets the variable, an interactive
shell started by hand (the pane's command wraps it, so the pane's own
injection never reaches it) must report a failed command's status through
the script it sources. The marker's time is checked against this clock.

usage: vorlix_shell_integration_test.py vorlix-shell-integration vorlix-pane-record RESOURCES-DIR
"""

import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import uuid

TOOL = None
PANE_RECORD = None
RESOURCES = None

# The rc file each shell reads, relative to HOME, for the SHELL that names it.
SHELLS = {
    "bash": ("/usr/bin/bash", ".bashrc"),
    "zsh": ("/usr/bin/zsh", ".zshrc"),
    "fish": ("/usr/bin/fish", ".config/fish/config.fish"),
}
MARKER = re.compile(r"^# VORLIX-shell-integration \u2014 added (\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)$")
LEGACY = {
    "zsh": 'source "$VORLIX_RESOURCES_DIR/shell-integration/zsh/nimbrel-integration"',
}


class Home(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="shell-integration-")
        self.home = os.path.join(self.top, "home")
        os.mkdir(self.home)

    def tearDown(self):
        shutil.rmtree(self.top, ignore_errors=True)

    def environment(self, shell, **extra):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("NIMBREL_", "VORLIX_", "XDG_"))
               and key not in ("SHELL", "ZDOTDIR", "ENV", "BASH_ENV")}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.top)
        if shell is not None:
            env["SHELL"] = shell
        env.update(extra)
        return env

    def tool(self, command, shell):
        # Its user defaults out of HOME, whose folders the tests look at.
        env = self.environment(shell, XDG_CONFIG_HOME=os.path.join(self.top, "config"))
        return subprocess.run([TOOL, command], env=env, capture_output=True, text=True, timeout=30)

    def read(self, relative):
        with open(os.path.join(self.home, relative), "rb") as file:
            return file.read()

    def write(self, relative, data):
        path = os.path.join(self.home, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(data)


class Commands(Home):
    def test_detect_takes_the_last_path_component_exactly(self):
        for shell, printed in [("/usr/bin/zsh", "zsh\n"), ("/bin/bash", "bash\n"), ("/opt/bin/fish", "fish\n"),
                               ("/bin/zsh5", None), ("/bin/tcsh", None), ("", None), (None, None)]:
            done = self.tool("detect", shell)
            if printed is None:
                self.assertEqual((done.returncode, done.stdout), (1, ""), shell)
                self.assertTrue(done.stderr.startswith("error: "), done.stderr)
            else:
                self.assertEqual((done.returncode, done.stdout, done.stderr), (0, printed, ""), shell)

    def test_bash_uses_its_profile_only_when_there_is_one(self):
        self.assertEqual(self.tool("rcfile", "/bin/bash").stdout, os.path.join(self.home, ".bashrc") + "\n")
        self.write(".bash_profile", b"")
        self.assertEqual(self.tool("rcfile", "/bin/bash").stdout, os.path.join(self.home, ".bash_profile") + "\n")

    def test_install_appends_the_stamped_marker_and_the_source_line_once(self):
        for name, (shell, rc) in SHELLS.items():
            before = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
            done = self.tool("install", shell)
            after = datetime.datetime.now(datetime.timezone.utc)
            self.assertEqual((done.returncode, done.stdout), (0, os.path.join(self.home, rc) + "\n"), done.stderr)
            source = self.tool("sourceline", shell).stdout
            text = self.read(rc).decode()
            lines = text.split("\n")
            self.assertEqual(lines[0:2], ["", ""], name)
            stamp = MARKER.match(lines[2])
            self.assertIsNotNone(stamp, lines[2])
            added = datetime.datetime.strptime(stamp.group(1), "%Y-%m-%dT%H:%M:%S%z")
            self.assertTrue(before <= added <= after, (before, added, after))
            self.assertEqual("\n".join(lines[3:]), source)
            again = self.tool("install", shell)
            self.assertEqual(again.returncode, 0, again.stderr)
            self.assertEqual(self.read(rc).decode(), text, name)

    def test_migrate_rewrites_the_legacy_line_into_the_guarded_one(self):
        self.write(".zshrc", ("setopt autocd\n%s\n" % LEGACY["zsh"]).encode())
        done = self.tool("migrate", "/usr/bin/zsh")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))
        source = self.tool("sourceline", "/usr/bin/zsh").stdout
        self.assertEqual(self.read(".zshrc").decode(), "setopt autocd\n" + source)

    def test_a_file_that_is_not_utf8_is_left_byte_for_byte(self):
        latin1 = b"export NAME=Jos\xe9\n"
        self.write(".zshrc", latin1)
        done = self.tool("install", "/usr/bin/zsh")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, "error: %s isn't valid UTF-8 text; left unchanged\n"
                         % os.path.join(self.home, ".zshrc"))
        self.assertEqual(self.read(".zshrc"), latin1)
        self.assertEqual(os.listdir(self.home), [".zshrc"])

    def test_a_linked_rc_file_stays_a_link(self):
        self.write("dotfiles/zshrc", b"setopt autocd\n")
        os.chmod(os.path.join(self.home, "dotfiles/zshrc"), 0o600)
        os.symlink("dotfiles/zshrc", os.path.join(self.home, ".zshrc"))
        done = self.tool("install", "/usr/bin/zsh")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(os.readlink(os.path.join(self.home, ".zshrc")), "dotfiles/zshrc")
        self.assertTrue(self.read("dotfiles/zshrc").startswith(b"setopt autocd\n\n# VORLIX-shell-integration"))
        self.assertEqual(os.stat(os.path.join(self.home, "dotfiles/zshrc")).st_mode & 0o7777, 0o600)
        self.assertEqual(sorted(os.listdir(os.path.join(self.home, "dotfiles"))), ["zshrc"])


class Shells(Home):
    def install(self, name):
        done = self.tool("install", SHELLS[name][0])
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_outside_the_application_the_lines_do_nothing_and_print_nothing(self):
        # bash and zsh read their rc file when interactive only, so it is
        # sourced here; fish reads config.fish in every shell.
        commands = {
            "bash": ["bash", "--norc", "-c", 'source ~/.bashrc; echo ok'],
            "zsh": ["zsh", "-f", "-c", 'source ~/.zshrc; echo ok'],
            "fish": ["fish", "-c", 'echo ok'],
        }
        for name, command in commands.items():
            self.install(name)
            done = subprocess.run(command, env=self.environment(SHELLS[name][0]), capture_output=True, text=True,
                                  timeout=30)
            self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "ok\n", ""), name)

    def test_in_a_pane_an_interactive_shell_reports_a_failed_command_through_the_script(self):
        for name in SHELLS:
            self.install(name)
            data = os.path.join(self.top, "data-" + name)
            pane = str(uuid.uuid4()).upper()
            # Typed before the shell starts, read by it once it reads input.
            done = subprocess.run([PANE_RECORD, "--data", data, "--id", pane, "--input", "false\\rexit 0\\r", "--",
                                   name, "-i"],
                                  env=self.environment(SHELLS[name][0]), capture_output=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(data, "scrollback", pane + ".vt"), "rb") as file:
                output = file.read()
            self.assertIn(b"\x1b]133;D;1\x07", output, name)

    def test_in_a_pane_without_the_lines_the_shell_reports_nothing(self):
        data = os.path.join(self.top, "data")
        pane = str(uuid.uuid4()).upper()
        done = subprocess.run([PANE_RECORD, "--data", data, "--id", pane, "--input", "false\\rexit 0\\r", "--",
                               "bash", "-i"],
                              env=self.environment("/usr/bin/bash"), capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(data, "scrollback", pane + ".vt"), "rb") as file:
            self.assertNotIn(b"\x1b]133;", file.read())


if __name__ == "__main__":
    TOOL, PANE_RECORD, RESOURCES = sys.argv[1:4]
    for name, (shell, _) in SHELLS.items():
        if not os.access(shell, os.X_OK):
            sys.exit("no %s at %s: scripts/install-deps installs it" % (name, shell))
    if not os.path.exists(os.path.join(RESOURCES, "shell-integration")):
        sys.exit("no shell-integration folder in %s" % RESOURCES)
    unittest.main(argv=sys.argv[:1])
