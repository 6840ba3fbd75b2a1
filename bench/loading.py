"""Loading what is no saved game: brisvale_bench_load runs the game's Load command on a file, as the
open dialog would hand it over, and reports the time from the command's start to its result and
how far the peak memory grew. A probe with no result within LOAD_TIMEOUT_S is killed and shown as
hanging."""

from dataclasses import dataclass, field
import os
import subprocess

from figures import Row, Target, median_or_none

MIB = 1 << 20
LOAD_TIMEOUT_S = 10
# The tests' example game: nine lines that load.
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "savegame",
                       "data", "example.gaz")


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
    hung: bool = False


def measure(load_program, folder, runs):
    with open(EXAMPLE, "rb") as f:
        example = f.read()
    line = os.path.join(folder, "line.gaz")
    write_file(line, b"", b"7", 64 * MIB)
    nine = os.path.join(folder, "nine.gaz")
    write_file(nine, example, b"x", len(example) + 200_000_000)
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
            for _ in range(runs):
                try:
                    out = subprocess.run([load_program, path], capture_output=True, text=True,
                                         check=True, timeout=LOAD_TIMEOUT_S).stdout
                except subprocess.TimeoutExpired:
                    load.hung = True
                    break
                for words in (text.split() for text in out.splitlines()):
                    if words[0] == "load":
                        load.ms.append(float(words[1]))
                        load.growth_mib.append(int(words[2]) / 1024)
    finally:
        os.close(writer)
    return results


def rows(loads):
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
