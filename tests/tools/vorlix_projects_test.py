#!/usr/bin/env python3
"""vorlix-projects against folders, user defaults and Unicode data of its own.

Kinds and package managers come from folders made here; the unlistable
folders are read as an unprivileged user (setpriv), since root lists every
folder. Slugs are checked against Python's own Unicode decomposition. The
store is loaded from a defaults.json written here, as the application does
at launch, and must print (and store) the repaired list.
"""

import base64
import glob
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unicodedata

TOOL = sys.argv[1]
failures = []
NOBODY = 65534


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def run(args, env=None, user=None):
    prefix = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"] if user is not None else []
    done = subprocess.run(prefix + [TOOL] + args, capture_output=True, text=True, timeout=60, env=env)
    check(f"exit of {args}", done.returncode, 0)
    return done.stdout.rstrip("\n")


def make(folder, entries):
    """Entries are paths; one ending in "/" is a folder, a (path, text) pair a file with that text."""
    os.makedirs(folder, exist_ok=True)
    for entry in entries:
        path, text = entry if isinstance(entry, tuple) else (entry, "")
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full.rstrip("/")), exist_ok=True)
        if path.endswith("/"):
            os.makedirs(full, exist_ok=True)
        else:
            with open(full, "w") as file:
                file.write(text)
    return folder


FLUTTER = ("pubspec.yaml", "name: app\ndependencies:\n  flutter:\n    sdk: flutter\n")

KINDS = [
    ("empty folder", [], "generic"),
    ("Cargo.toml with package.json", ["Cargo.toml", "package.json"], "node"),
    ("Gemfile with a pubspec.yaml of no Flutter", ["Gemfile", ("pubspec.yaml", "name: tool\n")], "ruby"),
    ("Flutter with a top-level workspace", [FLUTTER, "Runner.xcworkspace/"], "flutter"),
    ("a workspace inside ios/ only", ["ios/Runner.xcworkspace/"], "generic"),
    (".XCODEPROJ", ["APP.XCODEPROJ/"], "xcode"),
    ("src-tauri", ["src-tauri/tauri.conf.json", "Cargo.toml", "package.json"], "tauri"),
    ("capacitor", ["capacitor.config.json", "package.json"], "capacitor"),
    ("react native", ["react-native.config.js", "package.json"], "reactNative"),
    ("python", ["requirements.txt"], "python"),
    ("go", ["go.mod"], "go"),
]

PACKAGE_MANAGERS = [
    ("pnpm before yarn", ["pnpm-lock.yaml", "yarn.lock"], "pnpm"),
    ("yarn before bun", ["yarn.lock", "bun.lockb"], "yarn"),
    ("bun.lock", ["bun.lock"], "bun"),
    ("a folder named like a lock file", ["yarn.lock/"], "yarn"),
    ("npm's lock file", ["package-lock.json"], "npm"),
]

SLUG_NAMES = ["My App", "Café Déjà-Vu 2", "Cafe\u0301", "Ærøskøbing", "Ünïcödé", "日本語", "Ｆｕｌｌ", "a_b-c.d", "", "  "]


def python_slug(name):
    """NFD, marks dropped, ASCII letters and digits lower-cased: Python's data as the oracle."""
    kept = "".join(c for c in unicodedata.normalize("NFD", name) if unicodedata.category(c) != "Mn")
    return "".join(c.lower() for c in kept if c.isascii() and c.isalnum())


def check_folders(root):
    for index, (what, entries, expected) in enumerate(KINDS):
        check(f"kind: {what}", run(["kind", make(os.path.join(root, f"k{index}"), entries)]), expected)
    check("kind: a file", run(["kind", make(os.path.join(root, "f"), ["notes.txt"]) + "/notes.txt"]), "generic")
    check("kind: a missing path", run(["kind", os.path.join(root, "missing")]), "generic")
    check("kind: an empty path", run(["kind", ""]), "generic")
    home = make(os.path.join(root, "home"), ["code/web/package.json"])
    check("kind: ~/ below $HOME", run(["kind", "~/code/web"], env=dict(os.environ, HOME=home)), "node")

    for index, (what, entries, expected) in enumerate(PACKAGE_MANAGERS):
        check(f"pkgmgr: {what}", run(["pkgmgr", make(os.path.join(root, f"p{index}"), entries)]), expected)
    check("pkgmgr: a missing folder", run(["pkgmgr", os.path.join(root, "missing")]), "npm")


def check_unlistable(root):
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        print("unlistable folders: not root, checked as this user only")
        return
    os.chmod(root, 0o755)
    cases = [
        # Entered but not listed: the src-tauri check still sees the file.
        ("unlistable with src-tauri", ["src-tauri/tauri.conf.json"], 0o111, "tauri"),
        ("unlistable without it", ["package.json"], 0o111, "generic"),
        # Neither listed nor entered: nothing can be seen.
        ("mode 000 with src-tauri", ["src-tauri/tauri.conf.json"], 0o000, "generic"),
    ]
    for index, (what, entries, mode, expected) in enumerate(cases):
        folder = make(os.path.join(root, f"u{index}"), entries)
        for below, dirs, _ in os.walk(folder):
            for name in dirs:
                os.chmod(os.path.join(below, name), 0o755)
        os.chmod(folder, mode)
        check(f"kind: {what}", run(["kind", folder], user=NOBODY), expected)
        os.chmod(folder, 0o755)


def check_slugs():
    for name in SLUG_NAMES:
        check(f"slug of {name!r}", run(["slug", name]), python_slug(name))


def project(ident, name, **extra):
    return dict({"id": ident, "name": name, "hiddenFromRail": False, "isDefault": False}, **extra)


def check_store(root):
    home = make(os.path.join(root, "storehome"), ["web/package.json", ("web/pnpm-lock.yaml", "")])
    config = os.path.join(root, "config")
    os.makedirs(os.path.join(config, "vorlix"))
    default_id = "00000000-0000-0000-0000-000000000001"
    a = "aaaaaaaa-0000-4000-8000-000000000001"
    b = "BBBBBBBB-0000-4000-8000-000000000002"
    bad = "CCCCCCCC-0000-4000-8000-000000000003"
    workspace = "DDDDDDDD-0000-4000-8000-000000000004"
    stored = [
        project(a, "My App", folderPath=os.path.join(home, "web")),
        project(bad, "Newer", detectedKind="hologram"),
        project(b, "My App", detectedKind="rust", activeWorkspaceId="EEEEEEEE-0000-4000-8000-000000000005",
                workspaces=[{"id": workspace, "name": "main", "folderPath": "/src/b", "isPrimary": False,
                             "createdAt": 700000000}]),
        project(default_id, "Terminal", isDefault=False, folderPath=""),
    ]
    raw = json.dumps(stored)
    defaults = {"vorlix.sidebar.projects": {"$data": base64.b64encode(raw.encode()).decode()},
                "vorlix.sidebar.currentProjectId": b.lower()}
    with open(os.path.join(config, "vorlix", "defaults.json"), "w") as file:
        json.dump(defaults, file)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(root, "data"))
    printed = json.loads(run(["store"], env=env))

    expected = [
        # Repaired: marked default, given the home folder, whose top level holds no marker.
        {"id": default_id, "name": "Terminal", "hiddenFromRail": False, "isDefault": True, "folderPath": home,
         "aliasSlug": "terminal", "detectedKind": "generic"},
        dict(project(a.upper(), "My App", folderPath=os.path.join(home, "web")), aliasSlug="myapp",
             detectedKind="node", browserDefaultURL="http://localhost:3000"),
        dict(project(b, "My App", detectedKind="rust", activeWorkspaceId=workspace, folderPath="/src/b",
                     workspaces=[{"id": workspace, "name": "main", "folderPath": "/src/b", "isPrimary": True,
                                  "createdAt": 700000000}]), aliasSlug="myapp2"),
    ]
    check("the repaired list", printed["projects"], expected)
    check("the stored current id", printed["currentProjectId"], b)

    with open(os.path.join(config, "vorlix", "defaults.json")) as file:
        written = json.load(file)
    check("the repaired list is stored",
          json.loads(base64.b64decode(written["vorlix.sidebar.projects"]["$data"])), expected)
    check("the current id is stored upper-case", written["vorlix.sidebar.currentProjectId"], b)
    backups = glob.glob(os.path.join(root, "data", "vorlix", "backups", "projects-decode-failure-*.json"))
    check("one backup", len(backups), 1)
    if backups:
        with open(backups[0]) as file:
            check("the backup holds the raw value", file.read(), raw)

    again = json.loads(run(["store"], env=env))
    check("a second load changes nothing", again, printed)


def main():
    with tempfile.TemporaryDirectory() as root:
        check_folders(root)
        check_unlistable(root)
        check_slugs()
        check_store(root)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
