"""Start-up: from just before a program is launched to its first window mapped and then drawn into,
as the X server reports it, and the peak memory once that drawing has settled. The game's first
window is its victory-condition dialog; the baseline is an empty dialog of the size that the game's
came up at, and the same dialog with five captioned buttons is a reference for what text costs."""

from dataclasses import dataclass, field

from figures import Row, median_or_none
import memory
from programs import Program, wait_for_first_window


@dataclass
class Startup:
    mapped_ms: list = field(default_factory=list)
    drawn_ms: list = field(default_factory=list)
    peak_mib: list = field(default_factory=list)


@dataclass(frozen=True)
class Launch:
    size: tuple          # of the first window, (width, height)
    mapped_ms: float     # from the launch
    drawn_ms: float
    peak_mib: float


def launch_once(watcher, command, log):
    program = Program(command, log)
    try:
        mapped, drawn = wait_for_first_window(watcher, program)
        peak = memory.settled_peak_mib(program.pid)
    finally:
        program.stop()
    return Launch(mapped.size, (mapped.ns - program.started_ns) / 1e6,
                  (drawn.ns - program.started_ns) / 1e6, peak)


def subjects(programs, watcher, log):
    """The game and its baselines, the baselines at the size of the game's dialog, which the game
    is launched once to learn (the width its title needs can make it wider than its layout)."""
    game = [programs["game"]]
    width, height = (str(side) for side in launch_once(watcher, game, log).size)
    return {"dialog": [programs["dialog"], width, height],
            "buttons": [programs["dialog"], width, height, "buttons"],
            "game": game}


def measure(watcher, commands, log, runs):
    """Launches the subjects in turn, first once each to warm the caches, then alternating which
    goes first so that neither always follows the other."""
    results = {name: Startup() for name in commands}
    for command in commands.values():
        launch_once(watcher, command, log)
    order = list(commands.items())
    for run in range(runs):
        for name, command in (order if run % 2 == 0 else order[::-1]):
            launch = launch_once(watcher, command, log)
            results[name].mapped_ms.append(launch.mapped_ms)
            results[name].drawn_ms.append(launch.drawn_ms)
            results[name].peak_mib.append(launch.peak_mib)
    return results


def rows(startup):
    def med(subject, name):
        return median_or_none(getattr(startup[subject], name))
    return [
        Row("Start-up to the dialog (baseline: empty Qt dialog of the same size)", heading=True),
        Row("launch to dialog mapped", med("game", "mapped_ms"), med("dialog", "mapped_ms"),
            " ms", 1),
        Row("launch to dialog drawn (on screen)", med("game", "drawn_ms"),
            med("dialog", "drawn_ms"), " ms", 1),
        Row("peak resident memory", med("game", "peak_mib"), med("dialog", "peak_mib"), " MiB",
            1),
        Row("reference, not the game: the same dialog with five captioned buttons", heading=True),
        Row("launch to dialog drawn (on screen)", med("buttons", "drawn_ms"),
            med("dialog", "drawn_ms"), " ms", 1),
        Row("peak resident memory", med("buttons", "peak_mib"), med("dialog", "peak_mib"),
            " MiB", 1),
    ]
