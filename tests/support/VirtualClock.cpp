// Virtual-time clocks: each tick fires at its scheduled instant and the next is due one interval
// after it, so a clock keeps its schedule however the ticks nest.
#include "VirtualClock.h"

#include <algorithm>

namespace brisvale::test {

void TVirtualScheduler::AdvanceBy(std::int64_t ms)
{
    const std::int64_t until = now_ + ms;
    while (TVirtualClock* clock = NextDue(until)) {
        now_ = std::max(now_, clock->due_);
        clock->due_ += clock->interval_;
        if (clock->onTick_) {
            clock->onTick_();
        }
    }
    now_ = std::max(now_, until);
}

TVirtualClock* TVirtualScheduler::NextDue(std::int64_t until) const
{
    TVirtualClock* next = nullptr;
    for (TVirtualClock* clock : clocks_) {
        if (clock->Running() && clock->due_ <= until &&
            (next == nullptr || clock->due_ < next->due_)) {
            next = clock; // strictly earlier only: ties keep creation order
        }
    }
    return next;
}

TVirtualClock::TVirtualClock(TVirtualScheduler& scheduler) : scheduler_(scheduler)
{
    scheduler_.clocks_.push_back(this);
}

TVirtualClock::~TVirtualClock()
{
    std::erase(scheduler_.clocks_, this);
}

void TVirtualClock::SetEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return; // the countdown goes on
    }
    enabled_ = enabled;
    due_ = scheduler_.now_ + interval_;
}

void TVirtualClock::SetInterval(std::int32_t ms)
{
    if (ms == interval_) {
        return;
    }
    interval_ = ms;
    due_ = scheduler_.now_ + interval_;
}

} // namespace brisvale::test
