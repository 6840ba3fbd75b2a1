// How an ended game leaves the screen: in the program, the main window closes and the program ends.
#pragma once

namespace brisvale {

class IGameEnding {
public:
    virtual ~IGameEnding() = default;

    // Called once per game, after its last message.
    virtual void CloseGame() = 0;
};

} // namespace brisvale
