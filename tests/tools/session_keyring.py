"""A keyring of the tests' own: folders with no session bus, and inside
dbus-run-session an unlocked gnome-keyring-daemon for secret-tool and the
tools under test."""

import os
import subprocess


def private_environment(root):
    """The process's environment with HOME and the XDG folders under root and no bus, display or keyring."""
    env = {key: value for key, value in os.environ.items() if not key.startswith(("DBUS_", "XDG_", "GNOME_KEYRING"))}
    env.pop("DISPLAY", None)
    for name, folder in (("HOME", "home"), ("XDG_DATA_HOME", "data"), ("XDG_RUNTIME_DIR", "run"),
                         ("XDG_CONFIG_HOME", "config"), ("XDG_STATE_HOME", "state"), ("XDG_CACHE_HOME", "cache")):
        env[name] = os.path.join(root, folder)
        os.makedirs(env[name], mode=0o700, exist_ok=True)
    return env


def unlocked_keyring():
    """Inside dbus-run-session: starts the keyring unlocked and gives the environment that reaches it."""
    env = dict(os.environ)
    started = subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"], input=b"\n",
                             capture_output=True, env=env, timeout=30)
    for line in started.stdout.decode().splitlines():
        name, _, value = line.partition("=")
        if name:
            env[name] = value
    return env
