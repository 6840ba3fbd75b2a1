// The windows' dependencies, everything they get from outside: in the program the Qt clocks, boxes
// and dialogs; in a test virtual clocks and fakes, so that minutes of play pass in milliseconds.
#pragma once

#include "game/Clock.h"
#include "game/MessageBox.h"
#include "game/Random.h"

namespace brisvale {

class IFileChooser;
class TDefaultHandler;
class TShutdown;

struct TFormDependencies {
    IClock& DayClock;
    IClock& HungerClock;
    IClock& BoredomClock;
    IMessageBox& Messages;
    IFileChooser& Files;
    IRandom& Random;
    TDefaultHandler& Guard; // every handler runs inside it
    TShutdown& Shutdown;    // begun when the game ends
};

} // namespace brisvale
