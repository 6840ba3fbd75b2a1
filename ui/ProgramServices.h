// What the windows run on in the program: the QTimer clocks, the message and error boxes, the two
// file dialogs, the run's random generator and the shutdown that ends it all.
#pragma once

#include "DialogFileChooser.h"
#include "FormServices.h"
#include "game/Random.h"
#include "platform/Boxes.h"
#include "platform/DefaultHandler.h"
#include "platform/Shutdown.h"
#include "platform/TimerClock.h"

#include <chrono>
#include <cstdint>

namespace brisvale {

// What the generator is reseeded from: the low 32 bits of the steady high-resolution clock.
inline std::uint32_t HighResolutionSeed()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks);
}

class TProgramServices {
public:
    TProgramServices() = default;
    TProgramServices(const TProgramServices&) = delete;
    TProgramServices& operator=(const TProgramServices&) = delete;

    TFormServices Services()
    {
        return {dayClock_, hungerClock_, boredomClock_, messages_,
                files_,    random_,      guard_,        shutdown_};
    }

private:
    TShutdown shutdown_;
    TTimerClock dayClock_;
    TTimerClock hungerClock_;
    TTimerClock boredomClock_;
    TModalMessageBox messages_{shutdown_};
    TErrorBox errorBox_;
    TDefaultHandler guard_{errorBox_, shutdown_};
    TDialogFileChooser files_{shutdown_};
    TLinearRandom random_{HighResolutionSeed};
};

} // namespace brisvale
