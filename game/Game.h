// One game: the state and every operation that changes it, on the clocks, display, message box,
// generator and ending it is handed.
#pragma once

#include "GamePorts.h"
#include "GameState.h"
#include "Purchases.h"
#include "RandomEvents.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brisvale {

// The clocks' intervals when they are created. Later only the day tick changes them, by the job
// ladder; neither a new game nor a load puts them back.
namespace StartIntervals {
inline constexpr std::int32_t DayMs = 15000;
inline constexpr std::int32_t HungerMs = 5000;
inline constexpr std::int32_t BoredomMs = 3000;
} // namespace StartIntervals

class TGame {
public:
    // Sets the clocks' start intervals and leaves them stopped. The caller wires their ticks to
    // DayTick, HungerTick and BoredomTick.
    explicit TGame(const TGamePorts& ports);

    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    const TGameState& State() const { return state_; }
    bool Paused() const { return paused_; }
    // Once a victory, a death or the exit command has ended the game, nothing of it runs any more.
    bool Ended() const { return ended_; }

    // Start values in every field but the victory condition, all offers open; clocks untouched.
    void ResetToStart();
    void ChooseVictoryCondition(std::string_view condition);
    // Takes every field of a saved game and shows them; the offer flags, which a file does not hold,
    // stay as they are.
    void Restore(const TGameState& saved);

    void BuyFood() { Buy(Purchases::Food); }
    void BuyBooks() { Buy(Purchases::Books); }
    void BuyPC() { Buy(Purchases::PC); }
    void GoToCinema() { Buy(Purchases::Cinema); }
    void GoToDisco() { Buy(Purchases::Disco); }
    void GoToResort() { Buy(Purchases::Resort); }
    void TakeJob(std::int32_t rung);

    void DayTick();
    void HungerTick();
    void BoredomTick();

    void StartClocks(); // also clears the pause mark: a started game is never marked as paused
    void StopClocks();
    void TogglePause();
    void EndGame(); // the exit command

private:
    void Buy(const TPurchase& purchase);
    void PayWageAndSetSpeeds();
    void RandomEventStep();
    // Applies a loss event and shows its message.
    void ApplyLoss(const TLossEvent& event, TGaugeValue& value,
                   void (IDisplay::*show)(std::int32_t));
    void CheckVictory();
    void Drain(TGaugeValue& value, void (IDisplay::*show)(std::int32_t), std::string_view death);
    // Stops the clocks, marks the game as ended, shows its last message and closes it.
    void Finish(std::string_view message);
    // Shows a message. The clocks tick on while it is open, so the game may have ended when it
    // returns: the callers look at ended_ before they go on.
    void ShowMessage(std::string_view message);
    void SetClocksEnabled(bool enabled);
    void ShowSavedFields(); // every field a saved game holds, and the PC offer that follows from it
    void ShowEveryValue();  // the saved fields and every job offer

    TGamePorts ports_;
    TGameState state_;
    bool paused_ = false;
    bool ended_ = false;
};

} // namespace brisvale
