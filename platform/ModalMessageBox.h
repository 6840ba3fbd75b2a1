// The game's message box in the program: a modal box captioned "Brisvale" with one OK button.
#pragma once

#include "game/MessageBox.h"

#include <string>

namespace brisvale {

class TShutdown;

// No icon, plain text (a title loaded from a file shows its angle brackets). It runs a loop of its
// own in which the clocks keep ticking, and opens no more once the program is ending.
class TModalMessageBox final : public IMessageBox {
public:
    explicit TModalMessageBox(const TShutdown& shutdown) : shutdown_(shutdown) {}

    void ShowMessage(const std::string& text) override;

private:
    const TShutdown& shutdown_;
};

} // namespace brisvale
