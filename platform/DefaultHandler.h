// The application's default handler: the one guard that every button, menu, shortcut and clock
// handler runs in.
#pragma once

#include <functional>

namespace brisvale {

class IErrorBox;
class TShutdown;

// Catches whatever a handler raises (the game's EGameError, or anything else, which must never
// reach Qt's event loop), shows its text in the error box and returns to the loop. Once the program
// is ending no handler runs and no box opens.
class TDefaultHandler {
public:
    TDefaultHandler(IErrorBox& errorBox, const TShutdown& shutdown)
        : errorBox_(errorBox),
          shutdown_(shutdown)
    {}

    void Run(const std::function<void()>& handler) noexcept;

    // The handler wrapped in the guard, for a signal connection or a clock's tick.
    std::function<void()> Guarded(std::function<void()> handler);

private:
    IErrorBox& errorBox_;
    const TShutdown& shutdown_;
};

} // namespace brisvale
