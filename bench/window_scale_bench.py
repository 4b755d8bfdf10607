#!/usr/bin/env python3
"""What a window costs and how fast it answers: this terminal and the other
terminals on this machine, in turn, on one virtual X server, by the same
method, with the same shell (sh) and the same reader of the screen's pixels.

    idle      CPU (per cent of one core) and wake-ups per second of the
              terminal's process tree over IDLE_SECONDS, one tab at its
              prompt; for ours also the frames it drew meanwhile
    memory    resident and proportional memory (MiB) and threads of the tree
              with 1, 10 and 50 tabs and with 10 and 50 splits in one tab,
              each at its prompt (alacritty has neither tabs nor splits)
    switch    a tab switch: the key to the first pixel of the other tab's
              screen, with 50 tabs open
    echo      a key typed at the prompt to the first changed pixel where it
              is echoed (the character, then its erasure)
    launch    the start to the first pixels of the shell's prompt
    flood     a 16 MiB corpus (ascii, sgr, cjk) cat to the screen, from the
              moment cat may start to a marker drawn after it, and the CPU
              the terminal's tree spent meanwhile

Every shell's prompt fills its screen with one colour (the second shell's
with another), which the reader finds on a row of the screen's pixels: a
launch ends with the first such pixels and a tab switch with the other
colour. A flood's marker is a third colour. Each figure is the median of
RUNS runs (key and switch times: of all their presses), with the least and
largest (p10-p90 for keys) in brackets; vs_best is our median over the best
peer's. Wake-ups are the times a thread of the tree was put on a processor
(/proc/PID/task/TID/schedstat). The terminals take turns within each run, so
that the machine's load falls on each alike.
"""

import argparse
import contextlib
import json
import os
import pathlib
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# The neighbouring scripts it imports leave no compiled copies in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from whole_terminal_bench import APP_LAUNCH, COLS, ROWS, corpora, home_environment, start_x_server  # noqa: E402
from x_screen import Screen  # noqa: E402

RUNS = 5
IDLE_SECONDS = 10
# After its prompt shows, a terminal settles (caches, fonts, the shell's
# first frames) before it is measured at rest.
SETTLE_SECONDS = 2
TAB_COUNTS = (1, 10, 50)
SPLIT_COUNTS = (10, 50)
FLOOD_CORPORA = ("ascii", "sgr", "cjk")
KEY_PRESSES = 10
SWITCHES = 5
# The longest a launch, a frame after a key or a flood may take.
LAUNCH_LIMIT = 30
KEY_LIMIT = 5
FLOOD_LIMIT = 300
STOP_LIMIT = 10
ROWS_ALL = ("idle", "memory", "switch", "echo", "launch", "flood")

PROMPT = (250, 0, 250)
SECOND_PROMPT = (0, 250, 250)
FLOOD_END = (250, 250, 0)
# A colour counts as shown where this many pixels of it lie side by side:
# more than a glyph's stroke, less than any pane.
MARKER_RUN = 24
# The rows of the screen a marker is looked for on: every window of 30 rows
# covers one of them wherever it is placed.
SCAN_ROWS = (250, 450)
SCREEN_WIDTH = 1280

CONTROL = "control.sock"


class Failed(Exception):
    pass


def fill(colour):
    red, green, blue = colour
    return f"\033[48;2;{red};{green};{blue}m\033[2J\033[H\033[0m"


# Each interactive sh reads $ENV: the first of a terminal's shells fills
# its screen with PROMPT at every prompt, the second with SECOND_PROMPT,
# every later one with PROMPT. The count is the terminal's start's own.
SHELL_START = """\
exec 9>>"$BENCH_COUNT.lock"
flock 9
shells=$(cat "$BENCH_COUNT" 2>/dev/null || echo 0)
echo $((shells + 1)) >"$BENCH_COUNT"
exec 9>&-
if [ "$shells" = 1 ]; then PS1="$BENCH_SECOND_PROMPT"; else PS1="$BENCH_PROMPT"; fi
"""

# The flood's command: its prompt's colour, then the corpus once the bench
# says go, then the marker; then it waits to be stopped.
FLOOD = """\
printf '%s' "$BENCH_PROMPT"
read go <"$1"
cat "$2"
printf '%s' "$BENCH_FLOOD_END"
exec sleep 1000
"""


# The terminal's processes: CPU, wake-ups, memory.

def tree(root):
    """The process `root` and every process below it."""
    children = {}
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_seconds(pids):
    """CPU of `pids` and of the children they have reaped."""
    total = 0
    for pid in pids:
        try:
            fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
            total += sum(int(f) for f in fields[11:15])
        except OSError:
            pass
    return total / os.sysconf("SC_CLK_TCK")


def wakeups(pids):
    """Times each thread was put on a processor, by thread id."""
    counts = {}
    for pid in pids:
        for task in pathlib.Path(f"/proc/{pid}/task").glob("*"):
            try:
                counts[task.name] = int((task / "schedstat").read_text().split()[2])
            except OSError:
                pass
    return counts


def memory(pids):
    """Resident and proportional MiB and the threads of `pids`."""
    rss = pss = threads = 0
    for pid in pids:
        try:
            for line in pathlib.Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
                if line.startswith("Rss:"):
                    rss += int(line.split()[1])
                elif line.startswith("Pss:"):
                    pss += int(line.split()[1])
            threads += len(os.listdir(f"/proc/{pid}/task"))
        except OSError:
            pass
    return rss / 1024, pss / 1024, threads


# The screen.

def marker_on(screen, colour):
    """Whether `colour` shows on a scanned row, MARKER_RUN pixels side by side."""
    runs = [bytes((channel,)) * MARKER_RUN for channel in reversed(colour)]
    for y in SCAN_ROWS:
        row = screen.region(0, y, SCREEN_WIDTH, 1)
        blue, green, red = row[0::4], row[1::4], row[2::4]
        start = blue.find(runs[0])
        while start != -1:
            if green.startswith(runs[1], start) and red.startswith(runs[2], start):
                return True
            start = blue.find(runs[0], start + 1)
    return False


def wait_until(test, limit, what, pause=0.0005):
    """The monotonic time at which `test` first held; Failed after `limit` seconds."""
    deadline = time.monotonic() + limit
    while True:
        if test():
            return time.monotonic()
        if time.monotonic() > deadline:
            raise Failed(f"{what} after {limit} s")
        time.sleep(pause)


def window_of(pid, env):
    """The largest window the process `pid` shows: its id and geometry (x, y, width, height)."""
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)], env=env,
                           capture_output=True, text=True, timeout=LAUNCH_LIMIT).stdout.split()
    best = None
    for window in found:
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, capture_output=True,
                               text=True, timeout=10).stdout
        values = dict(line.split("=", 1) for line in shell.splitlines() if "=" in line)
        geometry = tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        if best is None or geometry[2] * geometry[3] > best[1][2] * best[1][3]:
            best = (int(window), geometry)
    if best is None:
        raise Failed(f"no window of process {pid}")
    return best


# The terminals.

class Terminal:
    """A terminal started with sh (or a command of sh) in N tabs or splits."""

    tabs = True
    splits = True
    # The keys that show the second tab, and the first again.
    next_tab = previous_tab = None

    def __init__(self, name, executable, env, folder):
        self.name, self.executable, self.env, self.folder = name, executable, env, folder

    def available(self):
        return self.executable is not None and shutil.which(self.executable) is not None

    def spawn(self, argv, env=None):
        return subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)

    def start(self, tabs=1, splits=1, command=None):
        """The terminal's process, its panes being opened."""
        raise NotImplementedError

    def opened(self, process, tabs, splits):
        """Once every pane asked for is open: the panes there are."""
        return tabs * splits

    def stop(self, process):
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(STOP_LIMIT)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


class Vorlix(Terminal):
    next_tab, previous_tab = "alt+2", "alt+1"

    def control(self, request, wait=30):
        ran = subprocess.run([self.control_tool, str(self.folder / CONTROL), json.dumps(request), "--wait", str(wait)],
                             capture_output=True, text=True, timeout=wait + 30)
        try:
            return json.loads(ran.stdout)
        except ValueError:
            raise Failed(f"the control socket answers {ran.stdout!r} {ran.stderr.strip()!r}") from None

    def start(self, tabs=1, splits=1, command=None):
        env = dict(self.env, VORLIX_TEST_CONTROL=str(self.folder / CONTROL), **APP_LAUNCH)
        argv = [self.executable, "--quit-after-last-window-closed=true"]
        if command is not None:
            argv.append("--command=" + " ".join(command))
        return self.spawn(argv, env)

    def opened(self, process, tabs, splits):
        self.control({"cmd": "ping"})
        with ControlSocket(self.folder / CONTROL) as control:
            for _ in range(tabs - 1):
                control.ask({"cmd": "menu", "path": ["File", "New Tab"]})
            for split in range(splits - 1):
                control.ask({"cmd": "menu", "path": ["File", "Split Right" if split % 2 == 0 else "Split Down"]})
            windows = control.ask({"cmd": "state"})["state"]["windows"]
        return sum(len(tab["panes"]) for tab in windows[0]["tabs"])

    def frames_while(self, seconds):
        """A thread counting the frames the focused pane draws over `seconds`, and its count."""
        count = [0]

        def watch():
            deadline = time.monotonic() + seconds
            first = None
            # A socket that fails leaves the count where it stands.
            with contextlib.suppress(Failed, OSError, ValueError), ControlSocket(self.folder / CONTROL) as control:
                while (left := deadline - time.monotonic()) > 0:
                    reply = control.ask({"cmd": "wait-frame", "timeout_ms": max(1, int(left * 1000))})
                    if reply.get("ok"):
                        first = reply["frame"] if first is None else first
                        count[0] = reply["frame"] - first + 1
        thread = threading.Thread(target=watch, daemon=True)
        thread.start()
        return thread, count

    def stop(self, process):
        with contextlib.suppress(Failed, subprocess.SubprocessError):
            self.control({"cmd": "quit", "force": True}, wait=5)
        try:
            process.wait(STOP_LIMIT)
        except subprocess.TimeoutExpired:
            pass
        super().stop(process)


class ControlSocket:
    """One connection to our test control socket, a request and its answer a line each."""

    def __init__(self, path):
        self.connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.connection.settimeout(60)
        self.connection.connect(str(path))
        self.received = b""

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.connection.close()

    def ask(self, request):
        self.connection.sendall(json.dumps(request).encode() + b"\n")
        while b"\n" not in self.received:
            chunk = self.connection.recv(65536)
            if not chunk:
                raise Failed("the control socket closed")
            self.received += chunk
        line, self.received = self.received.split(b"\n", 1)
        return json.loads(line)


class Kitty(Terminal):
    next_tab, previous_tab = "ctrl+shift+Right", "ctrl+shift+Left"
    options = ["--config", "NONE", "-o", f"initial_window_width={COLS}c", "-o", f"initial_window_height={ROWS}c",
               "-o", "remember_window_size=no", "-o", "cursor_blink_interval=0", "-o", "confirm_os_window_close=0"]

    def start(self, tabs=1, splits=1, command=None):
        if command is not None:
            return self.spawn(["kitty"] + self.options + command)
        session = self.folder / "kitty-session"
        tab = "new_tab\n" + ("layout grid\n" if splits > 1 else "") + "launch sh\n" * splits
        session.write_text(tab * tabs)
        return self.spawn(["kitty"] + self.options + ["--session", str(session)])


class Alacritty(Terminal):
    tabs = splits = False

    def start(self, tabs=1, splits=1, command=None):
        return self.spawn(["alacritty", "-o", f"window.dimensions.columns={COLS}",
                           "-o", f"window.dimensions.lines={ROWS}", "-e"] + (command or ["sh"]))


# The measures, one start of a terminal each.

class Started:
    """A terminal started afresh, with the time its first prompt showed; stopped on leaving,
    with every process it left behind."""

    def __init__(self, bench, terminal, tabs=1, splits=1, command=None):
        self.bench, self.terminal = bench, terminal
        self.tabs, self.splits, self.command = tabs, splits, command

    def __enter__(self):
        count = self.bench.folder / "shells"
        count.unlink(missing_ok=True)
        self.began = time.monotonic()
        self.process = self.terminal.start(self.tabs, self.splits, self.command)
        self.pids = [self.process.pid]
        try:
            self.prompted = wait_until(lambda: marker_on(self.bench.screen, PROMPT), LAUNCH_LIMIT,
                                       f"{self.terminal.name}: no prompt")
            self.panes = self.terminal.opened(self.process, self.tabs, self.splits)
        except BaseException:
            self.__exit__()
            raise
        return self

    def settle(self, seconds=SETTLE_SECONDS):
        time.sleep(seconds)
        self.pids = tree(self.process.pid)
        return self.pids

    def __exit__(self, *_):
        left = set(tree(self.process.pid)) | set(self.pids)
        self.terminal.stop(self.process)
        for pid in left - {self.process.pid}:
            with contextlib.suppress(ProcessLookupError, PermissionError):
                os.kill(pid, signal.SIGKILL)


def one_tab(bench, terminal):
    """One tab: its launch, then as the rows ask its memory, its cost at rest and keys echoed at
    its prompt."""
    figures = {}
    with Started(bench, terminal) as started:
        figures["launch"] = [(started.prompted - started.began) * 1000]
        if not bench.rows & {"memory", "idle", "echo"}:
            return figures
        pids = started.settle()
        if "memory" in bench.rows:
            figures.update(zip(("rss1", "pss1", "threads1"), ([v] for v in memory(pids))))
        if "idle" in bench.rows:
            figures.update(idle(terminal, started, pids))
        if "echo" in bench.rows:
            figures["echo"] = echoes(bench, terminal, started)
    return figures


def idle(terminal, started, pids):
    """CPU and wake-ups of the tree over IDLE_SECONDS, and for ours the frames drawn meanwhile."""
    frames = terminal.frames_while(IDLE_SECONDS) if isinstance(terminal, Vorlix) else None
    ticks, woken = cpu_seconds(pids), wakeups(pids)
    time.sleep(IDLE_SECONDS)
    pids = tree(started.process.pid)
    later = wakeups(pids)
    figures = {"cpu": [(cpu_seconds(pids) - ticks) / IDLE_SECONDS * 100],
               "wakeups": [sum(later[t] - woken.get(t, 0) for t in later) / IDLE_SECONDS]}
    if frames is not None:
        frames[0].join(5)
        figures["frames"] = [frames[1][0]]
    return figures


def focused(bench, started):
    """The geometry of the terminal's window, given the pointer and the keyboard's focus."""
    window, (x, y, width, height) = window_of(started.process.pid, bench.env)
    bench.screen.warp(x + width // 2, y + height // 2)
    bench.screen.focus(window)
    time.sleep(0.3)
    return x, y, width, height


def echoes(bench, terminal, started):
    """Milliseconds from each key to the first changed pixel of the cell it changes."""
    screen = bench.screen
    x, y, width, height = focused(bench, started)
    # Where the first key's echo lands: the pixels it changes.
    before = screen.region(x, y, width, height)
    screen.press("x")
    time.sleep(0.5)
    after = screen.region(x, y, width, height)
    changed = [i // 4 for i in range(0, len(before), 4) if before[i:i + 3] != after[i:i + 3]]
    if not changed:
        raise Failed(f"{terminal.name}: a key typed at the prompt changes no pixel")
    columns = [i % width for i in changed]
    rows = [i // width for i in changed]
    box = (x + min(columns), y + min(rows), max(columns) - min(columns) + 1, max(rows) - min(rows) + 1)
    times = []
    for press in range(2 * KEY_PRESSES):
        key = "BackSpace" if press % 2 == 0 else "x"
        shown = screen.region(*box)
        time.sleep(0.05)
        if screen.region(*box) != shown:
            raise Failed(f"{terminal.name}: the echo's cell changes with no key (a blinking cursor?)")
        pressed = time.monotonic()
        screen.press(key)
        changed_at = wait_until(lambda: screen.region(*box) != shown, KEY_LIMIT, f"{terminal.name}: no echo")
        times.append((changed_at - pressed) * 1000)
    screen.press("BackSpace")
    return times


def panes_memory(bench, terminal, tabs, splits):
    """Memory with `tabs` tabs of `splits` panes each; with 50 tabs also tab switches."""
    figures = {}
    with Started(bench, terminal, tabs, splits) as started:
        pids = started.settle(SETTLE_SECONDS + 0.03 * tabs * splits)
        label = f"{tabs}t" if splits == 1 else f"{splits}s"
        figures.update(zip((f"rss{label}", f"pss{label}", f"threads{label}"), ([v] for v in memory(pids))))
        figures[f"panes{label}"] = [started.panes]
        if tabs == max(TAB_COUNTS) and "idle" in bench.rows:
            figures.update({f"{key}{label}": value for key, value in idle(terminal, started, pids).items()})
        if tabs == max(TAB_COUNTS) and "switch" in bench.rows:
            figures["switch"] = switches(bench, terminal, started)
    return figures


def switches(bench, terminal, started):
    """Milliseconds from the key that shows the second tab (or the first again) to its first pixels."""
    screen = bench.screen
    focused(bench, started)
    times = []
    for _ in range(SWITCHES):
        for key, colour in ((terminal.next_tab, SECOND_PROMPT), (terminal.previous_tab, PROMPT)):
            time.sleep(0.1)
            pressed = time.monotonic()
            screen.press(key)
            shown = wait_until(lambda: marker_on(screen, colour), KEY_LIMIT, f"{terminal.name}: the tab does not show")
            times.append((shown - pressed) * 1000)
    return times


def wait_opened(fifo, what):
    """The fifo opened for writing once its reader has it open."""
    deadline = time.monotonic() + LAUNCH_LIMIT
    while True:
        try:
            return os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:
            if time.monotonic() > deadline:
                raise Failed(f"{what} after {LAUNCH_LIMIT} s") from None
            time.sleep(0.01)


def flood(bench, terminal, corpus):
    """Seconds from go to the marker after a corpus, and the tree's CPU seconds meanwhile."""
    go = bench.folder / "go"
    go.unlink(missing_ok=True)
    os.mkfifo(go)
    command = ["sh", str(bench.folder / "flood.sh"), str(go), str(bench.corpora[corpus])]
    with Started(bench, terminal, command=command) as started:
        pids = started.settle(1)
        before = cpu_seconds(pids)
        said = wait_opened(go, f"{terminal.name}: the flood's command does not read {go}")
        began = time.monotonic()
        os.write(said, b"go\n")
        os.close(said)
        ended = wait_until(lambda: marker_on(bench.screen, FLOOD_END), FLOOD_LIMIT,
                           f"{terminal.name}: the flood's marker", pause=0.002)
        cpu = cpu_seconds(tree(started.process.pid)) - before
    return {f"flood_{corpus}": [ended - began], f"flood_cpu_{corpus}": [cpu]}


class Bench:
    def __init__(self, options, display, folder):
        self.rows, self.folder = set(options.rows), folder
        self.env = home_environment(folder, display)
        self.env.update(SHELL="/bin/sh", ENV=str(folder / "shell-start"), BENCH_COUNT=str(folder / "shells"),
                        BENCH_PROMPT=fill(PROMPT) + "$ ", BENCH_SECOND_PROMPT=fill(SECOND_PROMPT) + "$ ",
                        BENCH_FLOOD_END=fill(FLOOD_END))
        (folder / "shell-start").write_text(SHELL_START)
        (folder / "flood.sh").write_text(FLOOD)
        # The runtime folder holds the control socket, as in the tests.
        (folder / "config/nimbrel/config.nimbrel").write_text(
            f"window-width = {COLS}\nwindow-height = {ROWS}\ncommand = /bin/sh\n"
            "cursor-style-blink = false\nwindow-save-state = never\n")
        self.screen = Screen(display)
        self.corpora = corpora(options) if "flood" in self.rows else {}

    def measures(self, terminal):
        """The measures of one run of `terminal`, each a function giving figures."""
        chosen = []
        if self.rows & {"idle", "echo", "launch", "memory"}:
            chosen.append(lambda: one_tab(self, terminal))
        shapes = []
        if "memory" in self.rows:
            shapes = [(t, 1) for t in TAB_COUNTS if t > 1 and terminal.tabs] + \
                     [(1, s) for s in SPLIT_COUNTS if terminal.splits]
        elif self.rows & {"switch", "idle"} and terminal.tabs:
            shapes = [(max(TAB_COUNTS), 1)]
        chosen += [lambda t=t, s=s: panes_memory(self, terminal, t, s) for t, s in shapes]
        if "flood" in self.rows:
            chosen += [lambda c=c: flood(self, terminal, c) for c in FLOOD_CORPORA]
        return chosen


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--window-tool", required=True)
    parser.add_argument("--control-tool", required=True)
    parser.add_argument("--corpora-script", required=True)
    parser.add_argument("--work", required=True, help="folder the corpora are kept in between runs")
    parser.add_argument("--runs", type=int, default=RUNS)
    parser.add_argument("--rows", nargs="+", choices=ROWS_ALL, default=list(ROWS_ALL),
                        help="the measures to take (all by default)")
    parser.add_argument("--only", nargs="+", default=None, help="terminals to run (all by default)")
    options = parser.parse_args()
    if shutil.which("xdotool") is None and {"echo", "switch"} & set(options.rows):
        sys.exit("window_scale_bench: xdotool is not installed (it finds the windows that keys are typed in)")
    server, display = start_x_server()
    folder = pathlib.Path(tempfile.mkdtemp(prefix="window-scale-"))
    try:
        bench = Bench(options, display, folder)
        ours = Vorlix("vorlix", options.window_tool, bench.env, folder)
        ours.control_tool = options.control_tool
        terminals = []
        for terminal in (ours, Kitty("kitty", "kitty", bench.env, folder),
                         Alacritty("alacritty", "alacritty", bench.env, folder)):
            if options.only is not None and terminal.name not in options.only:
                continue
            if not terminal.available():
                print(f"window_scale_bench: {terminal.name} is not installed; its column stays empty", flush=True)
                continue
            terminals.append(terminal)
        load = os.getloadavg()
        print(f"window_scale_bench: {options.runs} runs of {', '.join(options.rows)}; "
              f"terminals: {', '.join(t.name for t in terminals)}; load {load[0]:.1f} on {os.cpu_count()} cores",
              flush=True)
        results = {}
        for run in range(options.runs):
            began = time.monotonic()
            for terminal in terminals:
                for measure in bench.measures(terminal):
                    try:
                        figures = measure()
                    except (Failed, OSError, ValueError, subprocess.SubprocessError) as failure:
                        print(f"run {run + 1}: {terminal.name}: {failure}", flush=True)
                        continue
                    for key, values in figures.items():
                        results.setdefault((terminal.name, key), []).extend(values)
            print(f"run {run + 1} of {options.runs} done in {time.monotonic() - began:.0f} s; "
                  f"load {os.getloadavg()[0]:.1f}", flush=True)
        report(terminals, results, options.rows)
        bench.screen.close()
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


def report_rows(rows):
    """(key, title, spread) of each figure of the rows chosen; spread "range" or "p10-p90"."""
    chosen = []
    if "idle" in rows:
        many = f"{max(TAB_COUNTS)}t"
        chosen += [("cpu", "idle CPU %", "range"), ("wakeups", "idle wake-ups/s", "range"),
                   ("frames", "idle frames/10 s", "range"), (f"cpu{many}", f"{many[:-1]} tabs idle CPU %", "range"),
                   (f"wakeups{many}", f"{many[:-1]} tabs wake-ups/s", "range"),
                   (f"frames{many}", f"{many[:-1]} tabs frames/10 s", "range")]
    if "memory" in rows:
        for label, title in [(f"{t}t", f"{t} tabs") for t in TAB_COUNTS] + [(f"{s}s", f"{s} splits")
                                                                              for s in SPLIT_COUNTS]:
            source = "1" if label == "1t" else label
            chosen += [(f"rss{source}", f"{title} RSS MiB", "range"), (f"pss{source}", f"{title} PSS MiB", "range"),
                       (f"threads{source}", f"{title} threads", "range")]
            if label != "1t":
                chosen.append((f"panes{label}", f"{title} panes open", "range"))
    if "switch" in rows:
        chosen.append(("switch", "tab switch ms", "p10-p90"))
    if "echo" in rows:
        chosen.append(("echo", "key->echo ms", "p10-p90"))
    if "launch" in rows:
        chosen.append(("launch", "launch->prompt ms", "range"))
    if "flood" in rows:
        for corpus in FLOOD_CORPORA:
            chosen += [(f"flood_{corpus}", f"16 MiB {corpus} s", "range"),
                       (f"flood_cpu_{corpus}", f"16 MiB {corpus} CPU s", "range")]
    return chosen


def quantile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


def report(terminals, results, rows):
    names = [t.name for t in terminals]
    print(f"{'measure':<24}" + "".join(f"{n:>24}" for n in names) + f"{'vs_best':>9}")
    for key, title, spread in report_rows(rows):
        cells, medians = [], {}
        for name in names:
            values = results.get((name, key))
            if not values:
                cells.append(f"{'-':>24}")
                continue
            medians[name] = statistics.median(values)
            low, high = (min(values), max(values)) if spread == "range" else \
                (quantile(values, 0.1), quantile(values, 0.9))
            cells.append(f"{medians[name]:.2f} ({low:.1f}-{high:.1f})".rjust(24))
        peers = [v for n, v in medians.items() if n != "vorlix"]
        ratio = "-"
        if "vorlix" in medians and peers:
            best = min(peers)
            ratio = f"{medians['vorlix'] / best:.2f}" if best > 0 else ("1.00" if medians["vorlix"] == 0 else "inf")
        print(f"{title:<24}" + "".join(cells) + f"{ratio:>9}")


if __name__ == "__main__":
    main()
