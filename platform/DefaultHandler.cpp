// Running a handler inside the guard.
#include "DefaultHandler.h"

#include "MessageBoxes.h"
#include "Shutdown.h"

#include <exception>
#include <string>
#include <utility>

namespace brisvale {

void TDefaultHandler::Run(const std::function<void()>& handler) noexcept
{
    if (shutdown_.Started()) {
        return;
    }
    std::string message;
    try {
        handler();
        return;
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "Unknown error";
    }
    if (shutdown_.Started()) {
        return; // the game ended while the handler ran: no further box
    }
    // The box runs a loop of its own, so it is shown outside the catch block. It cannot be allowed
    // to raise anything itself (there is no handler above this one).
    try {
        errorBox_.ShowError(ErrorBoxText(message));
    } catch (...) {
    }
}

std::function<void()> TDefaultHandler::Guarded(std::function<void()> handler)
{
    return [this, handler = std::move(handler)] { Run(handler); };
}

} // namespace brisvale
