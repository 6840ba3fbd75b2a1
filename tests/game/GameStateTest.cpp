// The record of a game: the clamp of satiety and joy, saturating numbers and the reset to start.
#include "ExpectedRules.h"
#include "GameHarness.h"
#include "RowName.h"
#include "game/JobLadder.h"

#include <gtest/gtest.h>

#include <limits>

namespace brisvale {
namespace {

using test::OneDay;
using test::TGameHarness;
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();

struct TAssignmentCase {
    std::int64_t assigned;
    std::int32_t stored;
};
const TAssignmentCase Assignments[] = {{95 + 10, 100}, {3 - 5, 0}, {4 - 1, 3}, {150, 100},  {-7, 0},
                                       {0, 0},         {100, 100}, {Min32, 0}, {Max32, 100}};
using GaugeValueAssignment = testing::TestWithParam<TAssignmentCase>;

// Satiety and joy store the final value of an assignment limited to 0..100.
TEST_P(GaugeValueAssignment, ClampsTheFinalValueOfEveryAssignment)
{
    TGaugeValue value = 50;
    value = GetParam().assigned;
    EXPECT_EQ(static_cast<std::int32_t>(value), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(, GaugeValueAssignment, testing::ValuesIn(Assignments),
                         test::NumberRows("Assigned", &TAssignmentCase::assigned));

// Money, knowledge and the day stop at the 32-bit bounds instead of wrapping.
TEST(AddSaturated, StopsAtThe32BitBounds)
{
    EXPECT_EQ(AddSaturated(1000, 50), 1050);
    EXPECT_EQ(AddSaturated(1000, -1500), -500);
    EXPECT_EQ(AddSaturated(Max32, 500), Max32);
    EXPECT_EQ(AddSaturated(Max32 - 10, 100), Max32);
    EXPECT_EQ(AddSaturated(Min32, -1), Min32);
    EXPECT_EQ(AddSaturated(Min32 + 5, -std::int64_t{Max32}), Min32);
}

TEST(DecimalText, IsPlainDecimal)
{
    EXPECT_EQ(DecimalText(1000), "1000");
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(-42), "-42");
    EXPECT_EQ(DecimalText(Min32), "-2147483648");
}

// A new game starts from the values the player knows: day 1, satiety 10, joy 100, money 1000,
// knowledge 3, the yard-keeper's job, no PC, all offers open, no condition.
TEST(ResetToStart, ShowsTheStartValuesInEveryDisplay)
{
    TGameHarness h;
    h.Game.ResetToStart();
    const TGameState& s = h.Game.State();
    EXPECT_EQ(s.Day, 1);
    EXPECT_EQ(s.Satiety, 10);
    EXPECT_EQ(s.Joy, 100);
    EXPECT_EQ(s.Money, 1000);
    EXPECT_EQ(s.Knowledge, 3);
    EXPECT_EQ(s.JobLevel, 1);
    EXPECT_EQ(s.JobTitle, "Дворник(50$ в день)");
    EXPECT_EQ(s.VictoryCondition, "");
    EXPECT_FALSE(s.HasPC);

    EXPECT_EQ(h.Display.Day, 1);
    EXPECT_EQ(h.Display.Satiety, 10);
    EXPECT_EQ(h.Display.Joy, 100);
    EXPECT_EQ(h.Display.Money, 1000);
    EXPECT_EQ(h.Display.Knowledge, 3);
    EXPECT_EQ(h.Display.JobTitle, "Дворник(50$ в день)");
    EXPECT_EQ(h.Display.VictoryCondition, "");
    EXPECT_TRUE(h.Display.PCOfferOpen);
    EXPECT_EQ(h.Display.JobOfferOpen, (std::array<bool, 4>{true, true, true, true}));
}

// The reset reopens the PC and every job offer but leaves the condition for the dialog to replace,
// and touches neither the clocks nor the pause mark.
TEST(ResetToStart, ReopensEveryOfferAndKeepsTheConditionAndTheClocks)
{
    TGameHarness h;
    h.StartWith("Работа = Директор");
    h.Game.Restore([] {
        TGameState s;
        s.Money = 5000;
        s.Knowledge = 35;
        s.VictoryCondition = "Работа = Директор";
        return s;
    }());
    h.Game.BuyPC();
    h.Game.TakeJob(3);
    h.Time.AdvanceBy(OneDay); // rung 3 sets 3000 / 2000
    h.Game.TogglePause();
    ASSERT_TRUE(h.Game.State().HasPC);
    ASSERT_FALSE(h.Game.State().OfferOpen(3));

    h.Game.StopClocks();
    h.Game.ResetToStart();

    EXPECT_FALSE(h.Game.State().HasPC);
    EXPECT_TRUE(h.Display.PCOfferOpen);
    EXPECT_EQ(h.Game.State().JobOfferOpen, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(h.Display.JobOfferOpen, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_EQ(h.Display.JobTitle, "Дворник(50$ в день)");
    EXPECT_EQ(h.Game.State().JobLevel, 1);
    EXPECT_EQ(h.Game.State().VictoryCondition, "Работа = Директор");
    EXPECT_EQ(h.HungerClock.Interval(), 3000);
    EXPECT_EQ(h.BoredomClock.Interval(), 2000);
    EXPECT_TRUE(h.Game.Paused());
}

// The ladder is the one source of titles, wages and thresholds; rung 1 has no offer.
TEST(JobLadder, HasFiveRungsInOrderAndOnlyTheOffersHaveHints)
{
    ASSERT_EQ(JobLadder.size(), 5u);
    for (std::size_t i = 0; i < JobLadder.size(); ++i) {
        EXPECT_EQ(JobLadder[i].Level, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(FindRung(JobLadder[i].Level), &JobLadder[i]);
        EXPECT_EQ(JobLadder[i].Hint.empty(), i == 0);
    }
    EXPECT_EQ(FindRung(0), nullptr);
    EXPECT_EQ(FindRung(6), nullptr);
    EXPECT_EQ(FindRung(-1), nullptr);
}

} // namespace
} // namespace brisvale

namespace brisvale::test::Expected {
// A failing rung printed by its level, not as its bytes.
void PrintTo(const TRung& rung, std::ostream* out)
{
    *out << "rung " << rung.Level;
}
} // namespace brisvale::test::Expected

namespace brisvale {
namespace {

using JobLadderRung = testing::TestWithParam<test::Expected::TRung>;

// Each rung has the title, wage, requirement, hint and clock speeds the player is offered.
TEST_P(JobLadderRung, IsTheRungThePlayerIsOffered)
{
    const test::Expected::TRung& expected = GetParam();
    const TJobRung* rung = FindRung(expected.Level);
    ASSERT_NE(rung, nullptr);
    EXPECT_EQ(rung->Title, expected.Title);
    EXPECT_EQ(rung->Wage, expected.Wage);
    EXPECT_EQ(rung->KnowledgeNeeded, expected.KnowledgeNeeded);
    EXPECT_EQ(rung->Hint, expected.Hint);
    EXPECT_EQ(rung->HungerIntervalMs, expected.HungerMs);
    EXPECT_EQ(rung->BoredomIntervalMs, expected.BoredomMs);
}

INSTANTIATE_TEST_SUITE_P(, JobLadderRung, testing::ValuesIn(test::Expected::Ladder),
                         [](const testing::TestParamInfo<test::Expected::TRung>& row) {
                             return test::NumberName("Rung", row.param.Level);
                         });

} // namespace
} // namespace brisvale
