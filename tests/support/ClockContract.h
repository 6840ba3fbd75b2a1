// The rules every clock keeps, as one typed test suite. Each clock implementation instantiates it
// with a driver that makes clocks and lets time pass:
//
//   struct TMyDriver {
//       static constexpr std::int32_t Unit = 100;            // ms; the tests work in fractions of it
//       std::unique_ptr<brisvale::IClock> MakeClock();
//       void Wait(std::int32_t ms);                          // lets ms pass, delivering ticks;
//                                                            // may be called from inside a tick
//       std::int32_t Lateness() const;                       // the most that the test has run
//   };                                                       // late, in ms
//   INSTANTIATE_TYPED_TEST_SUITE_P(My, ClockContract, TMyDriver);
//
// Every check waits to half an interval before or after a tick is due, so a real clock passes with
// Unit / 2 of slack. A machine too busy to wake the test within that slack cannot show whether a
// real clock keeps its schedule: once the test has run later than that, the test is skipped, with
// the lateness as its reason, rather than judged.
#pragma once

#include "game/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace brisvale::test {

template <typename TDriver>
class ClockContract : public ::testing::Test {
protected:
    static constexpr std::int32_t U = TDriver::Unit;

    std::unique_ptr<IClock> CountingClock(std::int32_t interval)
    {
        auto clock = Driver.MakeClock();
        clock->SetInterval(interval);
        clock->SetOnTick([this] { ++Ticks; });
        return clock;
    }
    void Wait(double units) { Driver.Wait(static_cast<std::int32_t>(units * U)); }

    // Checks the count of ticks, if the waits so far kept to their slack; true if it was checked.
    bool ExpectTicks(int expected)
    {
        if (this->IsSkipped()) {
            return false;
        }
        if (Driver.Lateness() > U / 2) {
            SkipAsTooLate();
            return false;
        }
        EXPECT_EQ(Ticks, expected);
        return true;
    }
    void SkipAsTooLate()
    {
        GTEST_SKIP() << "the test ran " << Driver.Lateness()
                     << " ms late: the machine is too busy to judge a clock in real time";
    }

    TDriver Driver;
    int Ticks = 0;
};

TYPED_TEST_SUITE_P(ClockContract);

// A new clock is stopped; enabling it starts a full interval.
TYPED_TEST_P(ClockContract, ANewClockIsStoppedAndEnablingStartsAFullInterval)
{
    auto clock = this->CountingClock(this->U);
    EXPECT_FALSE(clock->Enabled());
    this->Wait(1.5);
    this->ExpectTicks(0);
    clock->SetEnabled(true);
    EXPECT_TRUE(clock->Enabled());
    this->Wait(0.5);
    this->ExpectTicks(0);
    this->Wait(1.0);
    this->ExpectTicks(1);
}

// The clock repeats on its own schedule.
TYPED_TEST_P(ClockContract, ARunningClockRepeatsEveryInterval)
{
    auto clock = this->CountingClock(this->U);
    clock->SetEnabled(true);
    this->Wait(5.5);
    this->ExpectTicks(5);
}

// Enabling a running clock does not restart its countdown.
TYPED_TEST_P(ClockContract, EnablingARunningClockKeepsItsCountdown)
{
    auto clock = this->CountingClock(2 * this->U);
    clock->SetEnabled(true);
    this->Wait(1.5);
    clock->SetEnabled(true);
    this->Wait(1.0); // 2.5 units after the start: due at 2 unless restarted at 1.5
    this->ExpectTicks(1);
}

// Disabling stops the clock; disabling a stopped one changes nothing; enabling it again starts a
// full interval.
TYPED_TEST_P(ClockContract, DisablingStopsAndReEnablingStartsAFullInterval)
{
    auto clock = this->CountingClock(this->U);
    clock->SetEnabled(true);
    this->Wait(1.5);
    clock->SetEnabled(false);
    clock->SetEnabled(false);
    EXPECT_FALSE(clock->Enabled());
    this->Wait(2.0);
    this->ExpectTicks(1);
    clock->SetEnabled(true);
    this->Wait(0.5);
    this->ExpectTicks(1);
    this->Wait(1.0);
    this->ExpectTicks(2);
}

// Setting the interval a clock already has changes nothing.
TYPED_TEST_P(ClockContract, SettingTheSameIntervalKeepsTheCountdown)
{
    auto clock = this->CountingClock(2 * this->U);
    clock->SetEnabled(true);
    this->Wait(1.5);
    clock->SetInterval(2 * this->U);
    EXPECT_EQ(clock->Interval(), 2 * this->U);
    this->Wait(1.0);
    this->ExpectTicks(1);
}

// Setting a different interval restarts the countdown with the new interval.
TYPED_TEST_P(ClockContract, SettingADifferentIntervalRestartsTheCountdown)
{
    auto clock = this->CountingClock(2 * this->U);
    clock->SetEnabled(true);
    this->Wait(1.0);
    clock->SetInterval(3 * this->U / 2);
    EXPECT_EQ(clock->Interval(), 3 * this->U / 2);
    this->Wait(1.0); // 2 units after the start: the old countdown would have ticked
    this->ExpectTicks(0);
    this->Wait(1.0); // 1.5 units after the change
    this->ExpectTicks(1);
}

// A stopped clock takes a new interval without starting.
TYPED_TEST_P(ClockContract, SettingTheIntervalOfAStoppedClockDoesNotStartIt)
{
    auto clock = this->CountingClock(this->U);
    clock->SetInterval(this->U / 2);
    this->Wait(2.0);
    this->ExpectTicks(0);
    EXPECT_FALSE(clock->Enabled());
}

// A tick may run nested inside an earlier tick of the same clock, as it does while a message
// opened by that tick waits for the player; the clock keeps its schedule meanwhile.
TYPED_TEST_P(ClockContract, ATickRunsNestedInsideAnEarlierTickOfTheSameClock)
{
    auto clock = this->Driver.MakeClock();
    clock->SetInterval(this->U);
    int depth = 0;
    int deepest = 0;
    clock->SetOnTick([&] {
        ++this->Ticks;
        ++depth;
        deepest = std::max(deepest, depth);
        if (this->Ticks == 1) {
            this->Wait(2.5); // the first tick's "message" stays open through two more ticks
        }
        --depth;
    });
    clock->SetEnabled(true);
    this->Wait(1.25); // 1 tick; its nested wait runs until 3.5 units
    if (this->ExpectTicks(3)) {
        EXPECT_EQ(deepest, 2);
    }
    this->Wait(1.0); // to 4.5 units: the fourth tick, on schedule
    this->ExpectTicks(4);
}

REGISTER_TYPED_TEST_SUITE_P(ClockContract, ANewClockIsStoppedAndEnablingStartsAFullInterval,
                            ARunningClockRepeatsEveryInterval,
                            EnablingARunningClockKeepsItsCountdown,
                            DisablingStopsAndReEnablingStartsAFullInterval,
                            SettingTheSameIntervalKeepsTheCountdown,
                            SettingADifferentIntervalRestartsTheCountdown,
                            SettingTheIntervalOfAStoppedClockDoesNotStartIt,
                            ATickRunsNestedInsideAnEarlierTickOfTheSameClock);

} // namespace brisvale::test
