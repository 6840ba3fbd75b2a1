// The game's services as fakes, wired once for every test: three virtual clocks on one scheduler, a
// message box that logs into the shared log and a scripted generator.
#pragma once

#include "Fakes.h"
#include "VirtualClock.h"
#include "game/GamePorts.h"

namespace brisvale::test {

struct TFakeServices {
    // The services with another message box in place of the recording one.
    TGameServices Services(IMessageBox& messageBox)
    {
        return {DayClock, HungerClock, BoredomClock, messageBox, Random};
    }
    TGameServices Services() { return Services(Messages); }

    bool ClocksRunning() const
    {
        return DayClock.Enabled() && HungerClock.Enabled() && BoredomClock.Enabled();
    }
    bool ClocksStopped() const
    {
        return !DayClock.Enabled() && !HungerClock.Enabled() && !BoredomClock.Enabled();
    }

    TVirtualScheduler Time;
    TVirtualClock DayClock{Time};
    TVirtualClock HungerClock{Time};
    TVirtualClock BoredomClock{Time};
    TLog Log;
    TRecordingMessages Messages{Log};
    TScriptedRandom Random;
};

} // namespace brisvale::test
