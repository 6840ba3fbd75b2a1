// Random play from random start states, those of odd saved files included: after every step the
// game's invariants hold.
#include "GameHarness.h"
#include "game/JobLadder.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace brisvale {
namespace {

using test::TGameHarness;

// Draws each field on its own, so a start may combine values that play would not reach together.
// The job title and the offer flags keep their defaults whatever JobLevel says. The order of the
// draws matters: one more draw here shifts every later choice of the run.
TGameState RandomStart(std::mt19937& rng)
{
    constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
    const auto pick = [&](std::initializer_list<std::int32_t> values) {
        // Both bounds of the distribution are inclusive, hence size - 1. A value listed twice is
        // drawn twice as often.
        return *(values.begin() +
                 std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng));
    };
    TGameState s;
    s.Day = pick({1, 0, 12, Max32, Max32 - 1, -5});
    s.Satiety = pick({10, 0, 1, 5, 6, 100, 150, -7});
    s.Joy = pick({100, 0, 1, 30, 31, 100, -7, 500});
    // Near the top, Max32 - 60 takes rung 1's wage of 50 and reaches Max32 - 10; a lottery win of
    // 100 must then stop at Max32.
    s.Money = pick({1000, 0, 1, -50, 9999, 10000, Max32, Max32 - 60, Min32, Min32 + 1});
    s.Knowledge = pick({3, 19, 20, 69, 70, 99, 100, 101, Max32, -3});
    // 0, 9 and -1 lie off the ladder, where FindRung gives nullptr.
    s.JobLevel = pick({1, 2, 3, 4, 5, 0, 9, -1});
    s.HasPC = rng() % 2 == 0;
    s.VictoryCondition = pick({0, 1, 2, 3}) == 3 ? "" : "Деньги = 10 000";
    return s;
}

// A failed ASSERT leaves only this function, so the caller has to wrap the call to stop the test.
void ExpectInvariants(const TGameHarness& h, int closedBefore)
{
    const TGameState& s = h.Game.State();
    ASSERT_GE(s.Satiety, 0);
    ASSERT_LE(s.Satiety, 100);
    ASSERT_GE(s.Joy, 0);
    ASSERT_LE(s.Joy, 100);
    ASSERT_LE(h.Ending.Closed, 1);
    // An ended game is held only to the ranges, the single close and stopped clocks; its displays
    // are not compared.
    if (h.Game.Ended()) {
        ASSERT_TRUE(h.ClocksStopped());
        return;
    }
    ASSERT_EQ(h.Ending.Closed, closedBefore);
    // Every display shows the state, and every offer's button its flag.
    ASSERT_EQ(h.Display.Day, s.Day);
    ASSERT_EQ(h.Display.Satiety, s.Satiety);
    ASSERT_EQ(h.Display.Joy, s.Joy);
    ASSERT_EQ(h.Display.Money, s.Money);
    ASSERT_EQ(h.Display.Knowledge, s.Knowledge);
    ASSERT_EQ(h.Display.JobTitle, s.JobTitle);
    ASSERT_EQ(h.Display.PCOfferOpen, !s.HasPC);
    ASSERT_EQ(h.Display.JobOfferOpen, s.JobOfferOpen);
    ASSERT_EQ(h.Display.PauseMark, h.Game.Paused());
    ASSERT_EQ(h.DayClock.Enabled(), !h.Game.Paused());
}

// Satiety and joy stay in 0..100, nothing overflows (the sanitizer build traps it), the displays
// and offers agree with the state, and once the game has ended nothing more happens.
TEST(RandomPlay, KeepsTheInvariantsAfterEveryStep)
{
    std::mt19937 rng(20261221);
    for (int game = 0; game < 400; ++game) {
        TGameHarness h;
        h.Game.ResetToStart();
        h.Game.Restore(RandomStart(rng));
        h.Game.StartClocks();
        h.Random.Script.clear();
        for (int i = 0; i < 64; ++i) {
            // Numbers 0 to 14 cover the day's draw. A theft takes its amount from the same script,
            // so the entry after a 6 can be the sum stolen.
            h.Random.Script.push_back(static_cast<std::int32_t>(rng() % 15));
        }
        // Messages sometimes stay open while time passes, as they do for a slow player.
        h.Messages.WhileOpen = [&](const std::string&) {
            // Time advanced here runs clock ticks inside the action that showed the message, so
            // ticks and further messages can nest.
            if (rng() % 4 == 0) {
                h.Time.AdvanceBy(std::uniform_int_distribution<int>(0, 20000)(rng));
            }
        };
        for (int step = 0; step < 120; ++step) {
            const int closedBefore = h.Ending.Closed;
            const bool endedBefore = h.Game.Ended();
            const std::size_t logBefore = h.Log.size();
            // Values 11 to 13 fall to the default, so time passes in 3 of 14 steps.
            switch (rng() % 14) {
            case 0:
                h.Game.BuyFood();
                break;
            case 1:
                h.Game.BuyBooks();
                break;
            case 2:
                h.Game.BuyPC();
                break;
            case 3:
                h.Game.GoToCinema();
                break;
            case 4:
                h.Game.GoToDisco();
                break;
            case 5:
                h.Game.GoToResort();
                break;
            case 6:
                h.Game.TakeJob(static_cast<std::int32_t>(FirstOfferRung + rng() % 4));
                break;
            case 7:
                h.Game.TogglePause();
                break;
            case 8:
                // ResetToStart leaves the clocks alone, so they are stopped around it. On an ended
                // game StartClocks must not set them going again.
                h.Game.StopClocks();
                h.Game.ResetToStart();
                h.Game.StartClocks();
                break;
            case 9:
                h.Game.Restore(RandomStart(rng));
                break;
            case 10:
                if (rng() % 20 == 0)
                    h.Game.EndGame();
                break;
            default:
                h.Time.AdvanceBy(std::uniform_int_distribution<int>(1, 30000)(rng));
                break;
            }
            ASSERT_NO_FATAL_FAILURE(ExpectInvariants(h, closedBefore))
                << "game " << game << " step " << step;
            // The step that ends the game may still log; from the next one on, a single new entry
            // fails.
            if (endedBefore) {
                ASSERT_EQ(h.Log.size(), logBefore) << "something ran after the end";
            }
        }
    }
}

} // namespace
} // namespace brisvale
