"""The benchmark's arithmetic: the figures it prints must say what the clocks and programs did."""

import unittest

import figures
from figures import Row, Target, TickFigures
import idle

MS = 1_000_000  # nanoseconds


class TickFiguresTest(unittest.TestCase):
    # A tick's error is its distance from the tick before against the interval, so a late tick in
    # a kept schedule shows twice (late, then the next one early); only a clock that lets a late
    # tick push the next ones drifts.
    def test_a_late_tick_shows_as_error_and_only_a_pushed_schedule_as_drift(self):
        cases = {
            # name: (tick times in ms after the enable, median, worst, drift)
            "on schedule": ([100, 200, 300, 400, 500], 0, 0, 0),
            "one late tick, schedule kept": ([100, 203, 300, 400, 500], 0, 3, 0),
            "one late tick pushes the rest": ([100, 203, 303, 403, 503], 0, 3, 3),
            "every tick a little late": ([101, 202, 303, 404, 505], 1, 1, 5),
            "early": ([98, 198, 298, 398, 498], 0, 2, -2),
        }
        for name, (ticks, median, worst, drift) in cases.items():
            with self.subTest(name):
                got = figures.tick_figures([t * MS for t in ticks], 100)
                self.assertAlmostEqual(got.median_error_ms, median)
                self.assertAlmostEqual(got.worst_error_ms, worst)
                self.assertAlmostEqual(got.drift_ms, drift)

    def test_no_ticks_is_an_error_not_a_figure(self):
        with self.assertRaises(ValueError):
            figures.tick_figures([], 50)

    # Across runs each figure is the median; the drift is taken by its size and keeps its sign.
    def test_median_of_runs_keeps_the_sign_of_the_drift(self):
        runs = [TickFigures(1, 4, -9), TickFigures(3, 2, 1), TickFigures(2, 9, -4)]
        self.assertEqual(figures.median_figures(runs), TickFigures(2, 4, -4))


class TicksDueTest(unittest.TestCase):
    # The game's clocks at their start intervals owe 18 ticks in the idle span the benchmark uses;
    # a tick at the span's end counts, one at its start belongs to the span before.
    def test_ticks_due_in_a_span(self):
        start = (15000, 5000, 3000)
        cases = {
            "the idle span": (1500, 31500, 18),
            "the short span": (1500, 6500, 3),
            "a tick on each end": (3000, 6000, 2),  # boredom's at 6000, hunger's at 5000
            "nothing due": (3100, 4900, 0),
        }
        for name, (begin, end, due) in cases.items():
            with self.subTest(name):
                self.assertEqual(figures.ticks_due(start, begin, end), due)


class TargetsAndTableTest(unittest.TestCase):
    # A target bounds a value, or its ratio to the baseline, by size; with no value, or no baseline
    # to divide by, it is not judged.
    def test_targets_on_values_ratios_and_drift_either_way(self):
        self.assertTrue(Target(5).met(-4.9, None))
        self.assertFalse(Target(5).met(-5.1, None))
        self.assertTrue(Target(1.25, of_ratio=True).met(25, 20))
        self.assertFalse(Target(1.25, of_ratio=True).met(26, 20))
        self.assertIsNone(Target(1.25, of_ratio=True).met(26, 0))
        self.assertIsNone(Target(1).met(None, 3))
        self.assertEqual(figures.ratio(-4, 8), 0.5)

    # A missed target stands out, and what was not measured shows as a dash, never as a number.
    def test_table_marks_missed_targets_and_unmeasured_figures(self):
        table = figures.format_table([
            Row("Start-up", heading=True),
            Row("drawn", 30.0, 20.0, " ms", 1, Target(1.25, of_ratio=True)),
            Row("memory", None, 24.0, " MiB", 1, Target(1.2, of_ratio=True)),
            Row("load", "none in 10 s", None, "", 0),
            Row("mapped", 32.0, 16.0, " ms", 1),
        ]).splitlines()
        self.assertEqual(table[3], "| drawn | 30.0 ms | 20.0 ms | 1.50 | ≤ 1.25× | **no** |")
        self.assertEqual(table[4], "| memory | — | 24.0 MiB | — | ≤ 1.2× | — |")
        self.assertEqual(table[5], "| load | none in 10 s | — | — |  | — |")
        self.assertEqual(table[6], "| mapped | 32.0 ms | 16.0 ms | 2.00 |  | — |")


class IdleSpanTest(unittest.TestCase):
    # A span's cost is what each thread spent between the samples, added up by thread name; a
    # thread born in the span counts from nothing.
    def test_threads_are_added_by_name_and_a_new_one_counts_from_nothing(self):
        before = idle.Sample({"1": idle.ThreadSample("brisvale", 5 * MS, 10),
                              "2": idle.ThreadSample("worker", 1 * MS, 3)}, 10.0)
        after = idle.Sample({"1": idle.ThreadSample("brisvale", 7 * MS, 14),
                             "2": idle.ThreadSample("worker", 2 * MS, 4),
                             "3": idle.ThreadSample("worker", 3 * MS, 2)}, 20.0)
        span = idle.idle_span(before, after)
        self.assertEqual(span.by_thread, {"brisvale": (2.0, 4), "worker": (4.0, 3)})
        self.assertEqual((span.cpu_ms, span.wakeups, span.stat_cpu_ms), (6.0, 7, 10.0))


if __name__ == "__main__":
    unittest.main()
