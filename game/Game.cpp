// The rules of a game: purchases, job offers, the three clocks' ticks, the day's event and the endings.
#include "Game.h"

#include "JobLadder.h"
#include "MessageTexts.h"
#include "VictoryConditions.h"

#include <string>
#include <utility>

namespace brisvale {

TGame::TGame(const TGamePorts& ports) : ports_(ports)
{
    ports_.DayClock.SetInterval(StartIntervals::DayMs);
    ports_.HungerClock.SetInterval(StartIntervals::HungerMs);
    ports_.BoredomClock.SetInterval(StartIntervals::BoredomMs);
    SetClocksEnabled(false);
}

void TGame::ResetToStart()
{
    if (ended_) {
        return;
    }
    TGameState fresh;
    fresh.VictoryCondition = std::move(state_.VictoryCondition); // the dialog replaces it
    state_ = std::move(fresh);
    ShowEveryValue();
}

void TGame::ChooseVictoryCondition(std::string_view condition)
{
    if (ended_) {
        return;
    }
    state_.VictoryCondition = condition;
    ports_.Display.ShowVictoryCondition(state_.VictoryCondition);
}

void TGame::Restore(const TGameState& saved)
{
    if (ended_) {
        return;
    }
    // A saved game has no offer flags: the offers taken in this game stay taken.
    const auto offers = state_.JobOfferOpen;
    state_ = saved;
    state_.JobOfferOpen = offers;
    ShowSavedFields();
}

void TGame::Buy(const TPurchase& purchase)
{
    if (ended_ || (purchase.Effect == TPurchaseEffect::PC && state_.HasPC)) {
        return; // the PC offer is closed once the PC is bought
    }
    if (state_.Money < purchase.Price) {
        ShowMessage(MessageTexts::NotEnoughMoney);
        return;
    }
    // Charged in full even when the effect is clamped away.
    state_.Money = AddSaturated(state_.Money, -std::int64_t{purchase.Price});
    IDisplay& d = ports_.Display;
    d.ShowMoney(state_.Money);
    switch (purchase.Effect) {
    case TPurchaseEffect::Satiety:
        state_.Satiety = state_.Satiety + purchase.Amount;
        d.ShowSatiety(state_.Satiety);
        break;
    case TPurchaseEffect::Knowledge:
        state_.Knowledge = AddSaturated(state_.Knowledge, purchase.Amount);
        d.ShowKnowledge(state_.Knowledge);
        break;
    case TPurchaseEffect::PC:
        state_.HasPC = true;
        d.ShowPCOffer(false);
        break;
    case TPurchaseEffect::Joy:
        state_.Joy = state_.Joy + purchase.Amount;
        d.ShowJoy(state_.Joy);
        break;
    }
}

void TGame::TakeJob(std::int32_t rung)
{
    const TJobRung* job = FindRung(rung);
    if (ended_ || job == nullptr || rung < FirstOfferRung || !state_.OfferOpen(rung)) {
        return; // only the four open offers can be taken
    }
    if (state_.Knowledge < job->KnowledgeNeeded) {
        ShowMessage(MessageTexts::NotEnoughKnowledge);
        return;
    }
    // No comparison with the current job: a lower offer taken later is the job from then on.
    state_.JobTitle = job->Title;
    state_.JobLevel = rung;
    state_.OfferOpen(rung) = false;
    ports_.Display.ShowJobTitle(state_.JobTitle);
    ports_.Display.ShowJobOffer(rung, false);
}

void TGame::DayTick()
{
    if (ended_) {
        return;
    }
    state_.Day = AddSaturated(state_.Day, 1);
    ports_.Display.ShowDay(state_.Day);

    PayWageAndSetSpeeds();

    if (state_.HasPC) {
        state_.Joy = state_.Joy + PCJoyPerDay;
        ports_.Display.ShowJoy(state_.Joy);
    }

    RandomEventStep();
    if (ended_) {
        return; // a death or a victory came while the day's message was open
    }
    CheckVictory();
}

void TGame::PayWageAndSetSpeeds()
{
    const TJobRung* job = FindRung(state_.JobLevel);
    if (job == nullptr) {
        return; // a level outside the ladder earns nothing and sets no speed
    }
    state_.Money = AddSaturated(state_.Money, job->Wage);
    ports_.Display.ShowMoney(state_.Money);
    // Set at every tick; the clock restarts its countdown only when the value differs.
    if (job->HungerIntervalMs) {
        ports_.HungerClock.SetInterval(*job->HungerIntervalMs);
    }
    if (job->BoredomIntervalMs) {
        ports_.BoredomClock.SetInterval(*job->BoredomIntervalMs);
    }
}

// The draws and reseeds come in a fixed order: the day's number is drawn from the generator as the
// previous tick left it (so the first tick of a run draws 0), and a theft's amount right after a
// fresh seed. At most one of the branches runs, since the number is drawn once.
void TGame::RandomEventStep()
{
    IRandom& random = ports_.Random;
    const std::int32_t number = random.Below(EventRange);
    random.Reseed();

    // A death or a victory may come while an event's message is open; then nothing more runs.
    if (number == Events::JoyLoss.Number) {
        ApplyLoss(Events::JoyLoss, state_.Joy, &IDisplay::ShowJoy);
        if (ended_) {
            return;
        }
    }
    random.Reseed();

    if (number == Events::TheftNumber) {
        random.Reseed();
        // Nothing can be stolen from an empty or indebted purse.
        const std::int32_t amount = state_.Money > 0 ? random.Below(state_.Money) : 0;
        state_.Money = AddSaturated(state_.Money, -std::int64_t{amount});
        ports_.Display.ShowMoney(state_.Money);
        ShowMessage(std::string(Events::TheftMessage) + DecimalText(amount));
        if (ended_) {
            return;
        }
    }
    if (number == Events::LotteryNumber) {
        state_.Money = AddSaturated(state_.Money, Events::LotteryWin);
        ports_.Display.ShowMoney(state_.Money);
        ShowMessage(Events::LotteryMessage);
        if (ended_) {
            return;
        }
    }
    random.Reseed();

    if (number == Events::SatietyLoss.Number) {
        ApplyLoss(Events::SatietyLoss, state_.Satiety, &IDisplay::ShowSatiety);
    }
}

void TGame::ApplyLoss(const TLossEvent& event, TGaugeValue& value,
                      void (IDisplay::*show)(std::int32_t))
{
    // No zero test here: a value brought to 0 dies at the next tick of its own clock.
    const bool hard = value > event.HardAbove;
    value = value - (hard ? event.HardLoss : event.LightLoss);
    (ports_.Display.*show)(value);
    ShowMessage(hard ? event.HardMessage : event.LightMessage);
}

void TGame::CheckVictory()
{
    for (const TVictoryCondition& condition : VictoryConditions) {
        if (state_.VictoryCondition == condition.Text && condition.Reached(state_)) {
            Finish(MessageTexts::Victory);
            return;
        }
    }
}

void TGame::HungerTick()
{
    Drain(state_.Satiety, &IDisplay::ShowSatiety, MessageTexts::DiedOfHunger);
}

void TGame::BoredomTick()
{
    Drain(state_.Joy, &IDisplay::ShowJoy, MessageTexts::DiedOfBoredom);
}

void TGame::Drain(TGaugeValue& value, void (IDisplay::*show)(std::int32_t), std::string_view death)
{
    if (ended_) {
        return;
    }
    value = value - 1;
    (ports_.Display.*show)(value);
    // The only zero test of the game, after the decrement: a value of 1 dies at this tick.
    if (value == 0) {
        Finish(death);
    }
}

void TGame::Finish(std::string_view message)
{
    SetClocksEnabled(false);
    ended_ = true;
    ports_.MessageBox.ShowMessage(std::string(message));
    ports_.Ending.CloseGame();
}

void TGame::ShowMessage(std::string_view message)
{
    ports_.MessageBox.ShowMessage(std::string(message));
}

void TGame::StartClocks()
{
    if (ended_) {
        return;
    }
    SetClocksEnabled(true);
    paused_ = false;
    ports_.Display.ShowPauseMark(false);
}

void TGame::StopClocks()
{
    if (ended_) {
        return;
    }
    SetClocksEnabled(false);
}

void TGame::TogglePause()
{
    if (ended_) {
        return;
    }
    paused_ = !paused_;
    SetClocksEnabled(!paused_);
    ports_.Display.ShowPauseMark(paused_);
}

void TGame::EndGame()
{
    if (ended_) {
        return;
    }
    SetClocksEnabled(false);
    ended_ = true;
    ports_.Ending.CloseGame();
}

void TGame::SetClocksEnabled(bool enabled)
{
    ports_.DayClock.SetEnabled(enabled);
    ports_.HungerClock.SetEnabled(enabled);
    ports_.BoredomClock.SetEnabled(enabled);
}

void TGame::ShowSavedFields()
{
    IDisplay& d = ports_.Display;
    d.ShowDay(state_.Day);
    d.ShowSatiety(state_.Satiety);
    d.ShowMoney(state_.Money);
    d.ShowKnowledge(state_.Knowledge);
    d.ShowJobTitle(state_.JobTitle);
    d.ShowJoy(state_.Joy);
    d.ShowVictoryCondition(state_.VictoryCondition);
    d.ShowPCOffer(!state_.HasPC);
}

void TGame::ShowEveryValue()
{
    ShowSavedFields();
    for (std::int32_t rung = FirstOfferRung; rung <= LastRung; ++rung) {
        ports_.Display.ShowJobOffer(rung, state_.OfferOpen(rung));
    }
}

} // namespace brisvale
