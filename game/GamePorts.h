// The seam between the rules and everything outside them: the ports a game is handed, in one place.
#pragma once

#include "Clock.h"
#include "Display.h"
#include "GameEnding.h"
#include "MessageBox.h"
#include "Random.h"

namespace brisvale {

// What the game runs on that the program supplies from outside its windows: the three clocks, the
// message box it shows its messages in and the generator it draws from.
struct TGameServices {
    IClock& DayClock;
    IClock& HungerClock;
    IClock& BoredomClock;
    IMessageBox& MessageBox;
    IRandom& Random;
};

// The game's ports to everything outside the rules: its services, and the display it shows its
// values on and the ending that closes it, which the main window is.
struct TGamePorts : TGameServices {
    IDisplay& Display;
    IGameEnding& Ending;
};

} // namespace brisvale
