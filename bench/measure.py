#!/usr/bin/env python3
"""Measures Brisvale against its baselines and prints the table: clock accuracy, start-up time and
peak memory, the cost of a game left alone with its clocks running, and what loading a file that
is no saved game costs. Each measurement is a module of its own (clocks, startup, memory, idle,
loading); this runs them in an order that lets the slow clocks tick while the idle cost is taken.
bench/run builds the programs and starts this under xvfb-run; it needs DISPLAY for all but the
clock figures. Every figure is measured in this run."""

import argparse
from dataclasses import dataclass
import datetime
import os
import sys
import tempfile

import clocks
import figures
import idle
import loading
import programs as build
import startup


@dataclass(frozen=True)
class Plan:
    clock_runs: int
    ticks: dict                # interval in ms -> ticks in each run
    startup_runs: int
    idle_runs: int
    idle_seconds: float
    load_runs: int


FULL = Plan(clock_runs=5, ticks={50: 100, 3000: 100}, startup_runs=9, idle_runs=3,
            idle_seconds=30, load_runs=5)
SHORT = Plan(clock_runs=1, ticks={50: 20, 3000: 3}, startup_runs=2, idle_runs=1, idle_seconds=5,
             load_runs=1)


def progress(text):
    print(text, file=sys.stderr, flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build_dir")
    parser.add_argument("--short", action="store_true",
                        help="one quick run of each measurement: checks that the bench works")
    args = parser.parse_args()
    plan = SHORT if args.short else FULL

    programs = build.read_programs(args.build_dir)
    facts = build.build_facts(programs["clock"])
    intervals = list(facts["intervals"].values())
    log_path = os.path.join(args.build_dir, "bench", "programs.log")
    started = datetime.datetime.now().astimezone()

    print(f"Brisvale benchmark, {'short form' if args.short else 'full'}, "
          f"{started:%Y-%m-%d %H:%M %Z}", flush=True)
    print(f"Machine: {build.describe_machine()}; load {os.getloadavg()[0]:.2f}; Qt {facts['qt']}",
          flush=True)

    with open(log_path, "w", encoding="utf-8") as log:
        watcher = build.Watcher(programs["watch"])
        try:
            progress("Measuring start-up and peak memory...")
            subjects = startup.subjects(programs, watcher, log)
            launches = startup.measure(watcher, subjects, log, plan.startup_runs)

            fast, slow = clocks.INTERVALS_MS
            progress(f"Measuring the clocks at {fast} ms...")
            accuracy = {fast: clocks.finish_runs(
                clocks.start_runs(programs["clock"], fast, plan.ticks[fast], plan.clock_runs),
                fast)}

            progress(f"Measuring the clocks at {slow} ms and, meanwhile, the idle cost...")
            slow_runs = clocks.start_runs(programs["clock"], slow, plan.ticks[slow],
                                          plan.clock_runs)
            spans = idle.measure(watcher, subjects, programs["dialog"], intervals, log,
                                 plan.idle_runs, plan.idle_seconds)
            accuracy[slow] = clocks.finish_runs(slow_runs, slow)
        finally:
            watcher.close()

    progress("Measuring loads of files that are no saved game...")
    with tempfile.TemporaryDirectory(dir=os.path.join(args.build_dir, "bench")) as folder:
        loads = loading.measure(programs["load"], folder, plan.load_runs)

    runs = (f"medians of {plan.clock_runs} clock runs, {plan.startup_runs} start-ups, "
            f"{plan.idle_runs} idle spans, {plan.load_runs} loads")
    print(f"Figures: {runs}; ratio = Brisvale / baseline.\n")
    print(figures.format_table(clocks.rows(accuracy, plan.ticks) + startup.rows(launches)
                               + idle.rows(spans, plan.idle_seconds) + loading.rows(loads)))
    print("\n" + "\n".join(idle.notes(spans)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
