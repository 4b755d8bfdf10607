#!/usr/bin/env python3
"""vorlix-provider keychain against a real keyring: gnome-keyring-daemon on a
private session bus, with secret-tool as the independent reader and writer
of the items. No file under the test's home and XDG folders, and no log
line, may hold a stored value.

usage: vorlix_provider_keychain_test.py PATH-TO-vorlix-provider
"""

import json
import os
import secrets
import subprocess
import sys
import tempfile

import session_keyring

TOOL = sys.argv[1]
SERVICE = "VORLIX.Anthropic"
SCHEMA = "com.densworthy.vorlix.GenericPassword"
ROTATION = "VORLIX.KeychainStore.rotation."
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def private_environment(root):
    env = session_keyring.private_environment(root)
    # Every log line to standard error, where the checks read it.
    env["VORLIX_LOG"] = "stderr"
    return env


def new_value():
    return "sk-test-" + secrets.token_hex(12)


class Driver:
    """Runs the tool and keeps every line it logged."""

    def __init__(self, env):
        self.env = env
        self.logged = []

    def run(self, *arguments, stdin=b""):
        done = subprocess.run([TOOL, "keychain", *arguments], input=stdin, capture_output=True, env=self.env,
                              timeout=60)
        self.logged += done.stderr.decode(errors="replace").splitlines()
        return done

    def answer(self, *arguments, stdin=b""):
        done = self.run(*arguments, stdin=stdin)
        try:
            return json.loads(done.stdout)
        except ValueError:
            return {"unreadable": done.stdout.decode(errors="replace"), "status": done.returncode}


def secret_tool(env, *arguments, stdin=b""):
    return subprocess.run(["secret-tool", *arguments], input=stdin, capture_output=True, env=env, timeout=30)


def lookup(env, account):
    return secret_tool(env, "lookup", "service", SERVICE, "account", account).stdout


def items(env, account):
    search = secret_tool(env, "search", "--all", "service", SERVICE, "account", account)
    # Each item found is listed under its object path, "[/org/freedesktop/…]".
    return sum(line.startswith("[/") for line in (search.stdout + search.stderr).decode().splitlines())


def defaults(root):
    try:
        with open(os.path.join(root, "config", "vorlix", "defaults.json")) as file:
            return json.load(file)
    except FileNotFoundError:
        return None


def files_holding(root, values):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            try:
                data = open(path, "rb").read()
            except OSError:
                continue
            found += [path for value in values if value.encode() in data]
    return found


def check_nothing_leaked(root, driver, values):
    check(files_holding(root, values) == [], "no file holds a stored value: %r" % files_holding(root, values))
    leaked = [line for line in driver.logged if any(value in line for value in values)]
    check(leaked == [], "no log line holds a stored value: %r" % leaked)


def with_keyring(root):
    """Runs inside dbus-run-session: starts an unlocked keyring, then the checks."""
    env = session_keyring.unlocked_keyring()
    driver = Driver(env)
    values = []

    # Stored trimmed, as secret-tool reads it back byte for byte.
    first = new_value()
    values.append(first)
    check(driver.answer("set", "openai-api-key", stdin=(" " + first + "\n").encode()) == {"ok": True}, "set")
    check(lookup(env, "openai-api-key") == first.encode(), "secret-tool reads the trimmed value")
    check(driver.answer("get", "openai-api-key") == {"value": first}, "get reads it back")
    check(driver.answer("has", "openai-api-key") == {"present": True}, "has")
    check(driver.answer("provider-slots", "openai") == {"slots": [0]}, "the primary slot is listed")

    # A second set writes over the one item.
    second = new_value()
    values.append(second)
    check(driver.answer("set", "openai-api-key", stdin=second.encode()) == {"ok": True}, "set over an item")
    check(lookup(env, "openai-api-key") == second.encode(), "secret-tool reads the new value")
    check(items(env, "openai-api-key") == 1, "one item for the account")

    # An item secret-tool stored with the schema's attribute is read.
    foreign = new_value()
    values.append(foreign)
    stored = secret_tool(env, "store", "--label", "gemini", "xdg:schema", SCHEMA, "service", SERVICE, "account",
                         "gemini-api-key", stdin=foreign.encode())
    check(stored.returncode == 0, "secret-tool store: %r" % stored)
    check(driver.answer("get", "gemini-api-key") == {"value": foreign}, "get reads what secret-tool stored")
    alternative = new_value()
    values.append(alternative)
    check(driver.answer("set", "gemini-api-key.alt8", stdin=alternative.encode()) == {"ok": True}, "set alt 8")
    check(driver.answer("set", "gemini-api-key.alt9", stdin=alternative.encode()) == {"ok": True}, "set alt 9")
    slots = driver.answer("provider-slots", "gemini")
    check(slots == {"slots": [0, 8]}, "slots 0 and 8, never 9: %r" % slots)
    check(driver.answer("provider-slots", "ollama") == {"slots": []}, "ollama has no slots")

    # A rotation recorded by another process is followed, and deleting the
    # base removes its rotated item and the record.
    rotated = new_value()
    values.append(rotated)
    suffix = "0C247A3E-6E5F-495A-93FC-E621E1F8C36C"
    os.makedirs(os.path.join(root, "config", "vorlix"), mode=0o700, exist_ok=True)
    with open(os.path.join(root, "config", "vorlix", "defaults.json"), "w") as file:
        json.dump({ROTATION + "openrouter-api-key": suffix}, file)
    secret_tool(env, "store", "--label", "rotated", "xdg:schema", SCHEMA, "service", SERVICE, "account",
                "openrouter-api-key." + suffix, stdin=rotated.encode())
    check(driver.answer("resolved", "openrouter-api-key") == {"account": "openrouter-api-key." + suffix}, "resolved")
    check(driver.answer("get", "openrouter-api-key") == {"value": rotated}, "get follows the rotation")
    check(driver.answer("delete", "openrouter-api-key") == {"ok": True}, "delete a rotated base")
    check(items(env, "openrouter-api-key." + suffix) == 0, "the rotated item is gone")
    check(ROTATION + "openrouter-api-key" not in (defaults(root) or {}), "the rotation record is gone")
    check(driver.answer("resolved", "openrouter-api-key") == {"account": "openrouter-api-key"}, "resolved again")

    # Deleting leaves nothing for secret-tool to find; a blank set deletes too.
    check(driver.answer("delete", "openai-api-key") == {"ok": True}, "delete")
    check(items(env, "openai-api-key") == 0, "secret-tool finds nothing after delete")
    check(driver.answer("get", "openai-api-key") == {"value": None}, "get after delete")
    check(driver.answer("has", "openai-api-key") == {"present": False}, "has after delete")
    check(driver.answer("set", "gemini-api-key", stdin=b" \n\t") == {"ok": True}, "a blank set")
    check(items(env, "gemini-api-key") == 0, "a blank set deleted the item")

    check_nothing_leaked(root, driver, values)
    return 1 if failures else 0


def without_bus(root):
    """No session bus at all: the landed message, and nothing written."""
    driver = Driver(private_environment(root))
    value = new_value()
    refused = driver.run("set", "openai-api-key", stdin=value.encode())
    check((refused.returncode, json.loads(refused.stdout or b"null")) == (1, {"ok": False}),
          "set without a keyring fails: %r" % refused)
    check(driver.logged[-1:] == ["Keychain error -25291"], "the landed message comes last: %r" % driver.logged)
    check(driver.answer("get", "openai-api-key") == {"value": None}, "get without a keyring")
    check(driver.answer("has", "openai-api-key") == {"present": False}, "has without a keyring")
    check(defaults(root) is None, "no rotation was recorded: %r" % defaults(root))
    # The one file made is the empty lock file that adding takes turns on.
    made = {os.path.relpath(os.path.join(folder, name), root): os.path.getsize(os.path.join(folder, name))
            for folder, _, names in os.walk(root) for name in names}
    check(made == {"data/vorlix/keychain-items.lock": 0}, "nothing else is written: %r" % made)
    check_nothing_leaked(root, driver, [value])


def main():
    if len(sys.argv) > 2 and sys.argv[2] == "--inside":
        sys.exit(with_keyring(sys.argv[3]))
    with tempfile.TemporaryDirectory() as root:
        without_bus(root)
    with tempfile.TemporaryDirectory() as root:
        env = private_environment(root)
        inside = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, TOOL, "--inside", root],
                                env=env, timeout=300)
        check(inside.returncode == 0, "the checks on a real keyring pass")
    sys.exit(1 if failures else 0)


main()
