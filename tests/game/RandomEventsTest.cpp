// The day's random event: the table at its boundaries, the order of draws and reseeds, and the
// program's generator.
#include "ExpectedRules.h"
#include "GameHarness.h"
#include "GameStates.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace brisvale {
namespace {

using test::PrintTo;
using test::TGameHarness;
using test::TLog;
using test::TRowName;

// Joy, satiety and money around a day's event; what a case does not name is 50, 50 and 1000.
struct TValues {
    std::int32_t joy = 50;
    std::int32_t satiety = 50;
    std::int32_t money = 1000;
};

struct TEventCase {
    const char* Name;
    std::int32_t number;
    TValues before;          // at the tick, after the wage is paid
    std::int32_t stolen = 0; // the scripted theft draw
    TValues after;
    const char* message;     // empty: no event
    const char* shownBefore; // the display that comes up before the message
};

// clang-format off
const TEventCase Events[] = {
    {.Name = "HamsterAtJoy31",  .number = 3, .before = {.joy = 31}, .after = {.joy = 1},  .message = "Умер ваш домашний хомяк :-( Радость -30",                  .shownBefore = "Joy=1"},
    {.Name = "FootballAtJoy30", .number = 3, .before = {.joy = 30}, .after = {.joy = 25}, .message = "Ваша любимая футбольная команда проиграла :-( Радость -5", .shownBefore = "Joy=25"},
    {.Name = "FootballAtJoy3",  .number = 3, .before = {.joy = 3},  .after = {.joy = 0},  .message = "Ваша любимая футбольная команда проиграла :-( Радость -5", .shownBefore = "Joy=0"},
    {.Name = "Theft", .number = 6, .before = {}, .stolen = 250, .after = {.money = 750}, .message = "У вас украли кошелёк :-( 250", .shownBefore = "Money=750"},
    {.Name = "TheftOf1",         .number = 6,  .before = {.money = 1},   .after = {.money = 1},    .message = "У вас украли кошелёк :-( 0",                            .shownBefore = "Money=1"},
    {.Name = "TheftOf0",         .number = 6,  .before = {.money = 0},   .after = {.money = 0},    .message = "У вас украли кошелёк :-( 0",                            .shownBefore = "Money=0"},
    {.Name = "Lottery",          .number = 8,  .before = {},             .after = {.money = 1100}, .message = "Вы выиграли в лотерею :-) +100$",                       .shownBefore = "Money=1100"},
    {.Name = "FamineAtSatiety6", .number = 10, .before = {.satiety = 6}, .after = {.satiety = 1},  .message = "В городе голод... :-( Голод -5",                        .shownBefore = "Satiety=1"},
    {.Name = "FridgeAtSatiety5", .number = 10, .before = {.satiety = 5}, .after = {.satiety = 4},  .message = "Все продукты в холодильнике испортитлись :-( Голод -1", .shownBefore = "Satiety=4"},
    {.Name = "FridgeAtSatiety1", .number = 10, .before = {.satiety = 1}, .after = {.satiety = 0},  .message = "Все продукты в холодильнике испортитлись :-( Голод -1", .shownBefore = "Satiety=0"},
};
// clang-format on

// Runs one day tick at level 0 (no wage, so `money` is what the event sees) with the scripted number.
void RunDay(TGameHarness& h, const TEventCase& c)
{
    h.Game.Restore(test::Saved([&](TGameState& s) {
        s.Joy = c.before.joy;
        s.Satiety = c.before.satiety;
        s.Money = c.before.money;
        s.JobLevel = 0;
    }));
    h.StartWith("");
    h.Random.Script = {c.number, c.stolen};
    h.Game.DayTick();
}

using RandomEvent = testing::TestWithParam<TEventCase>;

// Each event at the boundaries of its table, with its message shown after its display.
TEST_P(RandomEvent, StrikesByTheTableAtItsBoundaries)
{
    const TEventCase& c = GetParam();
    TGameHarness h;
    RunDay(h, c);
    EXPECT_EQ(h.Game.State().Joy, c.after.joy);
    EXPECT_EQ(h.Game.State().Satiety, c.after.satiety);
    EXPECT_EQ(h.Game.State().Money, c.after.money);
    EXPECT_EQ(h.Messages.Shown, (std::vector<std::string>{c.message}));
    EXPECT_EQ(h.Log.at(h.Log.size() - 2), c.shownBefore);
    EXPECT_EQ(h.Log.back(), "Message: " + std::string(c.message));
    // No event kills by itself: the zero waits for the next tick of its own clock.
    EXPECT_EQ(h.Ending.Closed, 0);
}

INSTANTIATE_TEST_SUITE_P(, RandomEvent, testing::ValuesIn(Events), TRowName());

using RandomEventNone = testing::TestWithParam<std::int32_t>;

// Every other number brings nothing.
TEST_P(RandomEventNone, EveryOtherNumberDoesNothing)
{
    const std::int32_t number = GetParam();
    TGameHarness h;
    RunDay(h, {"None", number, 50, 50, 1000, 0, 0, 0, 0, "", ""});
    EXPECT_TRUE(h.Messages.Shown.empty());
    EXPECT_EQ(h.Game.State().Joy, 50);
    EXPECT_EQ(h.Game.State().Satiety, 50);
    EXPECT_EQ(h.Game.State().Money, 1000);
}

INSTANTIATE_TEST_SUITE_P(, RandomEventNone, testing::Values(0, 1, 2, 4, 5, 7, 9, 11, 12, 13, 14),
                         test::NumberRows("Number"));

using RandomEventTheft = testing::TestWithParam<std::int32_t>;

// A purse at 0 or in debt gives up nothing, whatever the generator would say.
TEST_P(RandomEventTheft, ATheftFromAnEmptyOrIndebtedPurseStealsNothing)
{
    const std::int32_t money = GetParam();
    TGameHarness h;
    RunDay(h, {"Theft", 6, 50, 50, money, 7, 0, 0, 0, "", ""});
    EXPECT_EQ(h.Game.State().Money, money);
    EXPECT_EQ(h.Messages.Shown, (std::vector<std::string>{"У вас украли кошелёк :-( 0"}));
}

INSTANTIATE_TEST_SUITE_P(, RandomEventTheft,
                         testing::Values(0, -50, std::numeric_limits<std::int32_t>::min()),
                         test::NumberRows("Money"));

struct TDrawsCase {
    std::int32_t number;
    std::vector<std::string> calls;
};
const TDrawsCase Draws[] = {
    {0, {"Below(15)", "Reseed", "Reseed", "Reseed"}},
    {3, {"Below(15)", "Reseed", "Reseed", "Reseed"}},
    {6, {"Below(15)", "Reseed", "Reseed", "Reseed", "Below(1000)", "Reseed"}},
    {10, {"Below(15)", "Reseed", "Reseed", "Reseed"}},
};
using RandomEventDraws = testing::TestWithParam<TDrawsCase>;

// The draws and reseeds of the step, in order: the number, then a reseed after each stage, and the
// stolen amount right after a fresh seed.
TEST_P(RandomEventDraws, DrawAndReseedInTheStepsOrder)
{
    TGameHarness h;
    RunDay(h, {"Order", GetParam().number, 50, 50, 1000, 0, 0, 0, 0, "", ""});
    EXPECT_EQ(h.Random.Calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(, RandomEventDraws, testing::ValuesIn(Draws),
                         test::NumberRows("Number", &TDrawsCase::number));

using LinearRandomBelow = testing::TestWithParam<std::int32_t>;

// The program's generator draws 0 first, whatever n is, and below n ever after.
TEST_P(LinearRandomBelow, DrawsZeroFirstAndBelowNAfter)
{
    const std::int32_t n = GetParam();
    TLinearRandom random([] { return 12345u; });
    EXPECT_EQ(random.Below(n), 0);
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t v = random.Below(n);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, n);
    }
}

INSTANTIATE_TEST_SUITE_P(, LinearRandomBelow,
                         testing::Values(1, 2, 15, 1000, std::numeric_limits<std::int32_t>::max()),
                         test::NumberRows("N"));

// n of 0 or less gives 0.
TEST(LinearRandom, DrawsZeroBelowNOfZeroOrLess)
{
    TLinearRandom random([] { return 0x9E3779B9u; });
    random.Reseed();
    EXPECT_EQ(random.Below(0), 0);
    EXPECT_EQ(random.Below(-5), 0);
}

// Freshly seeded from the clock at every tick, the day's number is near uniform over 0..14.
TEST(LinearRandom, DrawsTheDaysNumberUniformlyAfterReseeds)
{
    std::uint32_t seed = 0;
    TLinearRandom random([&] { return seed += 7919; }); // a clock read at different instants
    std::array<int, 15> counts{};
    constexpr int Days = 150000;
    for (int i = 0; i < Days; ++i) {
        random.Reseed();
        ++counts.at(static_cast<std::size_t>(random.Below(15)));
    }
    for (const int count : counts) {
        EXPECT_NEAR(count, Days / 15, Days / 15 / 10);
    }
}

// The first day tick of a run draws 0 and brings no event, also when the game is a loaded one.
TEST(LinearRandom, TheFirstDayOfARunBringsNoEvent)
{
    TGameHarness h;
    TLinearRandom random([] { return 0xDEADBEEFu; });
    TGame game(
        {{h.DayClock, h.HungerClock, h.BoredomClock, h.Messages, random}, h.Display, h.Ending});
    TGameState loaded;
    loaded.Money = 5;
    loaded.Joy = 20;
    loaded.Satiety = 3;
    game.Restore(loaded);
    game.DayTick();
    EXPECT_TRUE(h.Messages.Shown.empty());
    EXPECT_EQ(game.State().Money, 55);
}

// The day's number, the numbers that bring the four events, their thresholds, amounts and
// messages are those the player is told: 3 the hamster (above joy 30) or football, 6 the theft, 8
// the lottery, 10 the famine (above satiety 5) or the fridge.
TEST(RandomEvents, AreTheOnesThePlayerIsTold)
{
    namespace Expected = test::Expected;
    EXPECT_EQ(EventRange, Expected::EventRange);
    const auto expectLoss = [](const TLossEvent& event, std::int32_t number, std::int32_t above,
                               std::int32_t hard, std::string_view hardMessage, std::int32_t light,
                               std::string_view lightMessage) {
        EXPECT_EQ(event.Number, number);
        EXPECT_EQ(event.HardAbove, above);
        EXPECT_EQ(event.HardLoss, hard);
        EXPECT_EQ(event.HardMessage, hardMessage);
        EXPECT_EQ(event.LightLoss, light);
        EXPECT_EQ(event.LightMessage, lightMessage);
    };
    expectLoss(Events::JoyLoss, Expected::JoyEventNumber, 30, 30, Expected::Hamster, 5,
               Expected::Football);
    expectLoss(Events::SatietyLoss, Expected::SatietyEventNumber, 5, 5, Expected::Famine, 1,
               Expected::Fridge);
    EXPECT_EQ(Events::TheftNumber, Expected::TheftNumber);
    EXPECT_EQ(Events::TheftMessage, Expected::Theft);
    EXPECT_EQ(Events::LotteryNumber, Expected::LotteryNumber);
    EXPECT_EQ(Events::LotteryWin, 100);
    EXPECT_EQ(Events::LotteryMessage, Expected::Lottery);
}

} // namespace
} // namespace brisvale
