#!/usr/bin/env python3
"""Measures Brisvale against its baselines and prints the table: clock accuracy and the restart
rules, start-up time and peak memory, the cost of a game left alone with its clocks running, and
what loading a file that is no saved game costs.
bench/run builds the programs and starts this under xvfb-run; it needs DISPLAY for all but the
clock figures. Every figure is measured in this run."""

import argparse
from dataclasses import dataclass, field
import datetime
import os
import platform
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import figures
from figures import Row, Target

# The victory-condition dialog's client area: 169 high, at least 138 wide (as wide as its title
# needs), its buttons in the middle; the first condition button's centre is 20 below its top.
DIALOG_HEIGHT, DIALOG_NARROWEST = 169, 138
BUTTON1_TOP = 8 + 25 // 2


@dataclass(frozen=True)
class Plan:
    clock_runs: int
    ticks: dict                # interval in ms -> ticks in each run
    rule_unit_ms: int
    startup_runs: int
    idle_runs: int
    idle_seconds: float
    load_runs: int = 1
    settle_seconds: float = 0.5  # after the dialog is drawn, before its peak memory is read
    idle_lead_seconds: float = 1.5  # after the clocks start, before the idle span begins


CLOCK_INTERVALS_MS = (50, 3000)
FULL = Plan(clock_runs=5, ticks={50: 100, 3000: 100}, rule_unit_ms=200, startup_runs=9,
            idle_runs=3, idle_seconds=30, load_runs=5)
SHORT = Plan(clock_runs=1, ticks={50: 20, 3000: 3}, rule_unit_ms=100, startup_runs=2,
             idle_runs=1, idle_seconds=5)


def now_ns():
    return time.monotonic_ns()  # CLOCK_MONOTONIC, the watcher's clock


# ---------------------------------------------------------------------------------------------
# The programs of the build, and the machine

def read_programs(build_dir):
    programs = {}
    with open(os.path.join(build_dir, "bench", "programs.txt"), encoding="utf-8") as f:
        for line in f:
            name, _, path = line.strip().partition(" ")
            if name:
                programs[name] = path
    return programs


def clock_facts(clock_program):
    out = subprocess.run([clock_program, "facts"], check=True, capture_output=True, text=True).stdout
    facts = {"intervals": {}, "clocks": []}
    for line in out.splitlines():
        words = line.split()
        if words[0] == "interval":
            facts["intervals"][words[1]] = int(words[2])
        elif words[0] == "clock":
            facts["clocks"].append(words[1])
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


# ---------------------------------------------------------------------------------------------
# Clock accuracy and the restart rules

def start_clock_runs(clock_program, clocks, interval_ms, plan):
    """Starts every run at once, each in its own process; they spend their time asleep."""
    command = ["ticks", str(interval_ms), str(plan.ticks[interval_ms])]
    return [(clock, subprocess.Popen([clock_program, clock] + command, stdout=subprocess.PIPE,
                                     text=True))
            for _ in range(plan.clock_runs) for clock in clocks]


def finish_clock_runs(started, interval_ms):
    results = {}
    for clock, process in started:
        out, _ = process.communicate()
        if process.returncode != 0:
            raise RuntimeError(f"the {clock} clock at {interval_ms} ms did not finish its ticks")
        ticks = [int(line.split()[1]) for line in out.splitlines() if line.startswith("tick ")]
        results.setdefault(clock, []).append(figures.tick_figures(ticks, interval_ms))
    return {clock: figures.median_figures(runs) for clock, runs in results.items()}


def measure_rules(clock_program, clock, unit_ms):
    out = subprocess.run([clock_program, clock, "rules", str(unit_ms)], capture_output=True,
                         text=True, check=False).stdout
    rules = {}
    for line in out.splitlines():
        words = line.split()
        if words[0] == "rule":
            first, expected, other = (int(w) for w in words[2:5])
            rules[words[1]] = (figures.rule_holds(first, expected, other), first / 1e6 / unit_ms)
    return rules


# ---------------------------------------------------------------------------------------------
# The X server's view of the windows

@dataclass(frozen=True)
class XEvent:
    kind: str            # map, unmap or draw
    ns: int
    window: str
    size: tuple = None   # (width, height), for a map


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
            words = line.split()
            size = (int(words[3]), int(words[4])) if words[0] == "map" else None
            with self.changed:
                self.events.append(XEvent(words[0], int(words[1]), words[2], size))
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


def wait_for_dialog(watcher, program):
    """The dialog is on screen once the server has mapped a window of its size and that window
    has been drawn into."""
    def dialog(e):
        return e.kind == "map" and e.size[1] == DIALOG_HEIGHT and e.size[0] >= DIALOG_NARROWEST
    mapped = watcher.wait_for(dialog, program.started_ns, 20, "the dialog to be mapped")
    drawn = watcher.wait_for(lambda e: e.kind == "draw" and e.window == mapped.window,
                             mapped.ns, 10, "the dialog to be drawn")
    return mapped, drawn


def peak_rss_mib(pid):
    with open(f"/proc/{pid}/status", encoding="utf-8") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError(f"no VmHWM for process {pid}")


# ---------------------------------------------------------------------------------------------
# Start-up and peak memory

@dataclass
class Startup:
    mapped_ms: list = field(default_factory=list)
    drawn_ms: list = field(default_factory=list)
    peak_mib: list = field(default_factory=list)


def launch_once(watcher, command, log, plan):
    program = Program(command, log)
    try:
        mapped, drawn = wait_for_dialog(watcher, program)
        time.sleep(plan.settle_seconds)
        peak = peak_rss_mib(program.pid)
    finally:
        program.stop()
    return ((mapped.ns - program.started_ns) / 1e6, (drawn.ns - program.started_ns) / 1e6, peak)


def measure_startup(watcher, subjects, log, plan):
    """Launches the subjects in turn, first once each to warm the caches, then alternating which
    goes first so that neither always follows the other."""
    results = {name: Startup() for name in subjects}
    for name, command in subjects.items():
        launch_once(watcher, command, log, plan)
    order = list(subjects.items())
    for run in range(plan.startup_runs):
        for name, command in (order if run % 2 == 0 else order[::-1]):
            mapped, drawn, peak = launch_once(watcher, command, log, plan)
            results[name].mapped_ms.append(mapped)
            results[name].drawn_ms.append(drawn)
            results[name].peak_mib.append(peak)
    return results


# ---------------------------------------------------------------------------------------------
# Idle cost

@dataclass(frozen=True)
class ThreadSample:
    name: str
    cpu_ns: int
    switches: int


def sample_threads(pid):
    """Every thread's run time (from schedstat, in nanoseconds) and its context switches, voluntary
    and involuntary: the process's wake-ups are the sum over its threads."""
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        base = f"/proc/{pid}/task/{tid}"
        try:
            with open(f"{base}/comm", encoding="utf-8") as f:
                name = f.read().strip()
            with open(f"{base}/schedstat", encoding="utf-8") as f:
                cpu_ns = int(f.read().split()[0])
            switches = 0
            with open(f"{base}/status", encoding="utf-8") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            continue  # the thread ended while it was read
        threads[tid] = ThreadSample(name, cpu_ns, switches)
    return threads


def stat_cpu_ms(pid):
    """User and system time from /proc/PID/stat, in its coarse clock ticks: a cross-check."""
    with open(f"/proc/{pid}/stat", encoding="utf-8") as f:
        fields = f.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


@dataclass(frozen=True)
class IdleSpan:
    cpu_ms: float
    stat_cpu_ms: float
    wakeups: int
    by_thread: dict  # thread name -> (cpu ms, wake-ups)


def idle_span(before, after, stat_before, stat_after):
    by_thread = {}
    for tid, end in after.items():
        start = before.get(tid, ThreadSample(end.name, 0, 0))  # a thread born in the span
        cpu, wakeups = by_thread.get(end.name, (0.0, 0))
        by_thread[end.name] = (cpu + (end.cpu_ns - start.cpu_ns) / 1e6,
                               wakeups + end.switches - start.switches)
    return IdleSpan(sum(c for c, _ in by_thread.values()), stat_after - stat_before,
                    sum(w for _, w in by_thread.values()), by_thread)


@dataclass
class Idle:
    spans: list = field(default_factory=list)        # the game's
    baselines: list = field(default_factory=list)    # the empty dialog's, over the same spans
    ticks: list = field(default_factory=list)
    main_window_draws: list = field(default_factory=list)
    peak_mib: list = field(default_factory=list)
    discarded: int = 0


def measure_idle(watcher, commands, intervals_ms, log, plan):
    """Starts the empty dialog, then the game on top of it; chooses the first victory condition
    with a real click; from the main window's mapping (the clocks have just started) waits the
    lead, then samples both processes over the idle span. A span in which a message box came up
    (a day's event, or a death) is no idle span: it is discarded and another is run."""
    result = Idle()
    attempts = 0
    while len(result.spans) < plan.idle_runs:
        attempts += 1
        if attempts > 4 * plan.idle_runs:
            raise RuntimeError("no idle span without a message box in "
                               f"{attempts - 1} attempts")
        baseline = Program(commands["dialog"], log)
        game = None
        try:
            wait_for_dialog(watcher, baseline)
            game = Program(commands["game"], log)
            dialog, _ = wait_for_dialog(watcher, game)
            clicked_ns = now_ns()
            subprocess.run(["xdotool", "mousemove", "--window", dialog.window,
                            str(dialog.size[0] // 2), str(BUTTON1_TOP), "click", "1"], check=True)
            main_window = watcher.wait_for(
                lambda e: e.kind == "map" and e.window != dialog.window, clicked_ns, 10,
                "the main window after the choice")
            time.sleep(max(0.0, (main_window.ns - now_ns()) / 1e9 + plan.idle_lead_seconds))
            start_ns = now_ns()
            before = (sample_threads(game.pid), stat_cpu_ms(game.pid),
                      sample_threads(baseline.pid), stat_cpu_ms(baseline.pid))
            time.sleep(plan.idle_seconds)
            end_ns = now_ns()
            after = (sample_threads(game.pid), stat_cpu_ms(game.pid),
                     sample_threads(baseline.pid), stat_cpu_ms(baseline.pid))
            peak = peak_rss_mib(game.pid)
            events = watcher.between(start_ns, end_ns)
            interrupted = not game.alive() or any(e.kind == "map" for e in events)
        finally:
            if game:
                game.stop()
            baseline.stop()
        if interrupted:
            result.discarded += 1
            continue
        result.spans.append(idle_span(before[0], after[0], before[1], after[1]))
        result.baselines.append(idle_span(before[2], after[2], before[3], after[3]))
        result.ticks.append(figures.ticks_due(intervals_ms, (start_ns - main_window.ns) / 1e6,
                                              (end_ns - main_window.ns) / 1e6))
        result.main_window_draws.append(
            sum(1 for e in events if e.kind == "draw" and e.window == main_window.window))
        result.peak_mib.append(peak)
    return result


# ---------------------------------------------------------------------------------------------
# Loading what is no saved game

MIB = 1 << 20
LOAD_TIMEOUT_S = 10
EXAMPLE = b"12\r\n35\r\n640\r\n27\r\n2\r\nx\r\n61\r\n\r\ntrue\r\n"


def write_file(path, head, filler, size):
    """head, then filler bytes up to size in all, a mebibyte at a time."""
    with open(path, "wb") as f:
        f.write(head)
        left = size - len(head)
        block = filler * MIB
        while left > 0:
            f.write(block[:left])
            left -= len(block)


@dataclass
class Load:
    ms: list = field(default_factory=list)
    growth_mib: list = field(default_factory=list)
    result: str = ""
    hung: bool = False


def measure_loading(load_program, folder, plan):
    """Each input is loaded by brisvale_bench_load, the Load command with the file chosen; a probe
    that gives no result within LOAD_TIMEOUT_S is killed and counted as hanging."""
    line = os.path.join(folder, "line.gaz")
    write_file(line, b"", b"7", 64 * MIB)
    nine = os.path.join(folder, "nine.gaz")
    write_file(nine, EXAMPLE, b"x", len(EXAMPLE) + 200_000_000)
    idle_pipe = os.path.join(folder, "idle-pipe.gaz")
    os.mkfifo(idle_pipe)
    stalled_pipe = os.path.join(folder, "stalled-pipe.gaz")
    os.mkfifo(stalled_pipe)
    writer = os.open(stalled_pipe, os.O_RDWR | os.O_NONBLOCK)  # open, and never writes
    inputs = {
        "a 64 MiB single line": line,
        "/dev/zero": "/dev/zero",
        "/dev/urandom": "/dev/urandom",
        "9 lines followed by 200 MB": nine,
        "a named pipe with no writer": idle_pipe,
        "a named pipe whose writer stalls": stalled_pipe,
    }
    results = {}
    try:
        for name, path in inputs.items():
            load = results[name] = Load()
            for _ in range(plan.load_runs):
                try:
                    out = subprocess.run([load_program, path], capture_output=True, text=True,
                                         check=True, timeout=LOAD_TIMEOUT_S).stdout
                except subprocess.TimeoutExpired:
                    load.hung = True
                    break
                for words in (text.split(" ", 1) for text in out.splitlines()):
                    if words[0] == "load":
                        ms, growth_kib = words[1].split()
                        load.ms.append(float(ms))
                        load.growth_mib.append(int(growth_kib) / 1024)
                    elif words[0] == "result":
                        load.result = words[1]
    finally:
        os.close(writer)
    return results


def load_rows(loads):
    rows = [Row("Loading a file that is no saved game, through the Load command (no baseline)",
                heading=True)]
    for name, load in loads.items():
        if load.hung:
            rows += [Row(f"{name}: time to result", f"none in {LOAD_TIMEOUT_S} s", None, "", 0),
                     Row(f"{name}: peak memory growth")]
            continue
        rows += [Row(f"{name}: time to result", median_or_none(load.ms), None, " ms", 2,
                     Target(500)),
                 Row(f"{name}: peak memory growth", median_or_none(load.growth_mib), None, " MiB",
                     2, Target(16))]
    return rows


def load_notes(loads):
    return ["Results of the loads: " + "; ".join(
        f"{name}: {'hangs' if load.hung else load.result}" for name, load in loads.items()) + "."]


# ---------------------------------------------------------------------------------------------
# The table

def median_or_none(values):
    return statistics.median(values) if values else None


RULE_ROWS = (
    ("new-interval-restarts", "A different interval restarts the countdown"),
    ("same-interval-keeps", "The same interval keeps the countdown"),
    ("enable-while-running-keeps", "Enabling a running clock keeps the countdown"),
    ("re-enable-starts-full-interval", "Disabling and enabling starts a full interval"),
)


def rule_text(result):
    if result is None:
        return None
    holds, units = result
    return f"{'holds' if holds else 'broken'} ({units:.2f} u)"


def clock_rows(accuracy, rules, plan):
    rows = []
    for interval in CLOCK_INTERVALS_MS:
        game, base = accuracy[interval].get("game"), accuracy[interval].get("qtimer")
        rows += [
            Row(f"Clock at {interval} ms (baseline: plain QTimer, coarse)", heading=True),
            Row("median error per tick", game and game.median_error_ms,
                base and base.median_error_ms, " ms", 2, Target(1)),
            Row("worst error per tick", game and game.worst_error_ms,
                base and base.worst_error_ms, " ms", 2, Target(5)),
            Row(f"drift after {plan.ticks[interval]} ticks", game and game.drift_ms,
                base and base.drift_ms, " ms", 2, Target(5)),
        ]
    rows.append(Row(f"Restart rules (first tick, in units u = {plan.rule_unit_ms} ms)",
                    heading=True))
    for key, text in RULE_ROWS:
        game = rules.get("game", {}).get(key)
        rows.append(Row(text, rule_text(game), rule_text(rules.get("qtimer", {}).get(key)),
                        is_rule=True, rule_holds=game and game[0]))
    return rows


def startup_rows(startup):
    def med(subject, name):
        return median_or_none(getattr(startup[subject], name)) if subject in startup else None
    return [
        Row("Start-up to the dialog (baseline: empty Qt dialog of the same size)", heading=True),
        Row("launch to dialog mapped", med("game", "mapped_ms"), med("dialog", "mapped_ms"),
            " ms", 1),
        Row("launch to dialog drawn (on screen)", med("game", "drawn_ms"),
            med("dialog", "drawn_ms"), " ms", 1, Target(1.25, of_ratio=True)),
        Row("peak resident memory", med("game", "peak_mib"), med("dialog", "peak_mib"), " MiB",
            1, Target(1.2, of_ratio=True)),
        Row("reference, not the game: the same dialog with five captioned buttons", heading=True),
        Row("launch to dialog drawn (on screen)", med("buttons", "drawn_ms"),
            med("dialog", "drawn_ms"), " ms", 1),
        Row("peak resident memory", med("buttons", "peak_mib"), med("dialog", "peak_mib"),
            " MiB", 1),
    ]


def idle_rows(idle, plan):
    if idle is None:
        return [Row(f"Idle for {plan.idle_seconds:g} s with the clocks running", heading=True),
                Row("the game is not in this build")]
    per_tick_wakeups = [s.wakeups / t for s, t in zip(idle.spans, idle.ticks)]
    per_tick_cpu = [s.cpu_ms / t for s, t in zip(idle.spans, idle.ticks)]
    return [
        Row(f"Idle for {plan.idle_seconds:g} s with the clocks running "
            "(baseline: the empty dialog over the same span)", heading=True),
        Row("clock ticks due in the span", median_or_none(idle.ticks), None, "", 0),
        Row("wake-ups (context switches, all threads)",
            median_or_none([s.wakeups for s in idle.spans]),
            median_or_none([s.wakeups for s in idle.baselines]), "", 0),
        Row("CPU time", median_or_none([s.cpu_ms for s in idle.spans]),
            median_or_none([s.cpu_ms for s in idle.baselines]), " ms", 1),
        Row("wake-ups per clock tick", median_or_none(per_tick_wakeups), None, "", 2, Target(2)),
        Row("CPU time per clock tick", median_or_none(per_tick_cpu), None, " ms", 2, Target(1)),
        Row("peak resident memory after the span", median_or_none(idle.peak_mib), None, " MiB", 1),
    ]


def idle_notes(idle):
    if idle is None or not idle.spans:
        return []
    names = sorted({n for s in idle.spans for n in s.by_thread})
    runs = len(idle.spans)
    parts = []
    for name in names:
        cpu = sum(s.by_thread.get(name, (0, 0))[0] for s in idle.spans) / runs
        wakeups = sum(s.by_thread.get(name, (0, 0))[1] for s in idle.spans) / runs
        parts.append(f"{name} {wakeups:.0f} wake-ups, {cpu:.1f} ms")
    stat = statistics.median(s.stat_cpu_ms for s in idle.spans)
    return [
        "Game threads in the idle span (mean of runs): " + "; ".join(parts) + ".",
        f"Main-window drawings seen by the X server in the span: "
        f"{statistics.median(idle.main_window_draws):.0f} (median); "
        f"CPU time by /proc/PID/stat (10 ms steps): {stat:.0f} ms; "
        f"spans discarded for a message box: {idle.discarded}.",
    ]


# ---------------------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build_dir")
    parser.add_argument("--short", action="store_true",
                        help="one quick run of each measurement: checks that the bench works")
    args = parser.parse_args()
    plan = SHORT if args.short else FULL

    programs = read_programs(args.build_dir)
    facts = clock_facts(programs["clock"])
    clocks = facts["clocks"]
    intervals = list(facts["intervals"].values())
    has_game = "game" in programs
    log_path = os.path.join(args.build_dir, "bench", "programs.log")
    started = datetime.datetime.now().astimezone()

    print(f"Brisvale benchmark, {'short form' if args.short else 'full'}, "
          f"{started:%Y-%m-%d %H:%M %Z}", flush=True)
    print(f"Machine: {describe_machine()}; load {os.getloadavg()[0]:.2f}; Qt {facts['qt']}",
          flush=True)

    with open(log_path, "w", encoding="utf-8") as log:
        watcher = Watcher(programs["watch"])
        try:
            print("Measuring start-up and peak memory...", file=sys.stderr, flush=True)
            subjects = {"dialog": [programs["dialog"]],
                        "buttons": [programs["dialog"], "buttons"]}
            if has_game:
                subjects["game"] = [programs["game"]]
            startup = measure_startup(watcher, subjects, log, plan)

            fast, slow = CLOCK_INTERVALS_MS
            print(f"Measuring the clocks at {fast} ms...", file=sys.stderr, flush=True)
            accuracy = {fast: finish_clock_runs(
                start_clock_runs(programs["clock"], clocks, fast, plan), fast)}
            rules = {clock: measure_rules(programs["clock"], clock, plan.rule_unit_ms)
                     for clock in clocks}

            print(f"Measuring the clocks at {slow} ms and, meanwhile, the idle cost...",
                  file=sys.stderr, flush=True)
            slow_runs = start_clock_runs(programs["clock"], clocks, slow, plan)
            idle = measure_idle(watcher, subjects, intervals, log, plan) if has_game else None
            accuracy[slow] = finish_clock_runs(slow_runs, slow)
        finally:
            watcher.close()

    print("Measuring loads of files that are no saved game...", file=sys.stderr, flush=True)
    with tempfile.TemporaryDirectory(dir=os.path.join(args.build_dir, "bench")) as folder:
        loads = measure_loading(programs["load"], folder, plan)

    runs = (f"medians of {plan.clock_runs} clock runs, {plan.startup_runs} start-ups, "
            f"{plan.idle_runs} idle spans, {plan.load_runs} loads")
    print(f"Figures: {runs}; ratio = Brisvale / baseline.\n")
    print(figures.format_table(clock_rows(accuracy, rules, plan) + startup_rows(startup)
                               + idle_rows(idle, plan) + load_rows(loads)))
    notes = idle_notes(idle) + load_notes(loads)
    if not has_game:
        notes.append("This build has no game program: its figures are not measured.")
    if "game" not in clocks:
        notes.append("This build has no game clock: its clock figures are not measured.")
    if notes:
        print("\n" + "\n".join(notes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
