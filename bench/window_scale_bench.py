#!/usr/bin/env python3
"""What a window costs at rest, and what each more tab adds: this terminal
and the other terminals on this machine, in turn, on one virtual X server,
by the same method.

    idle      CPU (per cent of one core) and wake-ups per second of the
              terminal's process tree over IDLE_SECONDS at its prompt, one tab
    tabs N    resident and proportional memory (MiB) and threads of the tree
              with N tabs, each at its prompt (alacritty has no tabs)

Each figure is the median of RUNS runs; vs_best is the figure over the best
peer's. Wake-ups are the times a thread of the tree was put on a processor
(/proc/PID/task/TID/schedstat).
"""

import argparse
import os
import pathlib
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from whole_terminal_bench import APP_LAUNCH, home_environment, start_x_server  # noqa: E402

RUNS = 3
IDLE_SECONDS = 10
SETTLE_SECONDS = 3
TAB_COUNTS = (1, 10)
CONTROL = "control.sock"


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


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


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


class Terminal:
    def __init__(self, name, executable, env, folder):
        self.name, self.executable, self.env, self.folder = name, executable, env, folder

    def available(self):
        return shutil.which(self.executable) is not None

    def start(self, tabs):
        raise NotImplementedError

    def stop(self, pid):
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)


class Vorlix(Terminal):
    def control(self, request):
        return subprocess.run([self.control_tool, str(self.folder / CONTROL), request, "--wait", "30"],
                              capture_output=True, text=True, timeout=60).stdout

    def start(self, tabs):
        env = dict(self.env, VORLIX_TEST_CONTROL=str(self.folder / CONTROL), **APP_LAUNCH)
        pid = subprocess.Popen([self.executable], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL).pid
        self.control('{"cmd":"ping"}')
        for _ in range(tabs - 1):
            self.control('{"cmd":"menu","path":["File","New Tab"]}')
        return pid

    def stop(self, pid):
        self.control('{"cmd":"quit"}')
        deadline = time.monotonic() + 10
        while os.waitpid(pid, os.WNOHANG) == (0, 0):
            if time.monotonic() > deadline:
                return super().stop(pid)
            time.sleep(0.1)


class Kitty(Terminal):
    def start(self, tabs):
        session = self.folder / "kitty-session"
        session.write_text("".join("new_tab\nlaunch sh\n" for _ in range(tabs)))
        return subprocess.Popen(["kitty", "--config", "NONE", "--session", str(session)], env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).pid


class Alacritty(Terminal):
    def start(self, tabs):
        if tabs > 1:
            return None
        return subprocess.Popen(["alacritty", "-e", "sh"], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL).pid


def measure(terminal, tabs):
    pid = terminal.start(tabs)
    if pid is None:
        return None
    try:
        time.sleep(SETTLE_SECONDS + tabs * 0.2)
        pids = tree(pid)
        figures = {}
        rss, pss, threads = memory(pids)
        figures.update(rss=rss, pss=pss, threads=threads)
        if tabs == 1:
            ticks, woken = cpu_ticks(pids), wakeups(pids)
            time.sleep(IDLE_SECONDS)
            pids = tree(pid)
            later = wakeups(pids)
            figures["cpu"] = (cpu_ticks(pids) - ticks) / os.sysconf("SC_CLK_TCK") / IDLE_SECONDS * 100
            figures["wakeups"] = sum(later[t] - woken.get(t, 0) for t in later) / IDLE_SECONDS
        return figures
    finally:
        terminal.stop(pid)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--window-tool", required=True)
    parser.add_argument("--control-tool", required=True)
    parser.add_argument("--runs", type=int, default=RUNS)
    options = parser.parse_args()
    server, display = start_x_server()
    try:
        with tempfile.TemporaryDirectory(prefix="window-scale-") as work:
            folder = pathlib.Path(work)
            env = home_environment(folder, display)
            env["SHELL"] = "/bin/sh"
            (folder / "config/nimbrel/config.nimbrel").write_text("command = /bin/sh\n")
            ours = Vorlix("vorlix", options.window_tool, env, folder)
            ours.control_tool = options.control_tool
            terminals = [t for t in (ours, Kitty("kitty", "kitty", env, folder),
                                     Alacritty("alacritty", "alacritty", env, folder)) if t.available()]
            results = {}
            for tabs in TAB_COUNTS:
                for run in range(options.runs):
                    for terminal in terminals:
                        figures = measure(terminal, tabs)
                        if figures is not None:
                            for key, value in figures.items():
                                results.setdefault((terminal.name, tabs, key), []).append(value)
            report(terminals, results)
    finally:
        server.terminate()
        server.wait()


def report(terminals, results):
    rows = [(1, "cpu", "idle CPU %"), (1, "wakeups", "idle wake-ups/s")]
    for tabs in TAB_COUNTS:
        rows += [(tabs, "rss", f"{tabs} tabs RSS MiB"), (tabs, "pss", f"{tabs} tabs PSS MiB"),
                 (tabs, "threads", f"{tabs} tabs threads")]
    names = [t.name for t in terminals]
    print(f"{'measure':<20}" + "".join(f"{n:>22}" for n in names) + f"{'vs_best':>10}")
    for tabs, key, title in rows:
        cells, medians = [], {}
        for name in names:
            values = results.get((name, tabs, key))
            if not values:
                cells.append(f"{'-':>22}")
                continue
            medians[name] = statistics.median(values)
            cells.append(f"{medians[name]:>10.2f} ({min(values):.1f}-{max(values):.1f})".rjust(22))
        peers = [v for n, v in medians.items() if n != "vorlix"]
        ratio = "-"
        if "vorlix" in medians and peers:
            best = min(peers)
            ratio = f"{medians['vorlix'] / best:.2f}" if best > 0 else "inf"
        print(f"{title:<20}" + "".join(cells) + f"{ratio:>10}")


if __name__ == "__main__":
    main()
