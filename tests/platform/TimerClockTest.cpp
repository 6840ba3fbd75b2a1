// The QTimer clock keeps the clock rules in real time, and never ticks when it should not.
#include "platform/TimerClock.h"
#include "ClockContract.h"
#include "RowName.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace brisvale::test {
namespace {

using test::PrintTo;

// Lets real time pass in a nested loop, as a modal box does. A clock's tick is posted when its
// timer fires; when the loop gets the processor late, its own timer may fire in the same pass as a
// clock's earlier one, and the tick that fell due before the end is delivered before returning.
void WaitReal(std::int32_t ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents();
}

// Real time, judged only while the machine keeps up: lateness is how late the loop got to run, seen
// by a probe every few milliseconds and by the wait's own end (not how long a wait took: a tick may
// run a nested wait inside it, as a message box does). It is measured apart from the clocks under
// test, so that a clock that breaks its rules fails rather than being excused as late. A unit of a
// quarter second gives Wine's timers, which come in bursts on a busy machine, room to keep to the
// schedule.
struct TTimerDriver {
    static constexpr std::int32_t Unit = 250;
    std::unique_ptr<IClock> MakeClock() { return std::make_unique<TTimerClock>(); }
    void Wait(std::int32_t ms)
    {
        QElapsedTimer since;
        since.start();
        constexpr std::int32_t probeEvery = 5;
        qint64 lastProbe = 0;
        const auto late = [&](qint64 by) {
            lateness = std::max(lateness, static_cast<std::int32_t>(by));
        };
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = since.elapsed();
            late(now - lastProbe - probeEvery);
            lastProbe = now;
        });
        probe.start(probeEvery);
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, [&] {
            late(since.elapsed() - ms);
            loop.quit();
        });
        loop.exec();
        QCoreApplication::sendPostedEvents();
    }
    std::int32_t Lateness() const { return lateness; }

    std::int32_t lateness = 0;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Timer, ClockContract, TTimerDriver);

// The clock asks Qt for a precise timer: a coarse one may be 750 ms off on a day.
TEST(TimerClock, UsesAPreciseTimer)
{
    TTimerClock clock;
    const auto timers = clock.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.front()->timerType(), Qt::PreciseTimer);
}

struct TStopCase {
    const char* Name;
    void (*stop)(IClock&);
};
const TStopCase Stops[] = {
    {"Stopped", [](IClock& clock) { clock.SetEnabled(false); }},
    {"Restarted", [](IClock& clock) { clock.SetInterval(1000); }},
};
using TimerClockStop = testing::TestWithParam<TStopCase>;

// A tick that is already on its way when its clock stops or restarts is dropped: a death stops the
// clocks, and no tick of theirs may come after it.
TEST_P(TimerClockStop, DropsATickThatArrivesAfterItStoppedOrRestarted)
{
    const auto stop = GetParam().stop;
    TTimerClock first;
    TTimerClock second;
    int firstTicks = 0;
    int secondTicks = 0;
    first.SetInterval(20);
    second.SetInterval(20);
    first.SetOnTick([&] {
        ++firstTicks;
        stop(second);
    });
    second.SetOnTick([&] { ++secondTicks; });
    first.SetEnabled(true);
    second.SetEnabled(true);
    // Both fall due while the loop is busy, so both timers post their tick in one pass, the
    // first clock's first; its tick then stops the second while the second's is still queued.
    QThread::msleep(40);
    WaitReal(60);
    EXPECT_GE(firstTicks, 1);
    EXPECT_EQ(secondTicks, 0);
}

INSTANTIATE_TEST_SUITE_P(, TimerClockStop, testing::ValuesIn(Stops), TRowName());

using TimerClockInterval = testing::TestWithParam<std::int32_t>;

// A clock whose interval is 0 or less never ticks (a QTimer of 0 would fire at every loop pass).
TEST_P(TimerClockInterval, NeverTicksWithAnIntervalOfZeroOrLess)
{
    const std::int32_t interval = GetParam();
    TTimerClock clock;
    int ticks = 0;
    clock.SetOnTick([&] { ++ticks; });
    clock.SetInterval(interval);
    clock.SetEnabled(true);
    WaitReal(30);
    EXPECT_EQ(ticks, 0);
    // Then it ticks as soon as it has an interval: a late timer on a busy machine only delays
    // these ticks, a clock that stays stopped never gets them.
    clock.SetInterval(10);
    for (int waited = 0; ticks < 2 && waited < 5000; waited += 10) {
        WaitReal(10);
    }
    EXPECT_GE(ticks, 2);
}

INSTANTIATE_TEST_SUITE_P(, TimerClockInterval, testing::Values(0, -5), NumberRows("Interval"));

} // namespace
} // namespace brisvale::test
