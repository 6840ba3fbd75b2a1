"""What the measurements share: the programs of the build and the facts they tell, the machine they
run on, their launches, and the X server's view of their windows."""

from dataclasses import dataclass
import os
import platform
import signal
import subprocess
import threading
import time


def now_ns():
    return time.monotonic_ns()  # CLOCK_MONOTONIC, the watcher's clock


def read_programs(build_dir):
    """Where each program of this build is, from bench/programs.txt, which CMake writes."""
    programs = {}
    with open(os.path.join(build_dir, "bench", "programs.txt"), encoding="utf-8") as f:
        for line in f:
            name, _, path = line.strip().partition(" ")
            if name:
                programs[name] = path
    return programs


def build_facts(clock_program):
    """The game's start intervals, by clock, and the version of Qt the build runs on."""
    out = subprocess.run([clock_program, "facts"], check=True, capture_output=True,
                         text=True).stdout
    facts = {"intervals": {}}
    for words in (line.split() for line in out.splitlines()):
        if words[0] == "interval":
            facts["intervals"][words[1]] = int(words[2])
        elif words[0] == "qt":
            facts["qt"] = words[1]
    return facts


def describe_machine():
    model, virtual = "unknown processor", False
    with open("/proc/cpuinfo", encoding="utf-8") as f:
        for line in f:
            key, _, value = line.partition(":")
            key = key.strip()
            if key == "model name" and model == "unknown processor":
                model = value.strip()
            elif key == "flags" and "hypervisor" in value.split():
                virtual = True
    with open("/proc/meminfo", encoding="utf-8") as f:
        mem_kib = int(next(line for line in f if line.startswith("MemTotal")).split()[1])
    cores = len(os.sched_getaffinity(0))
    kind = "virtual machine" if virtual else "bare metal"
    return (f"{model}, {cores} cores, {mem_kib / 1048576:.0f} GiB, {kind}, "
            f"Linux {platform.release()}")


@dataclass(frozen=True)
class XEvent:
    kind: str            # map, unmap or draw
    ns: int
    window: str
    size: tuple = None   # (width, height), for a map
    pid: int = 0         # the process that made the window, for a map (0: not known)


def parse_event(line):
    """One line of brisvale_bench_watch."""
    words = line.split()
    if words[0] == "map":
        return XEvent("map", int(words[1]), words[2], (int(words[3]), int(words[4])),
                      int(words[5]))
    return XEvent(words[0], int(words[1]), words[2])


class Watcher:
    """brisvale_bench_watch, read on a thread of its own; every event is kept for later scans."""

    def __init__(self, program):
        self.process = subprocess.Popen([program], stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            self.process.kill()
            raise RuntimeError("the window watcher did not start (is DISPLAY set?)")
        self.events = []
        self.changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            event = parse_event(line)
            with self.changed:
                self.events.append(event)
                self.changed.notify_all()

    def wait_for(self, wanted, since_ns, timeout_s, what):
        deadline = time.monotonic() + timeout_s
        with self.changed:
            while True:
                for event in self.events:
                    if event.ns >= since_ns and wanted(event):
                        return event
                left = deadline - time.monotonic()
                if left <= 0:
                    raise RuntimeError(f"timed out waiting for {what}")
                self.changed.wait(left)

    def between(self, start_ns, end_ns):
        with self.changed:
            return [e for e in self.events if start_ns <= e.ns <= end_ns]

    def close(self):
        self.process.terminate()
        self.process.wait()


class Program:
    """One launch of a program under test, its start time taken just before it is started."""

    def __init__(self, command, log):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        self.started_ns = now_ns()
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                        stdout=log, stderr=log)
        self.pid = self.process.pid

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def wait_for_first_window(watcher, program):
    """The first window that the program maps (the game's is its victory-condition dialog), once
    the X server has mapped it and it has been drawn into: the map and the draw events."""
    mapped = watcher.wait_for(lambda e: e.kind == "map" and e.pid == program.pid,
                              program.started_ns, 20, "its first window to be mapped")
    drawn = watcher.wait_for(lambda e: e.kind == "draw" and e.window == mapped.window,
                             mapped.ns, 10, "its first window to be drawn")
    return mapped, drawn
