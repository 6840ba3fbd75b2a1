// The end of the program: once the game has ended, every open box and dialog closes and none opens.
#pragma once

namespace brisvale {

// A death or a victory may come while message boxes and file dialogs are stacked, each running a
// loop of its own. Begin closes them all, so that every loop returns to its caller, which then finds
// Started() and does nothing more.
class TShutdown {
public:
    bool Started() const { return started_; }
    void Begin();

private:
    bool started_ = false;
};

} // namespace brisvale
