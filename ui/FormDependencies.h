// The windows' dependencies, everything they get from outside: the game's services, and what only
// the windows need. In the program they are the Qt clocks, boxes and dialogs; in a test virtual
// clocks and fakes, so that minutes of play pass in milliseconds.
#pragma once

#include "game/GamePorts.h"

namespace brisvale {

class IFileChooser;
class TDefaultHandler;
class TShutdown;

struct TFormDependencies : TGameServices {
    IFileChooser& Files;
    TDefaultHandler& Guard; // every handler runs inside it
    TShutdown& Shutdown;    // begun when the game ends
};

} // namespace brisvale
