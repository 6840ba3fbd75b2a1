// Clocks in virtual time for tests: "advance 50 s" runs every tick that falls due in those 50 s,
// at once, with the same rules as the program's clocks.
#pragma once

#include "game/Clock.h"
#include "game/Game.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace brisvale::test {

// What a test lets pass when all it needs is one day: the day clock's start interval.
inline constexpr std::int64_t OneDay = StartIntervals::DayMs;

class TVirtualClock;

// Owns virtual time. Clocks that fall due at the same instant fire in the order they were created
// (the game creates the day, hunger and boredom clocks in that order). AdvanceBy may be called from
// inside a tick handler, as a modal message box would let time pass: the nested call runs the ticks
// due within its own span, the same clock's included, and the outer call then goes on.
class TVirtualScheduler {
public:
    TVirtualScheduler() = default;
    TVirtualScheduler(const TVirtualScheduler&) = delete;
    TVirtualScheduler& operator=(const TVirtualScheduler&) = delete;

    std::int64_t Now() const { return now_; }
    void AdvanceBy(std::int64_t ms);

private:
    friend class TVirtualClock;
    TVirtualClock* NextDue(std::int64_t until) const;

    std::int64_t now_ = 0;
    std::vector<TVirtualClock*> clocks_; // in creation order
};

class TVirtualClock final : public IClock {
public:
    explicit TVirtualClock(TVirtualScheduler& scheduler);
    ~TVirtualClock() override;
    TVirtualClock(const TVirtualClock&) = delete;
    TVirtualClock& operator=(const TVirtualClock&) = delete;

    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return enabled_; }
    void SetInterval(std::int32_t ms) override;
    std::int32_t Interval() const override { return interval_; }
    void SetOnTick(std::function<void()> onTick) override { onTick_ = std::move(onTick); }

    // Virtual time of the next tick; meaningful only while Running().
    std::int64_t DueAt() const { return due_; }
    bool Running() const { return enabled_ && interval_ > 0; }

private:
    friend class TVirtualScheduler;

    TVirtualScheduler& scheduler_;
    std::function<void()> onTick_;
    std::int32_t interval_ = 1000;
    bool enabled_ = false;
    std::int64_t due_ = 0;
};

} // namespace brisvale::test
