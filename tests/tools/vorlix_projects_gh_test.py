#!/usr/bin/env python3
"""vorlix-projects gh-parse and gh-clone against oracles of their own.

Every address form built around a random owner and repository must read
back as that owner/repo (a round trip). Clones go through a global git
configuration of the test's that sends https://github.com/ to local bare
repositories, so nothing reaches the network; git itself then tells what
the clone holds.
"""

import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from git_repositories import ENV, commit, git  # noqa: E402

TOOL = sys.argv[1]
failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def run(args, env=None, status=0):
    done = subprocess.run([TOOL] + args, capture_output=True, text=True, timeout=120, env=env)
    check(f"exit of {args}", done.returncode, status)
    return done.stdout


FORMS = ["{o}/{r}", "github.com/{o}/{r}", "https://github.com/{o}/{r}", "http://www.github.com/{o}/{r}.git",
         "git+https://github.com/{o}/{r}.git", "git@github.com:{o}/{r}.git", "ssh://git@github.com/{o}/{r}.git",
         "HTTPS://GITHUB.COM/{o}/{r}/pull/12", "https://github.com/{o}/{r}/blob/main/a.py#L10",
         "https://github.com/{o}/{r}/tree/x/y?tab=files", "  {o}/{r}\n"]
NAME_ALPHABET = "abcXYZ019-_.éß日٣"
rng = random.Random(187)
for _ in range(60):
    owner = "".join(rng.choice(NAME_ALPHABET) for _ in range(rng.randint(1, 8)))
    repo = "".join(rng.choice(NAME_ALPHABET) for _ in range(rng.randint(1, 8)))
    if set(owner) == {"."} or set(repo) == {"."} or repo.lower().endswith(".git"):
        continue
    for form in FORMS:
        text = form.format(o=owner, r=repo)
        check(f"gh-parse {text!r}", run(["gh-parse", text]), f"{owner}/{repo}\n")

for text in ["", "owner", "github.com/owner"]:
    check(f"gh-parse {text!r}", run(["gh-parse", text], status=1),
          f"Couldn't read \"{text}\" as a GitHub repository. Use owner/repo or a github.com URL.\n")
for text in ["own er/repo", "../repo", "owner/re!po"]:
    check(f"gh-parse {text!r}", run(["gh-parse", text], status=1),
          f"\"{text}\" has characters that aren't valid in a GitHub repository name.\n")

with tempfile.TemporaryDirectory() as root:
    source = os.path.join(root, "source")
    os.makedirs(source)
    git(source, "init", "-q", "-b", "main")
    commit(source, "README.md")
    mirror = os.path.join(root, "mirror")
    os.makedirs(os.path.join(mirror, "owner"))
    git(root, "clone", "-q", "--bare", source, os.path.join(mirror, "owner", "repo.git"))
    config = os.path.join(root, "gitconfig")
    with open(config, "w") as file:
        file.write(f"[url \"file://{mirror}/\"]\n\tinsteadOf = https://github.com/\n")
    env = dict(ENV, GIT_CONFIG_GLOBAL=config)
    parent = os.path.join(root, "work")
    os.makedirs(parent)

    made = os.path.join(parent, "repo")
    check("gh-clone", run(["gh-clone", "https://github.com/owner/repo/pull/1", parent], env), f"{made}\nowner/repo\n")
    check("the clone's commit", git(made, "log", "-1", "--format=%s"), "README.md")
    check("the clone's origin", git(made, "config", "remote.origin.url"), "https://github.com/owner/repo.git")
    check("gh-clone again", run(["gh-clone", "owner/repo", parent], env, status=1),
          f"{made} already exists. Choose a different folder name.\n")
    spaced = run(["gh-clone", "owner/repo", parent, "   "], env, status=1)
    check("a name of spaces", spaced, f"{made} already exists. Choose a different folder name.\n")
    for name in ["a/b", "a b"]:
        check(f"gh-clone as {name!r}", run(["gh-clone", "owner/repo", parent, name], env, status=1),
              f"\"{name}\" has characters that aren't valid in a GitHub repository name.\n")
    check("named clone", run(["gh-clone", "git@github.com:owner/repo.git", parent, "mine"], env),
          f"{os.path.join(parent, 'mine')}\nowner/repo\n")
    missing = run(["gh-clone", "owner/missing", parent], env, status=1)
    if "fatal:" not in missing or "Cloning into" not in missing:
        failures.append(f"a missing repository: {missing!r}")
    check("folders made", sorted(os.listdir(parent)), ["mine", "repo"])

for failure in failures[:40]:
    print(failure)
sys.exit(1 if failures else 0)
