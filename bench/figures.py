"""The benchmark's arithmetic, kept apart from the programs it drives: figures from raw times,
medians across runs, ratios against a baseline, the targets, and the table."""

from dataclasses import dataclass
import math
import statistics


@dataclass(frozen=True)
class TickFigures:
    median_error_ms: float
    worst_error_ms: float
    drift_ms: float  # the last tick against its schedule; late is positive


def tick_figures(ticks_ns, interval_ms):
    """A tick's error is how far the time since the tick before (or since the enable, for the
    first) is from the interval; the drift is how far the last tick is from enable + n intervals,
    so a clock that lets each late tick push the next one shows it there."""
    if not ticks_ns:
        raise ValueError("no ticks")
    interval_ns = interval_ms * 1e6
    errors = []
    previous = 0
    for tick in ticks_ns:
        errors.append(abs(tick - previous - interval_ns) / 1e6)
        previous = tick
    drift = (ticks_ns[-1] - len(ticks_ns) * interval_ns) / 1e6
    return TickFigures(statistics.median(errors), max(errors), drift)


def median_figures(runs):
    """The median of each figure over several runs (the drift by its size, keeping its sign)."""
    return TickFigures(
        statistics.median(r.median_error_ms for r in runs),
        statistics.median(r.worst_error_ms for r in runs),
        statistics.median_low(sorted((r.drift_ms for r in runs), key=abs)),
    )


def ticks_due(intervals_ms, start_ms, end_ms):
    """How many ticks clocks enabled at 0 with these intervals owe in the span (start, end]."""
    return sum(math.floor(end_ms / i) - math.floor(start_ms / i) for i in intervals_ms)


def median_or_none(values):
    return statistics.median(values) if values else None


def ratio(value, baseline):
    """By size: a drift early or late is as far off either way."""
    if value is None or baseline is None or baseline == 0:
        return None
    return abs(value) / abs(baseline)


@dataclass(frozen=True)
class Target:
    """What a figure is meant to meet on the kind of machine it is measured on (a shared virtual
    machine, see README.md): at most `limit`, of the value itself or of its ratio to the
    baseline."""
    limit: float
    of_ratio: bool = False

    def met(self, value, baseline):
        measured = ratio(value, baseline) if self.of_ratio else value
        if measured is None:
            return None
        return abs(measured) <= self.limit

    def text(self, unit):
        return f"≤ {self.limit:g}×" if self.of_ratio else f"≤ {self.limit:g}{unit}"


@dataclass(frozen=True)
class Row:
    figure: str
    value: object = None          # a number, a text, or None when not measured
    baseline: object = None
    unit: str = ""
    digits: int = 1
    target: Target = None
    heading: bool = False         # a row that only names the section below it


def _number(x, unit, digits):
    if x is None:
        return "—"
    if isinstance(x, str):
        return x
    return f"{x:.{digits}f}{unit}"


def format_table(rows):
    lines = ["| Figure | Brisvale | Baseline | Ratio | Target | Met |",
             "|---|---:|---:|---:|---|---|"]
    for row in rows:
        if row.heading:
            lines.append(f"| **{row.figure}** | | | | | |")
            continue
        r = ratio(row.value, row.baseline)
        met = row.target.met(row.value, row.baseline) if row.target else None
        target = row.target.text(row.unit) if row.target else ""
        lines.append("| {} | {} | {} | {} | {} | {} |".format(
            row.figure,
            _number(row.value, row.unit, row.digits),
            _number(row.baseline, row.unit, row.digits),
            "—" if r is None else f"{r:.2f}",
            target,
            {True: "yes", False: "**no**", None: "—"}[met]))
    return "\n".join(lines)
