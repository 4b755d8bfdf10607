#!/usr/bin/env python3
"""vorlix-filestore against a real keyring: gnome-keyring-daemon on a private
session bus. secret-tool reads the key and python3-cryptography's
ChaCha20Poly1305 decrypts the file, an independent reading of both the key
and the file layout.

usage: vorlix_filestore_test.py PATH-TO-vorlix-filestore
"""

import os
import subprocess
import sys
import tempfile

from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305

import session_keyring

TOOL = sys.argv[1]
SERVICE = "com.vorlix.app.filestore"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def tool(env, *arguments, stdin=b""):
    return subprocess.run([TOOL, *arguments], input=stdin, capture_output=True, env=env, timeout=60)


def lookup(env, name):
    return subprocess.run(["secret-tool", "lookup", "service", SERVICE, "account", name],
                          capture_output=True, env=env, timeout=30).stdout


def with_keyring(root):
    """Runs inside dbus-run-session: starts an unlocked keyring, then the checks."""
    env = session_keyring.unlocked_keyring()
    file = os.path.join(root, "ports.enc")
    plaintext = b'{"ports":[8080,5432]}'
    saved = tool(env, "save", file, "ports", stdin=plaintext)
    check(saved.returncode == 0, "save on a real keyring: %r" % saved)
    key = lookup(env, "ports")
    check(len(key) == 32, "the stored key is 32 bytes: %r" % key)
    data = open(file, "rb").read()
    check(data[:4] == b"VLX1", "the file starts with the magic")
    try:
        decrypted = ChaCha20Poly1305(key).decrypt(data[4:16], data[16:], None)
    except Exception as error:  # noqa: BLE001 - any failure is the finding
        decrypted = repr(error)
    check(decrypted == plaintext, "python3-cryptography decrypts the file: %r" % decrypted)
    loaded = tool(env, "load", file, "ports")
    check(loaded.stdout == plaintext, "load gives the plaintext back: %r" % loaded)

    # Processes racing to make one name's key end with one key they all use.
    racers = [subprocess.Popen([TOOL, "save", os.path.join(root, "race%d.enc" % i), "race"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
              for i in range(8)]
    for racer in racers:
        racer.communicate(b"race", timeout=60)
        check(racer.returncode == 0, "a racing save succeeds")
    search = subprocess.run(["secret-tool", "search", "--all", "service", SERVICE, "account", "race"],
                            capture_output=True, env=env, timeout=30)
    # Each item found is listed under its object path, "[/org/freedesktop/…]".
    check((search.stdout + search.stderr).count(b"\n[/") + (search.stdout + search.stderr).startswith(b"[/") == 1,
          "one item for the raced name: %r" % search)
    race_key = lookup(env, "race")
    for i in range(8):
        data = open(os.path.join(root, "race%d.enc" % i), "rb").read()
        try:
            ChaCha20Poly1305(race_key).decrypt(data[4:16], data[16:], None)
        except Exception:  # noqa: BLE001
            check(False, "racing file %d is under the one key" % i)
    return 1 if failures else 0


def main():
    if len(sys.argv) > 2 and sys.argv[2] == "--inside":
        sys.exit(with_keyring(sys.argv[3]))
    with tempfile.TemporaryDirectory() as root:
        env = session_keyring.private_environment(root)
        # No session bus at all: no key, no file, and the caller's message.
        file = os.path.join(root, "nokeyring.enc")
        refused = tool(env, "save", file, "ports", stdin=b"x")
        check((refused.returncode, refused.stderr) == (1, b"Keychain error -25291\n"),
              "without a keyring: %r" % refused)
        check(not os.path.exists(file), "without a keyring nothing is written")
        inside = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, TOOL, "--inside", root],
                                env=env, timeout=300)
        check(inside.returncode == 0, "the checks on a real keyring pass")
    sys.exit(1 if failures else 0)


main()
