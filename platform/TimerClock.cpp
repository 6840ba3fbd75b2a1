// The QTimer clock: a precise repeating timer whose ticks are delivered as queued calls.
#include "TimerClock.h"

#include <QMetaObject>

namespace brisvale {

TTimerClock::TTimerClock(QObject* parent) : QObject(parent), timer_(this)
{
    // The default coarse timer may be off by 5 % of the interval, 750 ms on a day.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimerClock::PostTick);
}

void TTimerClock::SetEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return; // the countdown goes on
    }
    enabled_ = enabled;
    Restart();
}

void TTimerClock::SetInterval(std::int32_t ms)
{
    if (ms == interval_) {
        return;
    }
    interval_ = ms;
    Restart();
}

void TTimerClock::Restart()
{
    ++countdown_;
    if (enabled_ && interval_ > 0) {
        // QTimer keeps the schedule: each timeout is due one interval after the last.
        timer_.start(interval_);
    } else {
        timer_.stop();
    }
}

void TTimerClock::PostTick()
{
    const std::uint64_t countdown = countdown_;
    QMetaObject::invokeMethod(
        this, [this, countdown] { DeliverTick(countdown); }, Qt::QueuedConnection);
}

void TTimerClock::DeliverTick(std::uint64_t countdown)
{
    if (countdown != countdown_ || !onTick_) {
        return;
    }
    // A copy, so that a handler which replaces the handler does not destroy itself while it runs.
    const std::function<void()> onTick = onTick_;
    onTick();
}

} // namespace brisvale
