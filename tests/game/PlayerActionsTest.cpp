// The ten offers: six purchases and four job offers, with their refusals.
#include "ExpectedRules.h"
#include "GameHarness.h"
#include "GameStates.h"
#include "RowName.h"
#include "game/JobLadder.h"

#include <gtest/gtest.h>

namespace brisvale {
namespace {

using test::OneDay;
using test::PrintTo;
using test::TGameHarness;
using test::TRowName;

struct TPurchaseCase {
    const char* Name;
    void (TGame::*buy)();
    std::int32_t price;
    // Start and expected values of the field the purchase changes, read by `field`.
    std::int32_t before;
    std::int32_t after;
    std::int32_t (*field)(const TGameState&);
};

std::int32_t SatietyOf(const TGameState& s)
{
    return s.Satiety;
}
std::int32_t JoyOf(const TGameState& s)
{
    return s.Joy;
}
std::int32_t KnowledgeOf(const TGameState& s)
{
    return s.Knowledge;
}
std::int32_t HasPCOf(const TGameState& s)
{
    return s.HasPC ? 1 : 0;
}

// clang-format off
const TPurchaseCase PurchaseCases[] = {
    {.Name = "Food",             .buy = &TGame::BuyFood,    .price = 50,   .before = 40,  .after = 50,  .field = SatietyOf},
    {.Name = "FoodClampedAt100", .buy = &TGame::BuyFood,    .price = 50,   .before = 95,  .after = 100, .field = SatietyOf},
    {.Name = "Books",            .buy = &TGame::BuyBooks,   .price = 100,  .before = 3,   .after = 4,   .field = KnowledgeOf},
    {.Name = "PC",               .buy = &TGame::BuyPC,      .price = 1500, .before = 0,   .after = 1,   .field = HasPCOf},
    {.Name = "Cinema",           .buy = &TGame::GoToCinema, .price = 100,  .before = 20,  .after = 50,  .field = JoyOf},
    {.Name = "CinemaAtJoy100",   .buy = &TGame::GoToCinema, .price = 100,  .before = 100, .after = 100, .field = JoyOf},
    {.Name = "Disco",            .buy = &TGame::GoToDisco,  .price = 150,  .before = 20,  .after = 70,  .field = JoyOf},
    {.Name = "Resort",           .buy = &TGame::GoToResort, .price = 250,  .before = 1,   .after = 100, .field = JoyOf},
};
// clang-format on

TGameState WithMoneyAnd(const TPurchaseCase& c, std::int32_t money)
{
    TGameState s;
    s.Money = money;
    if (c.field == SatietyOf)
        s.Satiety = c.before;
    if (c.field == JoyOf)
        s.Joy = c.before;
    if (c.field == KnowledgeOf)
        s.Knowledge = c.before;
    return s;
}

using Purchase = testing::TestWithParam<TPurchaseCase>;

// Money equal to the price is enough; the price is charged in full even when the effect is clamped
// away.
TEST_P(Purchase, SucceedsWithMoneyEqualToThePriceAndChargesInFull)
{
    const TPurchaseCase& c = GetParam();
    TGameHarness h;
    h.Game.Restore(WithMoneyAnd(c, c.price));
    h.Log.clear();
    (h.Game.*c.buy)();
    EXPECT_EQ(h.Game.State().Money, 0);
    EXPECT_EQ(h.Display.Money, 0);
    EXPECT_EQ(c.field(h.Game.State()), c.after);
    EXPECT_TRUE(h.Messages.Shown.empty());
}

// One unit of money short of the price: "Мало денег!" and nothing changes, nothing is redrawn.
TEST_P(Purchase, IsRefusedBelowThePriceAndChangesNothing)
{
    const TPurchaseCase& c = GetParam();
    TGameHarness h;
    h.Game.Restore(WithMoneyAnd(c, c.price - 1));
    const TGameState before = h.Game.State();
    h.Log.clear();
    (h.Game.*c.buy)();
    EXPECT_EQ(h.Log, (test::TLog{"Message: Мало денег!"}));
    EXPECT_EQ(h.Game.State().Money, c.price - 1);
    EXPECT_EQ(c.field(h.Game.State()), c.field(before));
}

INSTANTIATE_TEST_SUITE_P(, Purchase, testing::ValuesIn(PurchaseCases), TRowName());

struct TOfferedPurchase {
    const char* Name;
    const TPurchase* Game;
    test::Expected::TPurchase Expected;
};
const TOfferedPurchase OfferedPurchases[] = {
    {"Food", &Purchases::Food, test::Expected::Food},
    {"Books", &Purchases::Books, test::Expected::Books},
    {"PC", &Purchases::PC, test::Expected::PC},
    {"Cinema", &Purchases::Cinema, test::Expected::Cinema},
    {"Disco", &Purchases::Disco, test::Expected::Disco},
    {"Resort", &Purchases::Resort, test::Expected::Resort},
};
using PurchaseOffer = testing::TestWithParam<TOfferedPurchase>;

// Each purchase has the caption, price and amount that the player is offered.
TEST_P(PurchaseOffer, IsWhatTheCaptionPromises)
{
    const TOfferedPurchase& c = GetParam();
    EXPECT_EQ(c.Game->Caption, c.Expected.Caption);
    EXPECT_EQ(c.Game->Price, c.Expected.Price);
    if (c.Game->Effect != TPurchaseEffect::PC) {
        EXPECT_EQ(c.Game->Amount, c.Expected.Amount);
    }
}

INSTANTIATE_TEST_SUITE_P(, PurchaseOffer, testing::ValuesIn(OfferedPurchases), TRowName());

// The PC adds its joy at every day tick.
TEST(Purchases, ThePCAddsItsJoyPerDay)
{
    EXPECT_EQ(PCJoyPerDay, test::Expected::PCJoyPerDay);
}

// The money display and the changed value's display are current after each purchase.
TEST(Purchases, ShowTheMoneyAndTheChangedValueAfterwards)
{
    TGameHarness h;
    h.Game.BuyBooks();
    EXPECT_EQ(h.Display.Knowledge, 4);
    h.Game.GoToDisco();
    EXPECT_EQ(h.Display.Joy, 100);
    h.Game.BuyFood();
    EXPECT_EQ(h.Display.Satiety, 20);
    EXPECT_EQ(h.Display.Money, 1000 - 100 - 150 - 50);
}

// Buying the PC closes its offer; each later day tick adds 10 joy.
TEST(Purchases, ThePCClosesItsOfferAndAddsJoyEveryDay)
{
    TGameHarness h;
    h.Game.Restore([] {
        TGameState s;
        s.Money = 2000;
        s.Joy = 50;
        s.Satiety = 100;
        return s;
    }());
    h.StartWith("");
    h.Game.BuyPC();
    EXPECT_EQ(h.Game.State().Money, 500);
    EXPECT_FALSE(h.Display.PCOfferOpen);
    h.Time.AdvanceBy(OneDay); // five boredom ticks, then the day's +10
    EXPECT_EQ(h.Game.State().Joy, 50 - 5 + 10);
    h.Game.BuyPC(); // the offer is closed: nothing is charged
    EXPECT_EQ(h.Game.State().Money, 550);
}

// A purchase during the pause works as usual.
TEST(Purchases, WorkDuringThePause)
{
    TGameHarness h;
    h.StartWith("");
    h.Game.TogglePause();
    h.Game.BuyFood();
    EXPECT_EQ(h.Game.State().Satiety, 20);
    EXPECT_EQ(h.Game.State().Money, 950);
}

using TakeJobOffer = testing::TestWithParam<std::int32_t>;

// Each offer needs its knowledge; exactly that much is enough, one less is refused.
TEST_P(TakeJobOffer, NeedsTheRungsKnowledgeAndNoMore)
{
    const std::int32_t rung = GetParam();
    const test::Expected::TRung& job =
        test::Expected::Ladder.at(static_cast<std::size_t>(rung - 1));
    {
        TGameHarness h;
        h.Game.Restore(test::Saved([&](TGameState& s) { s.Knowledge = job.KnowledgeNeeded - 1; }));
        h.Log.clear();
        h.Game.TakeJob(rung);
        EXPECT_EQ(h.Log,
                  (test::TLog{"Message: " + std::string(test::Expected::NotEnoughKnowledge)}));
        EXPECT_EQ(h.Game.State().JobLevel, 1);
        EXPECT_TRUE(h.Game.State().OfferOpen(rung));
    }
    {
        TGameHarness h;
        h.Game.Restore(test::Saved([&](TGameState& s) {
            s.Knowledge = job.KnowledgeNeeded;
            s.Money = 777;
        }));
        h.Log.clear();
        h.Game.TakeJob(rung);
        EXPECT_TRUE(h.Messages.Shown.empty());
        EXPECT_EQ(h.Game.State().JobLevel, rung);
        EXPECT_EQ(h.Game.State().JobTitle, job.Title);
        EXPECT_EQ(h.Display.JobTitle, job.Title);
        EXPECT_FALSE(h.Game.State().OfferOpen(rung));
        EXPECT_EQ(h.Log, (test::TLog{"JobTitle=" + std::string(job.Title),
                                     "JobOffer" + std::to_string(rung) + "=off"}));
        EXPECT_EQ(h.Game.State().Money, 777);
        EXPECT_EQ(h.Game.State().Knowledge, job.KnowledgeNeeded);
    }
}

INSTANTIATE_TEST_SUITE_P(, TakeJobOffer, testing::Range(FirstOfferRung, LastRung + 1),
                         test::NumberRows("Rung"));

// An open offer can be taken after a higher job: the player then works, and is paid, at the lower
// rung, and both offers stay closed.
TEST(TakeJob, ALowerOfferAfterAHigherOneIsTheJobFromThenOn)
{
    TGameHarness h;
    h.Game.Restore(test::Saved([](TGameState& s) { s.Knowledge = 70; }));
    h.StartWith("");
    h.Game.TakeJob(5);
    h.Game.TakeJob(2);
    EXPECT_EQ(h.Game.State().JobLevel, 2);
    EXPECT_EQ(h.Game.State().JobTitle, "Продавец(100$ в день)");
    EXPECT_FALSE(h.Game.State().OfferOpen(5));
    EXPECT_FALSE(h.Game.State().OfferOpen(2));
    EXPECT_TRUE(h.Game.State().OfferOpen(3));
    h.Time.AdvanceBy(OneDay);
    EXPECT_EQ(h.Game.State().Money, 1100);

    h.Game.TakeJob(5); // closed: nothing happens
    EXPECT_EQ(h.Game.State().JobLevel, 2);
}

} // namespace
} // namespace brisvale
