// A whole game on virtual clocks and fakes, wired as the main window wires it.
#pragma once

#include "Fakes.h"
#include "VirtualClock.h"
#include "game/Game.h"

namespace brisvale::test {

struct TGameHarness {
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

    TVirtualScheduler Time;
    TVirtualClock DayClock{Time};
    TVirtualClock HungerClock{Time};
    TVirtualClock BoredomClock{Time};
    TLog Log;
    TRecordingDisplay Display{Log};
    TRecordingMessages Messages{Log};
    TScriptedRandom Random;
    TEndingSpy Ending{Log};
    TGame Game{{{DayClock, HungerClock, BoredomClock, Messages, Random}, Display, Ending}};
};

} // namespace brisvale::test
