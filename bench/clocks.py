"""Clock accuracy: the game's clock and a plain QTimer tick at one interval in brisvale_bench_clock,
each run its own process, started all at once (they spend their time asleep); a tick's error is how
far the time since the tick before is from the interval, the drift how far the last tick is from
the enable time plus all the intervals."""

import subprocess

import figures
from figures import Row, Target

CLOCKS = ("game", "qtimer")
INTERVALS_MS = (50, 3000)


def start_runs(clock_program, interval_ms, ticks, runs):
    command = ["ticks", str(interval_ms), str(ticks)]
    return [(clock, subprocess.Popen([clock_program, clock] + command, stdout=subprocess.PIPE,
                                     text=True))
            for _ in range(runs) for clock in CLOCKS]


def finish_runs(started, interval_ms):
    """The median of each figure over the runs, by clock."""
    results = {}
    for clock, process in started:
        out, _ = process.communicate()
        if process.returncode != 0:
            raise RuntimeError(f"the {clock} clock at {interval_ms} ms did not finish its ticks")
        ticks = [int(line.split()[1]) for line in out.splitlines() if line.startswith("tick ")]
        results.setdefault(clock, []).append(figures.tick_figures(ticks, interval_ms))
    return {clock: figures.median_figures(runs) for clock, runs in results.items()}


def rows(accuracy, ticks):
    """accuracy: interval -> clock -> figures; ticks: interval -> ticks in each run."""
    rows = []
    for interval in INTERVALS_MS:
        game, base = accuracy[interval]["game"], accuracy[interval]["qtimer"]
        rows += [
            Row(f"Clock at {interval} ms (baseline: plain QTimer, coarse)", heading=True),
            Row("median error per tick", game.median_error_ms, base.median_error_ms, " ms", 2,
                Target(1)),
            Row("worst error per tick", game.worst_error_ms, base.worst_error_ms, " ms", 2,
                Target(5)),
            Row(f"drift after {ticks[interval]} ticks", game.drift_ms, base.drift_ms, " ms", 2,
                Target(5)),
        ]
    return rows
