#!/usr/bin/env python3
"""Whole-terminal throughput: `cat` of four 16 MiB corpora, from start to
exit, through this terminal and the other terminals on this machine, in one
run and on one virtual X server.

    headless   nimbrel-pty --png: the core's surface and renderer, no window
    window     the application, as a user starts it:
               vorlix --quit-after-last-window-closed=true --command='cat FILE'
    kitty, alacritty, xterm   each in a window on the same X server, when installed
    tmux       a detached session
    floor      a reader that drops every byte (pty-floor): the pseudo-
               terminal's own cost, which no terminal can beat

Each figure is the median of five runs less the median of five runs of the
same terminal running STARTUP (its start-up), taken in turn with them. Peak
memory is the largest resident size of the terminal's process (the child's
own included) over the runs. vs_best is the time over the best of the
windowed peers (kitty, alacritty, xterm), and mem_vs_best the peak over
their smallest peak. For the window, a sixth run watches the
frames through its test control socket: the frames it presented and the
largest gap between two of them (an upper bound: a frame that ends between
two waits is seen with the next one).
"""

import argparse
import json
import os
import pathlib
import shutil
import signal
import socket
import statistics
import subprocess
import tempfile
import threading
import time

RUNS = 5
# The start-up run's command: it ends at once, but never within the
# millisecond it started in, which the window takes for a launch that failed
# (an exit within abnormal-command-exit-runtime, 0 included) and stays open.
STARTUP = "sleep 0.002"
CORPORA = ("mixed", "ascii", "sgr", "cjk")
COLS, ROWS = 100, 30
RUN_LIMIT = 600
# A start-up run that has not ended by then hangs (the window sometimes
# stays open after a command that ended at once); it is killed and retried.
STARTUP_LIMIT = 30
# The terminals in a window: tmux, which draws nothing, and the floor are
# shown beside them.
PEERS = ("kitty", "alacritty", "xterm")
# The application's environment when launched as one: its options first
# would otherwise make it the pane command-line tool.
APP_LAUNCH = {"VORLIX_MAC_LAUNCH_SOURCE": "app"}


class Failed(Exception):
    pass


def spawn(argv, env, errors=None):
    """The process of `argv`, its output dropped and its errors to the file `errors`."""
    devnull = os.open(os.devnull, os.O_RDWR)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, devnull, fd) for fd in (0, 1, 2)]
        if errors is not None:
            actions[2] = (os.POSIX_SPAWN_DUP2, errors.fileno(), 2)
        return os.posix_spawnp(argv[0], argv, env, file_actions=actions)
    finally:
        os.close(devnull)


def timed(argv, env, limit):
    """Seconds from start to exit and the peak resident KiB of the process tree's largest process."""
    with tempfile.TemporaryFile() as errors:
        start = time.monotonic()
        pid = spawn(argv, env, errors)
        killer = threading.Timer(limit, lambda: os.kill(pid, signal.SIGKILL))
        killer.start()
        _, status, usage = os.wait4(pid, 0)
        seconds = time.monotonic() - start
        killer.cancel()
        if os.waitstatus_to_exitcode(status) != 0:
            errors.seek(0)
            said = errors.read().decode(errors="replace").strip().splitlines()[-3:]
            raise Failed(f"{argv[0]} exited with {os.waitstatus_to_exitcode(status)}: {' / '.join(said)}")
    return seconds, usage.ru_maxrss


class Tmux:
    """cat in a detached session of a private server, until cat ends."""

    name = "tmux"

    def __init__(self, env):
        self.env = env
        self.runs = 0

    def available(self):
        return shutil.which("tmux") is not None

    def run(self, command):
        self.runs += 1
        tmux = ["tmux", "-L", f"whole-terminal-bench-{os.getpid()}-{self.runs}", "-f", "/dev/null"]
        start = time.monotonic()
        subprocess.run(tmux + ["new-session", "-d", "-x", str(COLS), "-y", str(ROWS),
                               f"{command}; tmux -L {tmux[2]} wait-for -S done; exec sleep 100"],
                       env=self.env, check=True)
        subprocess.run(tmux + ["wait-for", "done"], env=self.env, check=True, timeout=RUN_LIMIT)
        seconds = time.monotonic() - start
        server = subprocess.run(tmux + ["display-message", "-p", "#{pid}"], env=self.env, capture_output=True,
                                text=True).stdout.strip()
        peak = 0
        if server.isdigit():
            for line in pathlib.Path(f"/proc/{server}/status").read_text().splitlines():
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1])
        subprocess.run(tmux + ["kill-server"], env=self.env, stderr=subprocess.DEVNULL)
        return seconds, peak


class Program:
    """A terminal started with the shell command and timed to its exit."""

    def __init__(self, name, executable, argv_of, env):
        self.name = name
        self.executable = executable
        self.argv_of = argv_of
        self.env = env

    def available(self):
        return self.executable is not None and shutil.which(self.executable) is not None

    def run(self, command):
        # A failed run is said and tried again, twice at most.
        for attempt in range(3):
            try:
                limit = STARTUP_LIMIT if command == STARTUP else RUN_LIMIT
                return timed(self.argv_of(command), self.env, limit)
            except Failed as failure:
                print(f"{self.name}: {command}: {failure}", flush=True)
                if attempt == 2:
                    raise


def measured(terminal, command):
    """The median time of RUNS runs of `command` less the median of as many
    runs of STARTUP taken in turn with them, that median, and the largest peak
    of the command's runs."""
    started, ran = [], []
    for _ in range(RUNS):
        started.append(terminal.run(STARTUP)[0])
        ran.append(terminal.run(command))
    startup = statistics.median(started)
    return statistics.median(r[0] for r in ran) - startup, startup, max(r[1] for r in ran)


def watch_frames(argv, env, control):
    """Frames presented by the window while it runs, and the largest gap between two, in seconds."""
    pid = spawn(argv, env)
    replies = []
    deadline = time.monotonic() + 30
    connection = None
    while connection is None and time.monotonic() < deadline:
        try:
            connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            connection.connect(control)
        except OSError:
            connection = None
            time.sleep(0.002)
    if connection is not None:
        received = b""
        with connection:
            try:
                while True:
                    connection.sendall(b'{"cmd":"wait-frame","timeout_ms":5000}\n')
                    while b"\n" not in received:
                        chunk = connection.recv(65536)
                        if not chunk:
                            raise ConnectionError
                        received += chunk
                    line, received = received.split(b"\n", 1)
                    reply = json.loads(line)
                    if reply.get("ok"):
                        replies.append((time.monotonic(), reply["frame"]))
            except (ConnectionError, OSError, ValueError):
                pass
    os.waitpid(pid, 0)
    if len(replies) < 2:
        return 0, None
    gap = max(later[0] - earlier[0] for earlier, later in zip(replies, replies[1:]))
    return replies[-1][1] - replies[0][1], gap


def start_x_server():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as display:
        number = display.readline().strip()
    if not number:
        raise Failed("Xvfb did not start")
    return server, f":{number}"


def home_environment(folder, display):
    """Ours, with a home and XDG folders of its own, on the virtual server."""
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("XDG_", "VORLIX_", "NIMBREL_", "QT_", "WAYLAND_", "TMUX"))
           and key not in ("HOME", "DISPLAY")}
    for kind in ("home", "config", "data", "state", "cache", "runtime"):
        (folder / kind).mkdir(mode=0o700, parents=True, exist_ok=True)
    (folder / "config/nimbrel").mkdir(exist_ok=True)
    (folder / "config/nimbrel/config.nimbrel").write_text(f"window-width = {COLS}\nwindow-height = {ROWS}\n")
    env.update(HOME=str(folder / "home"), XDG_CONFIG_HOME=str(folder / "config"), XDG_DATA_HOME=str(folder / "data"),
               XDG_STATE_HOME=str(folder / "state"), XDG_CACHE_HOME=str(folder / "cache"),
               XDG_RUNTIME_DIR=str(folder / "runtime"), DISPLAY=display)
    return env


def terminals(options, env, folder):
    png = str(folder / "last-frame.png")
    shell = lambda command: ["sh", "-c", command]
    return [
        Program("headless", options.pty_tool,
                lambda c: [options.pty_tool, "--cols", str(COLS), "--rows", str(ROWS), "--timeout", str(RUN_LIMIT),
                           "--png", png, "--"] + shell(c), env),
        # The core's "command" rather than -e, whose command the application
        # does not run; a command that ends within a moment counts as
        # abnormal and keeps the window open unless told otherwise.
        Program("window", options.window_tool,
                lambda c: [options.window_tool, "--quit-after-last-window-closed=true",
                           "--abnormal-command-exit-runtime=0", f"--command={c}"], dict(env, **APP_LAUNCH)),
        Program("kitty", "kitty",
                lambda c: ["kitty", "--config", "NONE", "-o", f"initial_window_width={COLS}c",
                           "-o", f"initial_window_height={ROWS}c", "-o", "remember_window_size=no"] + shell(c), env),
        Program("alacritty", "alacritty",
                lambda c: ["alacritty", "-o", f"window.dimensions.columns={COLS}",
                           "-o", f"window.dimensions.lines={ROWS}", "-e"] + shell(c), env),
        Program("xterm", "xterm", lambda c: ["xterm", "-geometry", f"{COLS}x{ROWS}", "-e"] + shell(c), env),
        Tmux(env),
        Program("floor", options.floor_tool, lambda c: [options.floor_tool, str(COLS), str(ROWS)] + shell(c), env),
    ]


def corpora(options):
    folder = pathlib.Path(options.work) / "corpora"
    if not all((folder / f"{name}.txt").exists() for name in CORPORA):
        subprocess.run([options.corpora_script, str(folder)], check=True)
    return {name: folder / f"{name}.txt" for name in CORPORA}


def ratio(value, best):
    return f"{value / best:.2f}" if best and value is not None else "-"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pty-tool", required=True)
    parser.add_argument("--floor-tool", required=True)
    parser.add_argument("--window-tool", required=True)
    parser.add_argument("--corpora-script", required=True)
    parser.add_argument("--work", required=True, help="folder the corpora are kept in between runs")
    parser.add_argument("--only", nargs="*", default=None, help="terminals to run (all by default)")
    options = parser.parse_args()

    files = corpora(options)
    server, display = start_x_server()
    folder = pathlib.Path(tempfile.mkdtemp(prefix="whole-terminal-bench-"))
    try:
        env = home_environment(folder, display)
        chosen = [t for t in terminals(options, env, folder)
                  if t.available() and (options.only is None or t.name in options.only)]
        print(f"whole_terminal_bench: {COLS}x{ROWS}, median of {RUNS} less start-up; "
              f"terminals: {', '.join(t.name for t in chosen)}", flush=True)
        # The first run of each builds its caches in the fresh home.
        for terminal in chosen:
            terminal.run(STARTUP)
        control = str(folder / "runtime/control.sock")
        watched = dict(env, **APP_LAUNCH, VORLIX_TEST_CONTROL=control)
        header = f"{'corpus':7} {'terminal':10} {'net_s':>8} {'start_s':>8} {'peak_MiB':>9} {'vs_best':>8} " \
                 f"{'mem_vs_best':>11} {'frames':>7} {'gap_ms':>7}"
        for name, path in files.items():
            command = f"cat '{path}'"
            rows = {}
            for terminal in chosen:
                try:
                    rows[terminal.name] = measured(terminal, command)
                except (Failed, subprocess.SubprocessError) as failure:
                    print(f"{name}: {terminal.name} failed: {failure}", flush=True)
            peers = [rows[p] for p in PEERS if p in rows]
            best_time = min((r[0] for r in peers), default=None)
            best_peak = min((r[2] for r in peers), default=None)
            print(header)
            for terminal in chosen:
                if terminal.name not in rows:
                    continue
                net, startup, peak = rows[terminal.name]
                frames, gap = "", ""
                if terminal.name == "window":
                    drawn, largest = watch_frames(terminal.argv_of(command), watched, control)
                    frames, gap = str(drawn), (f"{largest * 1000:.1f}" if largest is not None else "-")
                print(f"{name:7} {terminal.name:10} {net:8.3f} {startup:8.3f} {peak / 1024:9.1f} "
                      f"{ratio(net, best_time):>8} {ratio(peak, best_peak):>11} {frames:>7} {gap:>7}", flush=True)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
