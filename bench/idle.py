"""Idle cost: the game started beside the empty dialog, a real click on its first victory condition,
then, from a lead after its main window is mapped (its clocks have just started), the CPU time and
the wake-ups of every thread of both over one span, against the ticks that the game's clocks owe
in it. A span in which a message box came up (a day's event, or a death) is no idle span: it is
discarded and another is run."""

from dataclasses import dataclass, field
import os
import statistics
import subprocess
import time

import figures
from figures import Row, Target, median_or_none
import memory
from programs import Program, now_ns, wait_for_first_window

LEAD_SECONDS = 1.5  # after the clocks start, before the span begins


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
class Sample:
    threads: dict
    stat_cpu_ms: float


def sample(pid):
    return Sample(sample_threads(pid), stat_cpu_ms(pid))


@dataclass(frozen=True)
class IdleSpan:
    cpu_ms: float
    stat_cpu_ms: float
    wakeups: int
    by_thread: dict  # thread name -> (cpu ms, wake-ups)


def idle_span(before, after):
    """What a process spent between two samples, in all and by thread name (threads of one name
    added up); a thread born in the span counts from nothing, one that ended in it is lost."""
    by_thread = {}
    for tid, end in after.threads.items():
        start = before.threads.get(tid, ThreadSample(end.name, 0, 0))
        cpu, wakeups = by_thread.get(end.name, (0.0, 0))
        by_thread[end.name] = (cpu + (end.cpu_ns - start.cpu_ns) / 1e6,
                               wakeups + end.switches - start.switches)
    return IdleSpan(sum(c for c, _ in by_thread.values()),
                    after.stat_cpu_ms - before.stat_cpu_ms,
                    sum(w for _, w in by_thread.values()), by_thread)


@dataclass
class Idle:
    spans: list = field(default_factory=list)        # the game's
    baselines: list = field(default_factory=list)    # the empty dialog's, over the same spans
    ticks: list = field(default_factory=list)
    main_window_draws: list = field(default_factory=list)
    peak_mib: list = field(default_factory=list)
    discarded: int = 0


def first_button_middle(dialog_program):
    """How far below the top of the game's dialog the middle of its first button ("Деньги =
    10 000") is, as its layout places it; the buttons are centred across the dialog."""
    out = subprocess.run([dialog_program, "layout"], check=True, capture_output=True,
                         text=True).stdout
    words = next(line.split() for line in out.splitlines() if line.startswith("first-button "))
    return int(words[1]) + int(words[2]) // 2


def measure(watcher, commands, dialog_program, intervals_ms, log, runs, seconds):
    result = Idle()
    button_y = first_button_middle(dialog_program)
    attempts = 0
    while len(result.spans) < runs:
        attempts += 1
        if attempts > 4 * runs:
            raise RuntimeError(f"no idle span without a message box in {attempts - 1} attempts")
        baseline = Program(commands["dialog"], log)
        game = None
        try:
            wait_for_first_window(watcher, baseline)
            game = Program(commands["game"], log)
            dialog, _ = wait_for_first_window(watcher, game)
            clicked_ns = now_ns()
            subprocess.run(["xdotool", "mousemove", "--window", dialog.window,
                            str(dialog.size[0] // 2), str(button_y), "click", "1"], check=True)
            main_window = watcher.wait_for(
                lambda e: e.kind == "map" and e.pid == game.pid and e.window != dialog.window,
                clicked_ns, 10, "the main window after the choice")
            time.sleep(max(0.0, (main_window.ns - now_ns()) / 1e9 + LEAD_SECONDS))
            start_ns = now_ns()
            before = (sample(game.pid), sample(baseline.pid))
            time.sleep(seconds)
            end_ns = now_ns()
            after = (sample(game.pid), sample(baseline.pid))
            peak = memory.peak_rss_mib(game.pid)
            events = watcher.between(start_ns, end_ns)
            interrupted = not game.alive() or any(e.kind == "map" for e in events)
        finally:
            if game:
                game.stop()
            baseline.stop()
        if interrupted:
            result.discarded += 1
            continue
        result.spans.append(idle_span(before[0], after[0]))
        result.baselines.append(idle_span(before[1], after[1]))
        result.ticks.append(figures.ticks_due(intervals_ms, (start_ns - main_window.ns) / 1e6,
                                              (end_ns - main_window.ns) / 1e6))
        result.main_window_draws.append(
            sum(1 for e in events if e.kind == "draw" and e.window == main_window.window))
        result.peak_mib.append(peak)
    return result


def rows(idle, seconds):
    per_tick_wakeups = [s.wakeups / t for s, t in zip(idle.spans, idle.ticks)]
    per_tick_cpu = [s.cpu_ms / t for s, t in zip(idle.spans, idle.ticks)]
    return [
        Row(f"Idle for {seconds:g} s with the clocks running "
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


def notes(idle):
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
