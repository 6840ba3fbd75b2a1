// Runs one clock on Qt's event loop and prints when its ticks come: either a run of ticks at one
// interval, or the first tick after each of the restart rules' moves. It prints raw times in
// nanoseconds after the clock was enabled; bench/measure.py turns them into figures.
//
//   brisvale_bench_clock game|qtimer ticks INTERVAL_MS COUNT   ->  "tick NS" per tick
//   brisvale_bench_clock game|qtimer rules UNIT_MS             ->  "rule NAME NS EXPECTED_NS OTHER_NS"
//   brisvale_bench_clock facts                                 ->  the clocks of this build, the
//                                                                  game's start intervals, Qt's version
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
#include <string>
#include <string_view>
#include <vector>

namespace {

using brisvale::IClock;
using TSteady = std::chrono::steady_clock;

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

std::int64_t Nanoseconds(double units, std::int32_t unitMs)
{
    return static_cast<std::int64_t>(units * unitMs * 1e6);
}

int MeasureTicks(IClock& clock, std::int32_t intervalMs, std::size_t count)
{
    std::vector<std::int64_t> ticks;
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
        start = TSteady::now();
        clock.SetEnabled(true);
    });
    QCoreApplication::exec();
    for (const std::int64_t tick : ticks) {
        std::printf("tick %lld\n", static_cast<long long>(tick));
    }
    return ticks.size() == count ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Each rule: a clock runs at 2 units; one unit after it was enabled, the move is made. The first
// tick then comes at Expected units by the game's clock rules, or at Other if the rule is broken.
struct TRule {
    const char* Name;
    void (*Move)(IClock& clock, std::int32_t unitMs);
    double Expected;
    double Other;
};

const TRule Rules[] = {
    {"new-interval-restarts", [](IClock& c, std::int32_t u) { c.SetInterval(3 * u / 2); }, 2.5,
     2.0},
    {"same-interval-keeps", [](IClock& c, std::int32_t u) { c.SetInterval(2 * u); }, 2.0, 3.0},
    {"enable-while-running-keeps", [](IClock& c, std::int32_t) { c.SetEnabled(true); }, 2.0, 3.0},
    {"re-enable-starts-full-interval",
     [](IClock& c, std::int32_t) {
         c.SetEnabled(false);
         c.SetEnabled(true);
     },
     3.0, 2.0},
};

// Plays the rules one after the other on fresh clocks; a clock that has not ticked within five
// units is reported with -1.
class TRulesRun {
public:
    TRulesRun(std::string_view kind, std::int32_t unitMs) : kind_(kind), unitMs_(unitMs) {}

    int Run()
    {
        QTimer::singleShot(0, [this] { Next(); });
        QCoreApplication::exec();
        return failed_ ? EXIT_FAILURE : EXIT_SUCCESS;
    }

private:
    void Next()
    {
        if (index_ == std::size(Rules)) {
            QCoreApplication::quit();
            return;
        }
        const TRule& rule = Rules[index_];
        const std::size_t run = index_;
        clock_ = MakeClock(kind_);
        clock_->SetInterval(2 * unitMs_);
        clock_->SetOnTick([this, run] { Report(run, NanosecondsSince(start_)); });
        start_ = TSteady::now();
        clock_->SetEnabled(true);
        QTimer::singleShot(unitMs_, Qt::PreciseTimer, [this, run, &rule] {
            if (run == index_) {
                rule.Move(*clock_, unitMs_);
            }
        });
        QTimer::singleShot(5 * unitMs_, Qt::PreciseTimer, [this, run] { Report(run, -1); });
    }

    void Report(std::size_t run, std::int64_t firstTick)
    {
        if (run != index_) {
            return; // that rule has been reported already
        }
        const TRule& rule = Rules[index_];
        std::printf("rule %s %lld %lld %lld\n", rule.Name, static_cast<long long>(firstTick),
                    static_cast<long long>(Nanoseconds(rule.Expected, unitMs_)),
                    static_cast<long long>(Nanoseconds(rule.Other, unitMs_)));
        failed_ = failed_ || firstTick < 0;
        clock_->SetEnabled(false);
        ++index_;
        QTimer::singleShot(0, [this] { Next(); });
    }

    std::string kind_;
    std::int32_t unitMs_;
    std::size_t index_ = 0;
    std::unique_ptr<IClock> clock_;
    TSteady::time_point start_;
    bool failed_ = false;
};

int Usage()
{
    std::fprintf(stderr, "usage: brisvale_bench_clock game|qtimer ticks INTERVAL_MS COUNT\n"
                         "       brisvale_bench_clock game|qtimer rules UNIT_MS\n"
                         "       brisvale_bench_clock facts\n");
    return 2;
}

std::int32_t PositiveArgument(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    return value > 0 && value <= 1'000'000 ? static_cast<std::int32_t>(value) : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::vector<std::string_view> args(argv + 1, argv + argc);

    if (args.size() == 1 && args[0] == "facts") {
        for (const char* kind : {"game", "qtimer"}) {
            if (MakeClock(kind)) {
                std::printf("clock %s\n", kind);
            }
        }
        std::printf("interval day %d\ninterval hunger %d\ninterval boredom %d\nqt %s\n",
                    brisvale::StartIntervals::DayMs, brisvale::StartIntervals::HungerMs,
                    brisvale::StartIntervals::BoredomMs, qVersion());
        return EXIT_SUCCESS;
    }
    if (args.size() < 3) {
        return Usage();
    }
    auto clock = MakeClock(args[0]);
    if (!clock) {
        std::fprintf(stderr, "brisvale_bench_clock: no clock \"%s\" in this build\n", argv[1]);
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
    if (args[1] == "rules" && args.size() == 3) {
        const std::int32_t unit = PositiveArgument(argv[3]);
        if (unit == 0) {
            return Usage();
        }
        clock.reset();
        return TRulesRun(args[0], unit).Run();
    }
    return Usage();
}
