// The three clocks: days, wages and speeds, hunger and boredom, victory, death, pause, and the
// endings that stay ended.
#include "ExpectedRules.h"
#include "GameHarness.h"
#include "GameStates.h"
#include "RowName.h"
#include "game/JobLadder.h"
#include "game/MessageTexts.h"
#include "game/VictoryConditions.h"

#include <gtest/gtest.h>

#include <limits>

namespace brisvale {
namespace {

using test::OneDay;
using test::PrintTo;
using test::Saved;
using test::TGameHarness;
using test::TLog;
using test::TRowName;

// The clocks are created stopped with their start intervals, and start when the dialog closes.
TEST(Clocks, AreCreatedStoppedWithTheStartIntervals)
{
    TGameHarness h;
    EXPECT_EQ(h.DayClock.Interval(), 15000);
    EXPECT_EQ(h.HungerClock.Interval(), 5000);
    EXPECT_EQ(h.BoredomClock.Interval(), 3000);
    EXPECT_TRUE(h.ClocksStopped());
    h.Time.AdvanceBy(60000);
    EXPECT_EQ(h.Game.State().Day, 1);
    h.StartWith("");
    EXPECT_TRUE(h.ClocksRunning());
}

// With the start values and no event, day 2 and money 1050 come 15 s after the start, and the
// character dies of hunger at the tenth hunger tick, 50 s after the start, and not before.
TEST(Clocks, TheFirstDayComesAfter15SecondsAndHungerKillsAt50)
{
    TGameHarness h;
    h.StartWith("");
    h.Time.AdvanceBy(14999);
    EXPECT_EQ(h.Display.Day, 1);
    h.Time.AdvanceBy(1);
    EXPECT_EQ(h.Display.Day, 2);
    EXPECT_EQ(h.Display.Money, 1050);

    h.Time.AdvanceBy(50000 - 15000 - 1);
    EXPECT_EQ(h.Display.Satiety, 1);
    EXPECT_TRUE(h.Messages.Shown.empty());
    EXPECT_EQ(h.Ending.Closed, 0);
    h.Time.AdvanceBy(1);
    EXPECT_EQ(h.Display.Satiety, 0);
    EXPECT_EQ(h.Messages.Shown, (std::vector<std::string>{"Ваш персонаж умер от голода!!!"}));
    EXPECT_EQ(h.Ending.Closed, 1);
    EXPECT_TRUE(h.ClocksStopped());
}

struct TWageCase {
    std::int32_t level;
    std::int32_t wage;
};
const TWageCase Wages[] = {{1, 50},  {2, 100}, {3, 180}, {4, 300},
                           {5, 500}, {0, 0},   {9, 0},   {-3, 0}};
using DayTickWage = testing::TestWithParam<TWageCase>;

// The wage of every rung, and nothing for a level outside the ladder.
TEST_P(DayTickWage, PaysTheWageOfTheCurrentRung)
{
    const TWageCase& c = GetParam();
    TGameHarness h;
    h.Game.Restore(Saved([](TGameState& s) { s.Satiety = 100; }));
    TGameState s = h.Game.State();
    s.JobLevel = c.level;
    h.Game.Restore(s);
    h.StartWith("");
    h.Game.DayTick();
    EXPECT_EQ(h.Game.State().Money, 1000 + c.wage);
}

INSTANTIATE_TEST_SUITE_P(, DayTickWage, testing::ValuesIn(Wages),
                         test::NumberRows("Level", &TWageCase::level));

struct TSpeedsCase {
    const char* Name;                 // the way up
    std::vector<std::int32_t> levels; // a day tick at each
    std::int32_t hunger;
    std::int32_t boredom;
};
// clang-format off
const TSpeedsCase Speeds[] = {
    {.Name = "StartJob",                                .levels = {1},    .hunger = 5000, .boredom = 3000},
    {.Name = "Salesman",                                .levels = {2},    .hunger = 4000, .boredom = 3000},
    {.Name = "Manager",                                 .levels = {3},    .hunger = 3000, .boredom = 2000},
    {.Name = "StraightToAccountantKeepsTheStartSpeeds", .levels = {1, 4}, .hunger = 5000, .boredom = 3000},
    {.Name = "AccountantAfterManagerKeepsTheManagers",  .levels = {3, 4}, .hunger = 3000, .boredom = 2000},
    {.Name = "Director",                                .levels = {5},    .hunger = 2000, .boredom = 1500},
    {.Name = "SalesmanAfterDirector",                   .levels = {5, 2}, .hunger = 4000, .boredom = 1500},
    {.Name = "Level9FromAFileSetsNothing",              .levels = {2, 9}, .hunger = 4000, .boredom = 3000},
    {.Name = "Level0FromAFileSetsNothing",              .levels = {0},    .hunger = 5000, .boredom = 3000},
};
// clang-format on
using DayTickSpeeds = testing::TestWithParam<TSpeedsCase>;

// The day tick sets the clocks by the ladder; a rung that leaves an interval as is keeps whatever
// it holds, so the way up decides the speeds.
TEST_P(DayTickSpeeds, SetsTheClockSpeedsByTheRungsOnTheWayUp)
{
    const TSpeedsCase& c = GetParam();
    TGameHarness h;
    for (const std::int32_t level : c.levels) {
        TGameState s = h.Game.State();
        s.JobLevel = level;
        h.Game.Restore(s);
        h.Game.DayTick();
    }
    EXPECT_EQ(h.HungerClock.Interval(), c.hunger);
    EXPECT_EQ(h.BoredomClock.Interval(), c.boredom);
}

INSTANTIATE_TEST_SUITE_P(, DayTickSpeeds, testing::ValuesIn(Speeds), TRowName());

// Neither a new game nor a loaded rung-1 game puts the intervals back: after a director's game the
// clocks still run at 2000 and 1500.
TEST(DayTick, IntervalsOutliveANewGameAndALoad)
{
    TGameHarness h;
    h.Game.Restore(Saved([](TGameState& s) { s.JobLevel = 5; }));
    h.StartWith("");
    h.Time.AdvanceBy(OneDay);
    h.Game.StopClocks();
    h.Game.ResetToStart();
    h.Game.Restore(TGameState{});
    h.StartWith("");
    h.Time.AdvanceBy(OneDay);
    EXPECT_EQ(h.HungerClock.Interval(), 2000);
    EXPECT_EQ(h.BoredomClock.Interval(), 1500);
}

// The hunger countdown restarts at the first day tick that sets a different interval, and not at
// the later ticks that set the same one.
TEST(DayTick, RestartsACountdownOnlyWhenTheIntervalChanges)
{
    TGameHarness h;
    h.Game.Restore(Saved([](TGameState& s) {
        s.JobLevel = 2;
        s.Satiety = 100;
    }));
    h.StartWith("");
    // Hunger ticks at 5 and 10 s; at 15 s the day clock, created first, fires first and sets 4000,
    // which restarts the hunger countdown from there.
    h.Time.AdvanceBy(OneDay);
    EXPECT_EQ(h.HungerClock.DueAt(), 19000);
    h.Time.AdvanceBy(OneDay); // ticks at 19, 23, 27; the day at 30 s sets 4000 again
    EXPECT_EQ(h.HungerClock.DueAt(), 31000);
    EXPECT_EQ(h.Game.State().Satiety, 100 - 2 - 3);
}

struct TVictoryCase {
    const char* Name;
    const char* condition;
    void (*edit)(TGameState&); // applied before the tick; the tick then pays 50 (or 500)
    bool wins;
};
const TVictoryCase Victories[] = {
    {"Money10000", "Деньги = 10 000", [](TGameState& s) { s.Money = 10000 - 50; }, true},
    {"Money9999", "Деньги = 10 000", [](TGameState& s) { s.Money = 9999 - 50; }, false},
    {"MoneyPast10000", "Деньги = 10 000", [](TGameState& s) { s.Money = 50000; }, true},
    {"Knowledge100", "Знания = 100", [](TGameState& s) { s.Knowledge = 100; }, true},
    {"Knowledge99", "Знания = 100", [](TGameState& s) { s.Knowledge = 99; }, false},
    {"Knowledge101", "Знания = 100", [](TGameState& s) { s.Knowledge = 101; }, false},
    {"Director", "Работа = Директор", [](TGameState& s) { s.JobLevel = 5; }, true},
    {"Accountant", "Работа = Директор", [](TGameState& s) { s.JobLevel = 4; }, false},
    {"EmptyConditionWithEverything", "",
     [](TGameState& s) {
         s.Money = 99999;
         s.Knowledge = 100;
         s.JobLevel = 5;
     },
     false},
    {"MoneyInLowerCase", "деньги = 10 000", [](TGameState& s) { s.Money = 99999; }, false},
    {"MoneyWithoutTheSpace", "Деньги = 10000", [](TGameState& s) { s.Money = 99999; }, false},
    {"KnowledgeByMoneyAndDirector", "Знания = 100",
     [](TGameState& s) {
         s.Money = 99999;
         s.JobLevel = 5;
     },
     false},
};
using DayTickVictory = testing::TestWithParam<TVictoryCase>;

// The three tests, each only for its own exact text: money of 10000 or more, knowledge of exactly
// 100, the director's rung. Any other text, the empty one included, never wins.
TEST_P(DayTickVictory, WinsOnlyByTheChosenConditionsOwnTest)
{
    const TVictoryCase& c = GetParam();
    TGameHarness h;
    TGameState s;
    s.Satiety = 100;
    c.edit(s);
    s.VictoryCondition = c.condition;
    h.Game.Restore(s);
    h.StartWith(c.condition);
    h.Game.DayTick();
    EXPECT_EQ(h.Ending.Closed, c.wins ? 1 : 0) << "money " << h.Game.State().Money;
    EXPECT_EQ(h.Messages.Shown,
              c.wins ? std::vector<std::string>{"Победа!"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(, DayTickVictory, testing::ValuesIn(Victories), TRowName());

// Knowledge that passes 100 between two day ticks can no longer win, then or later.
TEST(DayTick, KnowledgePast100NeverWins)
{
    TGameHarness h;
    h.Game.Restore(Saved([](TGameState& s) {
        s.Knowledge = 101;
        s.Satiety = 100;
        s.Money = 100000;
        s.VictoryCondition = "Знания = 100";
    }));
    h.StartWith("Знания = 100");
    for (int i = 0; i < 30; ++i) {
        h.Game.BuyFood();
        h.Time.AdvanceBy(5000);
    }
    EXPECT_GE(h.Game.State().Day, 10);
    EXPECT_EQ(h.Ending.Closed, 0);
}

// A victory stops the clocks before "Победа!" is shown, and the message comes over the updated
// window: the day and the wage are shown first.
TEST(DayTick, AVictoryStopsTheClocksBeforeItsMessage)
{
    TGameHarness h;
    h.Game.Restore(Saved([](TGameState& s) {
        s.Money = 9950;
        s.Satiety = 100;
    }));
    h.StartWith("Деньги = 10 000");
    bool clocksRanDuringMessage = true;
    h.Messages.WhileOpen = [&](const std::string&) {
        clocksRanDuringMessage = !h.ClocksStopped();
        h.Time.AdvanceBy(600000); // the player looks at the message for ten minutes
    };
    h.Time.AdvanceBy(OneDay);
    EXPECT_FALSE(clocksRanDuringMessage);
    EXPECT_EQ(h.Messages.Shown, (std::vector<std::string>{"Победа!"}));
    EXPECT_EQ(h.Ending.Closed, 1);
    const TLog& log = h.Log;
    const auto at = [&](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    EXPECT_LT(at("Day=2"), at("Message: Победа!"));
    EXPECT_LT(at("Money=10000"), at("Message: Победа!"));
    EXPECT_LT(at("Message: Победа!"), at("CloseGame"));
    // Hunger ticked at 5 and 10 s; at 15 s the day clock, created first, fired first and won.
    EXPECT_EQ(h.Game.State().Satiety, 100 - 2);
}

struct TDeathCase {
    const char* Name;
    void (TGame::*tick)();
    std::int32_t before; // satiety or joy
    bool dies;
    const char* message;
};

// clang-format off
const TDeathCase Deaths[] = {
    {.Name = "HungerAt1",  .tick = &TGame::HungerTick,  .before = 1, .dies = true,  .message = "Ваш персонаж умер от голода!!!"},
    {.Name = "HungerAt0",  .tick = &TGame::HungerTick,  .before = 0, .dies = true,  .message = "Ваш персонаж умер от голода!!!"},
    {.Name = "HungerAt2",  .tick = &TGame::HungerTick,  .before = 2, .dies = false, .message = ""},
    {.Name = "BoredomAt1", .tick = &TGame::BoredomTick, .before = 1, .dies = true,  .message = "Ваш персонаж умер от скуки!!!"},
    {.Name = "BoredomAt0", .tick = &TGame::BoredomTick, .before = 0, .dies = true,  .message = "Ваш персонаж умер от скуки!!!"},
    {.Name = "BoredomAt2", .tick = &TGame::BoredomTick, .before = 2, .dies = false, .message = ""},
};
// clang-format on
using TicksDeath = testing::TestWithParam<TDeathCase>;

// The zero test comes after the decrement: a value of 1 dies at this tick, a value already at 0 (after
// an event or a file) dies at the next tick of its clock, 2 lives on.
TEST_P(TicksDeath, KillAtTheTickThatLeavesZero)
{
    const TDeathCase& c = GetParam();
    TGameHarness h;
    TGameState s;
    if (c.tick == &TGame::HungerTick)
        s.Satiety = c.before;
    else
        s.Joy = c.before;
    h.Game.Restore(s);
    h.StartWith("");
    (h.Game.*c.tick)();
    EXPECT_EQ(h.Ending.Closed, c.dies ? 1 : 0);
    if (c.dies) {
        EXPECT_EQ(h.Messages.Shown, (std::vector<std::string>{c.message}));
        EXPECT_TRUE(h.ClocksStopped());
        // The gauge shows 0 before the message comes up.
        EXPECT_EQ(h.Log.at(h.Log.size() - 3), c.tick == &TGame::HungerTick ? "Satiety=0" : "Joy=0");
        EXPECT_EQ(h.Log.back(), "CloseGame");
    } else {
        EXPECT_TRUE(h.Messages.Shown.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(, TicksDeath, testing::ValuesIn(Deaths), TRowName());

// Pause stops the three clocks and sets the mark; pressed again it clears the mark and runs them
// again, each from a full interval.
TEST(TogglePause, StopsTheClocksAndRestartsThemFromAFullInterval)
{
    TGameHarness h;
    h.StartWith("");
    h.Time.AdvanceBy(7000);
    h.Game.TogglePause();
    EXPECT_TRUE(h.Game.Paused());
    EXPECT_TRUE(h.Display.PauseMark);
    EXPECT_TRUE(h.ClocksStopped());
    h.Time.AdvanceBy(100000);
    EXPECT_EQ(h.Game.State().Day, 1);
    EXPECT_EQ(h.Game.State().Satiety, 9);

    h.Game.TogglePause();
    EXPECT_FALSE(h.Game.Paused());
    EXPECT_FALSE(h.Display.PauseMark);
    EXPECT_EQ(h.DayClock.DueAt(), h.Time.Now() + 15000);
    EXPECT_EQ(h.HungerClock.DueAt(), h.Time.Now() + 5000);
    EXPECT_EQ(h.BoredomClock.DueAt(), h.Time.Now() + 3000);
}

// Starting the clocks (the dialog closing at a new game) clears the pause mark, so the mark always
// tells whether the clocks stand still, and the next Pause pauses.
TEST(TogglePause, ANewGameStartedWhilePausedRunsUnpaused)
{
    TGameHarness h;
    h.StartWith("");
    h.Game.TogglePause();
    h.Game.StopClocks();
    h.Game.ResetToStart();
    h.Game.ChooseVictoryCondition("Знания = 100");
    h.Game.StartClocks();
    EXPECT_FALSE(h.Game.Paused());
    EXPECT_FALSE(h.Display.PauseMark);
    EXPECT_TRUE(h.DayClock.Enabled());
    h.Game.TogglePause();
    EXPECT_TRUE(h.Game.Paused());
    EXPECT_FALSE(h.DayClock.Enabled());
}

// A death announced while the day's message is still open ends the game: the day tick that opened
// the message runs no further step when it resumes, so no victory follows the death.
TEST(Endings, ADeathDuringADayMessageIsTheOnlyEnding)
{
    TGameHarness h;
    h.Game.Restore(Saved([](TGameState& s) {
        s.Money = 9850;
        s.Satiety = 4;
    }));
    h.StartWith("Деньги = 10 000");
    h.Random.Script = {8}; // the lottery: money reaches 10000 in the first day tick
    h.Messages.WhileOpen = [&](const std::string& text) {
        if (text.starts_with("Вы выиграли")) {
            h.Time.AdvanceBy(60000);
        }
    };
    h.Time.AdvanceBy(OneDay);
    EXPECT_EQ(h.Messages.Shown, (std::vector<std::string>{"Вы выиграли в лотерею :-) +100$",
                                                          "Ваш персонаж умер от голода!!!"}));
    EXPECT_EQ(h.Ending.Closed, 1);
    EXPECT_TRUE(h.Game.Ended());
}

// Once ended, a game stays ended: no tick, action or message of it runs any more.
TEST(Endings, NothingRunsAfterTheEnd)
{
    TGameHarness h;
    h.StartWith("");
    h.Game.EndGame();
    EXPECT_EQ(h.Ending.Closed, 1);
    EXPECT_FALSE(h.DayClock.Enabled());
    h.Log.clear();

    h.Game.DayTick();
    h.Game.HungerTick();
    h.Game.BoredomTick();
    h.Game.BuyFood();
    h.Game.GoToResort();
    h.Game.TakeJob(5);
    h.Game.TogglePause();
    h.Game.StartClocks();
    h.Game.ResetToStart();
    h.Game.Restore(TGameState{});
    h.Game.ChooseVictoryCondition("Знания = 100");
    h.Game.EndGame();
    h.Time.AdvanceBy(1000000);

    EXPECT_TRUE(h.Log.empty()) << h.Log.front();
    EXPECT_EQ(h.Game.State().Day, 1);
    EXPECT_EQ(h.Ending.Closed, 1);
}

// A day tick that falls due while an earlier day's message is open runs nested, completely, and
// the earlier tick then finishes its own remaining steps: the days keep counting while a message
// waits.
TEST(Endings, ADayTickDueDuringADayMessageRunsNested)
{
    TGameHarness h;
    h.Game.Restore(Saved([](TGameState& s) { s.Satiety = 100; }));
    h.StartWith("");
    h.Random.Script = {8, 0}; // the lottery on the first day, nothing on the second
    bool nested = false;
    h.Messages.WhileOpen = [&](const std::string&) {
        nested = true;
        h.Time.AdvanceBy(OneDay);
        nested = false;
    };
    h.Random.Calls.clear();
    h.Time.AdvanceBy(OneDay);
    EXPECT_EQ(h.Game.State().Day, 3);
    EXPECT_EQ(h.Game.State().Money, 1000 + 50 + 100 + 50);
    // The outer tick's last reseed comes after all of the nested tick's draws.
    EXPECT_EQ(h.Random.Calls,
              (std::vector<std::string>{"Below(15)", "Reseed", "Reseed", "Below(15)", "Reseed",
                                        "Reseed", "Reseed", "Reseed"}));
    EXPECT_FALSE(nested);
}

// A victory reached by a nested day tick ends the game; the outer tick that resumes afterwards does
// not announce a second one.
TEST(Endings, AVictoryInANestedDayTickIsAnnouncedOnce)
{
    TGameHarness h;
    h.Game.Restore(Saved([](TGameState& s) {
        s.Money = 9850 - 50;
        s.Satiety = 100;
    }));
    h.StartWith("Деньги = 10 000");
    h.Random.Script = {8, 8};
    h.Messages.WhileOpen = [&](const std::string& text) {
        if (text.starts_with("Вы выиграли") && h.Game.State().Day == 2) {
            h.Time.AdvanceBy(OneDay);
        }
    };
    h.Time.AdvanceBy(OneDay);
    EXPECT_EQ(h.Messages.Shown,
              (std::vector<std::string>{"Вы выиграли в лотерею :-) +100$",
                                        "Вы выиграли в лотерею :-) +100$", "Победа!"}));
    EXPECT_EQ(h.Ending.Closed, 1);
}

// The wage never wraps: money at the 32-bit maximum stays there, and so do the day and knowledge.
TEST(Overflow, MoneyDayAndKnowledgeSaturate)
{
    constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
    TGameHarness h;
    h.Game.Restore(Saved([](TGameState& s) {
        s.Money = Max32;
        s.Day = Max32;
        s.Knowledge = Max32;
        s.JobLevel = 5;
        s.Satiety = 100;
    }));
    h.StartWith("");
    h.Random.Script = {8}; // and the lottery on top
    h.Game.DayTick();
    EXPECT_EQ(h.Game.State().Money, Max32);
    EXPECT_EQ(h.Game.State().Day, Max32);
    h.Game.BuyBooks();
    h.Game.BuyBooks();
    EXPECT_EQ(h.Game.State().Knowledge, Max32);
    EXPECT_EQ(h.Game.State().Money, Max32 - 200);
}

// The clocks' start intervals, the conditions' texts and the endings' messages are those the
// player is given.
TEST(Clocks, StartAtTheIntervalsAndEndWithTheMessagesThePlayerIsGiven)
{
    namespace Expected = test::Expected;
    EXPECT_EQ(StartIntervals::DayMs, Expected::DayMs);
    EXPECT_EQ(StartIntervals::HungerMs, Expected::HungerMs);
    EXPECT_EQ(StartIntervals::BoredomMs, Expected::BoredomMs);
    ASSERT_EQ(VictoryConditions.size(), Expected::VictoryConditions.size());
    for (std::size_t i = 0; i < VictoryConditions.size(); ++i) {
        EXPECT_EQ(VictoryConditions[i].Text, Expected::VictoryConditions[i]);
    }
    EXPECT_EQ(MessageTexts::Victory, Expected::Victory);
    EXPECT_EQ(MessageTexts::DiedOfHunger, Expected::DiedOfHunger);
    EXPECT_EQ(MessageTexts::DiedOfBoredom, Expected::DiedOfBoredom);
    EXPECT_EQ(MessageTexts::NotEnoughMoney, Expected::NotEnoughMoney);
    EXPECT_EQ(MessageTexts::NotEnoughKnowledge, Expected::NotEnoughKnowledge);
}

} // namespace
} // namespace brisvale
