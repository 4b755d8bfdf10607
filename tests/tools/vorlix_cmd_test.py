#!/usr/bin/env python3
"""vorlix-cmd errors against real programs: what gcc, python3, bash, make
and git print when they fail, piped through it, must give the errors that
the output itself names. vorlix-cmd rank against fzf --filter: over ASCII
titles both keep exactly the lines whose characters contain the query's in
order, whatever the case. vorlix-cmd history against what bash, zsh and
fish themselves saved. vorlix-cmd tokens against Python's own regular
expressions running the same patterns and choice over random pane text.
vorlix-cmd index against bash's compgen -c over the same folders, and
vorlix-cmd classify over a folder of its own commands.

usage: vorlix_cmd_test.py PATH-TO-vorlix-cmd
"""

import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

TOOL = None


def errors(text, *options):
    done = subprocess.run([TOOL, "errors", *options], input=text.encode(), capture_output=True, check=True)
    return json.loads(done.stdout)


def output_of(argv, cwd=None):
    """What the program printed, both streams, as a terminal shows it."""
    done = subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          stdin=subprocess.DEVNULL, env={**os.environ, "LC_ALL": "C"})
    assert done.returncode != 0, (argv, done.stdout)
    return done.stdout.decode()


class AgainstRealPrograms(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vorlix-cmd-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as file:
            file.write(text)
        return path

    def test_gcc_missing_semicolon(self):
        if shutil.which("gcc") is None:
            self.skipTest("gcc is not installed")
        path = self.write("broken.c", "int f(void) { return 1 }\n")
        found = errors(output_of(["gcc", "-fdiagnostics-color=never", "-c", path, "-o", os.devnull]))
        self.assertEqual(found[0]["kind"], "compiler")
        self.assertEqual(found[0]["file"], path)
        self.assertEqual(found[0]["line"], 1)
        self.assertIn("expected ';'", found[0]["message"])

    def test_python_traceback_from_a_function(self):
        path = self.write("fails.py", "def check():\n    raise ValueError(\"bad value\")\n\ncheck()\n")
        found = errors(output_of([sys.executable, path]))
        self.assertEqual(found[0], {"kind": "python", "message": "ValueError: bad value", "file": path, "line": 4})
        self.assertEqual(found[1], {"kind": "python", "message": "bad value"})

    def test_bash_command_not_found(self):
        found = errors(output_of(["bash", "--norc", "-ic", "nosuchcmd"]))
        self.assertIn({"kind": "command-not-found", "message": "nosuchcmd"}, found)
        # bash -c names the line: "bash: line 1: nosuchcmd: command not found".
        self.assertEqual(errors(output_of(["bash", "-c", "nosuchcmd"])), [])

    def test_failing_make(self):
        self.write("Makefile", "all:\n\tfalse\n")
        found = errors(output_of(["make", "--no-print-directory"], cwd=self.folder))
        self.assertEqual(found, [{"kind": "make", "message": "[Makefile:2: all] Error 1"}])

    def test_git_outside_a_repository(self):
        found = errors(output_of(["git", "-C", "/", "status"]))
        self.assertEqual([error["kind"] for error in found], ["fatal"])
        self.assertIn("not a git repository", found[0]["message"])


class CommandLine(unittest.TestCase):
    def test_limit(self):
        text = "".join(f"fatal: problem {n}\n" for n in range(10))
        self.assertEqual(len(errors(text)), 8)
        self.assertEqual(errors(text, "--limit", "2"), [{"kind": "fatal", "message": "problem 0"},
                                                       {"kind": "fatal", "message": "problem 1"}])
        self.assertEqual(errors(""), [])

    def test_bad_command_lines(self):
        for argv in (["errors", "--limit", "0"], ["errors", "--limit"], ["errors", "--limit", "x"], ["other"], []):
            done = subprocess.run([TOOL, *argv], input=b"", capture_output=True)
            self.assertEqual(done.returncode, 2, argv)


def rank(lines, *options, check=True):
    done = subprocess.run([TOOL, "rank", *options], input="".join(line + "\n" for line in lines).encode(),
                          capture_output=True, check=check)
    return done if not check else done.stdout.decode().splitlines()


class Rank(unittest.TestCase):
    def test_keeps_the_lines_fzf_keeps(self):
        fzf = shutil.which("fzf")
        if fzf is None:
            self.skipTest("fzf is not installed (scripts/install-deps)")
        chance = random.Random(162)
        words = ["new", "Window", "tab", "Split-Right", "git/push", "open_file", "Close", "agent:retry", "zoom"]
        titles = sorted({" ".join(chance.sample(words, chance.randint(1, 3))) + f" {n}" for n in range(400)})
        for query in ["n", "nw", "new", "wnd", "gp", "ar", "tabz", "xq", "closeopen", "sr", "o1", "e9"]:
            ours = rank(titles, "--query", query)
            done = subprocess.run([fzf, "--filter", query], input="\n".join(titles).encode(), capture_output=True)
            self.assertIn(done.returncode, (0, 1), done.stderr)
            self.assertEqual(sorted(ours), sorted(done.stdout.decode().splitlines()), query)
            self.assertEqual(len(ours), len(set(ours)), query)

    def test_scores_recents_usage_and_activity(self):
        lines = ["Renew Lease", "New Window\t\t\ttab:new", "Close\tsee new", "Red Tab\t\t#FF8000", "Tab X\t\t#ff0000",
                 "Other\t\t\tother"]
        self.assertEqual(rank(lines, "--query", "new", "--scores"),
                         ["New Window\t0.825000", "Close\t0.707143", "Renew Lease\t0.668182"])
        self.assertEqual(rank(lines, "--query", " red ", "--scores"), ["Tab X\t1.000000", "Red Tab\t0.857143"])
        self.assertEqual(rank(lines, "--query", "   "),
                         ["Renew Lease", "New Window", "Close", "Red Tab", "Tab X", "Other"])
        self.assertEqual(rank(lines, "--query", "", "--recents", "gone,tab:new"),
                         ["New Window", "Renew Lease", "Close", "Red Tab", "Tab X", "Other"])
        with tempfile.NamedTemporaryFile("w", suffix=".json") as usage:
            # A last use after now counts as just now.
            json.dump({"tab:new": {"count": 8, "lastUsed": 4e9}, "other": {"count": 1, "lastUsed": 3.9e9}}, usage)
            usage.flush()
            self.assertEqual(rank(lines, "--query", "new", "--scores", "--usage", usage.name)[0],
                             "New Window\t0.975000")
            self.assertEqual(rank(lines, "--query", "", "--usage", usage.name)[:2], ["New Window", "Other"])
        self.assertEqual(rank(lines, "--query", "new", "--scores", "--activity", ",lease,")[:2],
                         ["New Window\t0.825000", "Renew Lease\t0.788182"])

    def test_bad_input_and_command_lines(self):
        self.assertEqual(rank(["Tab\t\tred"], "--query", "t", check=False).returncode, 1)
        with tempfile.NamedTemporaryFile("w", suffix=".json") as usage:
            usage.write("[1, 2]")
            usage.flush()
            done = rank(["Tab"], "--query", "t", "--usage", usage.name, check=False)
            self.assertEqual(done.returncode, 1)
            self.assertIn(usage.name, done.stderr.decode())
        for argv in (["rank"], ["rank", "--scores"], ["rank", "--query"], ["rank", "--query", "a", "--other", "b"]):
            done = subprocess.run([TOOL, *argv], input=b"", capture_output=True)
            self.assertEqual(done.returncode, 2, argv)


class HistoryOfRealShells(unittest.TestCase):
    """Each shell saves two commands under a fresh home; the merged list
    holds both of each, the later one first."""

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="vorlix-history-")
        self.env = {"HOME": self.home, "PATH": "/usr/bin:/bin", "TERM": "dumb",
                    "XDG_DATA_HOME": os.path.join(self.home, "data"),
                    "XDG_CONFIG_HOME": os.path.join(self.home, "config")}
        # Without it fish's first interactive start scans the man pages in a
        # process of its own, which outlives the test and writes into the
        # home while it is removed.
        os.makedirs(os.path.join(self.home, "data", "fish", "generated_completions"))

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def shell(self, argv, histfile=None, stdin=None):
        env = dict(self.env)
        if histfile:
            env["HISTFILE"] = os.path.join(self.home, histfile)
        subprocess.run(argv, env=env, cwd=self.home, input=stdin, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30, check=True)

    def history(self):
        done = subprocess.run([TOOL, "history"], env=self.env, capture_output=True, check=True)
        return json.loads(done.stdout)

    def test_lists_what_each_shell_saved_newest_first(self):
        shells = [shutil.which(name) for name in ("bash", "zsh", "fish", "script")]
        if None in shells:
            self.skipTest("needs bash, zsh, fish and script")
        self.shell(["bash", "--norc", "-i", "-c",
                    "set -o history; history -s echo bash-one; history -s echo bash-two"],
                   histfile=".bash_history", stdin=b"")
        self.shell(["zsh", "-f", "-i", "-c",
                    "setopt extended_history; HISTSIZE=100; SAVEHIST=100; "
                    "print -s echo zsh-one; print -s echo zsh-two; fc -W"],
                   histfile=".zsh_history", stdin=b"")
        # fish saves only what it reads at its prompt: typed through a pseudo-terminal, a line at a time.
        typing = subprocess.Popen(["script", "-qec", "fish", "/dev/null"], env=self.env, cwd=self.home,
                                  stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for line in ("echo fish-one", "echo fish-two", "exit"):
            time.sleep(1)
            typing.stdin.write(line.encode() + b"\n")
            typing.stdin.flush()
        typing.stdin.close()
        typing.wait(timeout=30)
        self.assertTrue(os.path.exists(os.path.join(self.home, "data", "fish", "fish_history")))

        commands = self.history()
        for shell in ("zsh", "bash", "fish"):
            newer, older = commands.index(f"echo {shell}-two"), commands.index(f"echo {shell}-one")
            self.assertLess(newer, older, shell)
        # zsh's come first, then bash's; fish's own are after both.
        self.assertLess(commands.index("echo zsh-one"), commands.index("echo bash-two"))
        self.assertLess(commands.index("echo bash-one"), commands.index("echo fish-two"))
        self.assertEqual(len(commands), len(set(commands)))

    def test_no_history_is_an_empty_array(self):
        self.assertEqual(self.history(), [])
        done = subprocess.run([TOOL, "history", "extra"], env=self.env, capture_output=True)
        self.assertEqual(done.returncode, 2)


TOKEN_PATTERNS = [
    (r"https?://[^\s<>\"'`)]+[^\s<>\"'`).,]", "url"),
    (r"(?:[A-Za-z]:[\\\/])?(?:[\w.\-]+[\\\/])+[\w.\-]+(?::\d+(?::\d+)?)?", "filePath"),
    (r"(?<![A-Za-z0-9])~?\/(?:[\w.\-]+\/)*[\w.\-]+(?::\d+(?::\d+)?)?", "filePath"),
    (r"\b[0-9a-f]{7,40}\b", "gitHash"),
    (r"\b(?:\d{1,3}\.){3}\d{1,3}\b", "ipv4"),
]


def utf16_at(text, index):
    return len(text[:index].encode("utf-16-le")) // 2


def expected_tokens(text):
    candidates = []
    for pattern, kind in TOKEN_PATTERNS:
        for match in re.finditer(pattern, text):
            start, end = utf16_at(text, match.start()), utf16_at(text, match.end())
            candidates.append({"kind": kind, "text": match.group(), "start": start, "length": end - start})
    candidates.sort(key=lambda token: (token["start"], -token["length"]))
    kept = []
    for token in candidates:
        if kept and token["start"] < kept[-1]["start"] + kept[-1]["length"]:
            continue
        if token["kind"] == "filePath" and "/" not in token["text"] and "\\" not in token["text"]:
            continue
        kept.append(token)
    best = None
    for kind in ("url", "filePath", "gitHash", "ipv4"):
        for token in kept:
            if token["kind"] == kind and (best is None or len(token["text"]) > len(best["text"])):
                best = token
        if best:
            break
    return {"tokens": kept, "best": best}


class Tokens(unittest.TestCase):
    PIECES = ["https://", "http://", "ex.com", "/", "\\", "src", "app.c", ":12", ":5", "~", ".", ",", ")", "(",
              " ", "  ", "\n", "deadbeef", "abc1234", "ABCDEF0", "10", "255", "1", "C:", "a-b", "\"", "'", "`",
              "é", "😀", "<", ">", "x_y"]

    def tokens(self, text):
        done = subprocess.run([TOOL, "tokens"], input=text.encode(), capture_output=True, check=True)
        return json.loads(done.stdout)

    def test_matches_an_independent_engine_over_random_text(self):
        generator = random.Random(184)
        for _ in range(300):
            text = "".join(generator.choice(self.PIECES) for _ in range(generator.randint(0, 24)))
            self.assertEqual(self.tokens(text), expected_tokens(text), repr(text))

    def test_output_shape(self):
        self.assertEqual(self.tokens("see src/app.c:12:5."),
                         {"tokens": [{"kind": "filePath", "text": "src/app.c:12:5", "start": 4, "length": 14}],
                          "best": {"kind": "filePath", "text": "src/app.c:12:5", "start": 4, "length": 14}})
        self.assertEqual(self.tokens(""), {"tokens": [], "best": None})
        self.assertEqual(subprocess.run([TOOL, "tokens", "extra"], input=b"", capture_output=True).returncode, 2)


FIXED_FOLDERS = ["/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"]


class CommandIndex(unittest.TestCase):
    """The names the palette knows, and what it makes of typed text, with
    a search path of a temporary folder of its own before the usual ones."""

    def setUp(self):
        self.home = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.home)
        self.tools = os.path.join(self.home, "tools")
        os.mkdir(self.tools)
        for name, mode in [("MixedCase", 0o755), ("fixup", 0o755), ("notrun", 0o644)]:
            path = os.path.join(self.tools, name)
            with open(path, "w") as script:
                script.write("#!/bin/sh\n")
            os.chmod(path, mode)
        os.mkdir(os.path.join(self.tools, "folder.d"))
        folders = [self.tools] + FIXED_FOLDERS + [os.path.join(self.home, part) for part in
                                                  (".local/bin", ".cargo/bin", "go/bin")]
        self.env = {"PATH": ":".join(folders), "HOME": self.home, "LC_ALL": "C"}

    def run_tool(self, *arguments):
        return subprocess.run([TOOL, *arguments], env=self.env, capture_output=True, check=True, text=True).stdout

    def test_index_is_what_compgen_lists_less_the_shells_own_words(self):
        def compgen(flags):
            # compgen fails when it finds nothing, as with no aliases.
            done = subprocess.run(["bash", "--norc", "--noprofile", "-c", flags + "; true"], env=self.env,
                                  capture_output=True, check=True, text=True)
            return set(done.stdout.split())
        own = compgen("compgen -b; compgen -k; compgen -a; compgen -A function")
        executables = {name.lower() for name in compgen("compgen -c") - own}
        builtins = set(self.run_tool("index").split()) - executables
        listed = self.run_tool("index").split()
        self.assertEqual(listed, sorted(listed))
        self.assertIn("mixedcase", listed)
        self.assertNotIn("notrun", listed)
        self.assertNotIn("folder.d", listed)
        # What is left over are the palette's shell builtins.
        self.assertTrue(builtins <= own, builtins - own)
        self.assertEqual(set(listed) - builtins, executables)

    def test_classifies_each_text(self):
        cases = {"git status": "command", "how do I undo a commit": "natural", "mixedcase now please": "command",
                 "frobnicate it for me please": "natural",
                 # Known from the scan of the search path.
                 "fixup it for me please": "command", "?why": "natural", "! make": "command",
                 "echo $HOME": "command", "the tests fail on my machine": "natural"}
        self.assertEqual(self.run_tool("classify", *cases).split(), list(cases.values()))
        self.assertEqual(subprocess.run([TOOL, "classify"], capture_output=True).returncode, 2)
        self.assertEqual(subprocess.run([TOOL, "index", "x"], capture_output=True).returncode, 2)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
