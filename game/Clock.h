// A repeating millisecond clock, as the rules see it: an interval, an enabled flag and a tick handler.
#pragma once

#include <cstdint>
#include <functional>

namespace brisvale {

// Every implementation keeps these rules, which the game relies on:
// - enabling a stopped clock starts a full interval; disabling stops it;
// - enabling a running clock or disabling a stopped one changes nothing (its countdown goes on);
// - setting a different interval restarts the countdown; setting the current one changes nothing;
// - a clock whose interval is 0 or less never ticks;
// - the tick handler may run nested inside an earlier tick's handler (a modal message keeps the
//   clocks ticking), including a tick of the same clock.
class IClock {
public:
    virtual ~IClock() = default;

    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetInterval(std::int32_t ms) = 0;
    virtual std::int32_t Interval() const = 0;
    virtual void SetOnTick(std::function<void()> onTick) = 0;
};

} // namespace brisvale
