// The virtual clock keeps the clock rules, and fires clocks due together in creation order.
#include "VirtualClock.h"
#include "ClockContract.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace brisvale::test {
namespace {

struct TVirtualDriver {
    static constexpr std::int32_t Unit = 100;
    std::unique_ptr<IClock> MakeClock() { return std::make_unique<TVirtualClock>(Time); }
    void Wait(std::int32_t ms) { Time.AdvanceBy(ms); }
    std::int32_t Lateness() const { return 0; } // virtual time is never late
    TVirtualScheduler Time;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Virtual, ClockContract, TVirtualDriver);

// Clocks due at the same instant fire in the order they were created, whatever their intervals.
TEST(VirtualScheduler, FiresClocksDueTogetherInCreationOrder)
{
    TVirtualScheduler time;
    std::string fired;
    TVirtualClock a(time), b(time), c(time);
    a.SetInterval(300);
    b.SetInterval(100);
    c.SetInterval(150);
    a.SetOnTick([&] { fired += 'a'; });
    b.SetOnTick([&] { fired += 'b'; });
    c.SetOnTick([&] { fired += 'c'; });
    c.SetEnabled(true);
    b.SetEnabled(true);
    a.SetEnabled(true);
    time.AdvanceBy(300);
    EXPECT_EQ(fired, "bcbabc");
    EXPECT_EQ(time.Now(), 300);
}

} // namespace
} // namespace brisvale::test
