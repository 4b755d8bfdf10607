"""Repositories made by the tool tests: git run with a fixed identity and no user or system configuration."""

import os
import subprocess

ENV = dict(os.environ, GIT_AUTHOR_NAME="Test", GIT_AUTHOR_EMAIL="test@example.com", GIT_COMMITTER_NAME="Test",
           GIT_COMMITTER_EMAIL="test@example.com", GIT_CONFIG_GLOBAL="/dev/null", GIT_CONFIG_NOSYSTEM="1")


def git(folder, *args):
    return subprocess.run(["git", "-C", folder, *args], check=True, capture_output=True, text=True,
                          env=ENV).stdout.strip()


def commit(folder, name):
    with open(os.path.join(folder, name), "w") as file:
        file.write(name)
    git(folder, "add", name)
    git(folder, "commit", "-q", "-m", name)
