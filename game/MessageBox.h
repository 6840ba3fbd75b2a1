// The game's message box: modal in the program, and the clocks keep ticking while it is open.
#pragma once

#include <string>

namespace brisvale {

class IMessageBox {
public:
    virtual ~IMessageBox() = default;

    // Returns when the player has closed the box, or at once when the program is ending. Clock
    // ticks, and with them further messages, may run while it is open.
    virtual void ShowMessage(const std::string& text) = 0;
};

} // namespace brisvale
