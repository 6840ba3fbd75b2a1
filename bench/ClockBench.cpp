// Runs one clock on Qt's event loop for a run of ticks at one interval and prints when they come,
// in nanoseconds after the clock was enabled; bench/clocks.py turns them into figures.
//
//   brisvale_bench_clock game|qtimer ticks INTERVAL_MS COUNT   ->  "tick NS" per tick
//   brisvale_bench_clock facts                                 ->  the game's start intervals,
//                                                                  Qt's version
#include "PlainQTimerClock.h"

#include "game/Clock.h"
#include "game/Game.h"
#include "platform/TimerClock.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using brisvale::IClock;
using TSteady = std::chrono::steady_clock;

// An unknown kind gives null rather than an exception, which main turns into its own message and
// exit code 3.
std::unique_ptr<IClock> MakeClock(std::string_view kind)
{
    if (kind == "game") {
        return std::make_unique<brisvale::TTimerClock>();
    }
    if (kind == "qtimer") {
        return std::make_unique<brisvale::bench::TPlainQTimerClock>();
    }
    return nullptr;
}

std::int64_t NanosecondsSince(TSteady::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(TSteady::now() - start).count();
}

// Blocks in the event loop until count ticks have come. The tick handler refers to this function's
// locals, so the clock must not tick once it has returned; the last tick therefore disables the
// clock before it quits the loop.
int MeasureTicks(IClock& clock, std::int32_t intervalMs, std::size_t count)
{
    std::vector<std::int64_t> ticks;
    // Room for every tick up front, so that no reallocation delays a handler while times are being
    // taken.
    ticks.reserve(count);
    TSteady::time_point start;
    clock.SetInterval(intervalMs);
    clock.SetOnTick([&] {
        ticks.push_back(NanosecondsSince(start));
        if (ticks.size() == count) {
            clock.SetEnabled(false);
            QCoreApplication::quit();
        }
    });
    // Enabled from inside the running loop, as the game enables its clocks.
    QTimer::singleShot(0, [&] {
        // Read before enabling, so the first figure spans the whole first interval: at 100 ms it
        // is about 100000000.
        start = TSteady::now();
        clock.SetEnabled(true);
    });
    QCoreApplication::exec();
    // Printed only after the loop has ended, so that output cannot hold up a tick.
    for (const std::int64_t tick : ticks) {
        std::printf("tick %lld\n", static_cast<long long>(tick));
    }
    // A loop that ended before the last tick counts as a failure, though the ticks it got are
    // printed.
    return ticks.size() == count ? EXIT_SUCCESS : EXIT_FAILURE;
}

int Usage()
{
    std::fprintf(stderr, "usage: brisvale_bench_clock game|qtimer ticks INTERVAL_MS COUNT\n"
                         "       brisvale_bench_clock facts\n");
    return 2;
}

// Returns 0 for a refused argument: "abc", "-5" and "2000000" all give 0. Text after the digits is
// ignored, so "12x" gives 12.
std::int32_t PositiveArgument(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    return value > 0 && value <= 1'000'000 ? static_cast<std::int32_t>(value) : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Built before the arguments are copied, since Qt may take its own options out of argv and
    // lower argc.
    QCoreApplication app(argc, argv);
    // Without the program's name, so args[0] is argv[1].
    const std::vector<std::string_view> args(argv + 1, argv + argc);

    if (args.size() == 1 && args[0] == "facts") {
        std::printf("interval day %d\ninterval hunger %d\ninterval boredom %d\nqt %s\n",
                    brisvale::StartIntervals::DayMs, brisvale::StartIntervals::HungerMs,
                    brisvale::StartIntervals::BoredomMs, qVersion());
        return EXIT_SUCCESS;
    }
    if (args.size() < 3) {
        return Usage();
    }
    // The clock's name is checked before the rest: "foo ticks 10" exits with 3, "game ticks 10"
    // with 2.
    auto clock = MakeClock(args[0]);
    if (!clock) {
        std::fprintf(stderr, "brisvale_bench_clock: no clock \"%s\" (game or qtimer)\n", argv[1]);
        return 3;
    }
    if (args[1] == "ticks" && args.size() == 4) {
        const std::int32_t interval = PositiveArgument(argv[3]);
        const std::int32_t count = PositiveArgument(argv[4]);
        if (interval == 0 || count == 0) {
            return Usage();
        }
        return MeasureTicks(*clock, interval, static_cast<std::size_t>(count));
    }
    return Usage();
}
