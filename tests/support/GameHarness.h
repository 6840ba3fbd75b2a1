// A whole game on the fake services, a recording display and an ending spy, wired as the main window
// wires it.
#pragma once

#include "FakeServices.h"
#include "Fakes.h"
#include "game/Game.h"

namespace brisvale::test {

struct TGameHarness : TFakeServices {
    TGameHarness()
    {
        DayClock.SetOnTick([this] { Game.DayTick(); });
        HungerClock.SetOnTick([this] { Game.HungerTick(); });
        BoredomClock.SetOnTick([this] { Game.BoredomTick(); });
        Game.ResetToStart();
        Log.clear();
    }

    // The victory-condition dialog closing after a choice.
    void StartWith(std::string_view condition)
    {
        Game.ChooseVictoryCondition(condition);
        Game.StartClocks();
        Log.clear();
    }

    TRecordingDisplay Display{Log};
    TEndingSpy Ending{Log};
    TGame Game{{Services(), Display, Ending}};
};

} // namespace brisvale::test
