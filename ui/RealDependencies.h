// The program's real dependencies, made and owned in one place: the QTimer clocks, the message and
// error boxes, the two file dialogs, the run's random generator and the shutdown that ends it all.
#pragma once

#include "DialogFileChooser.h"
#include "FormDependencies.h"
#include "game/Random.h"
#include "platform/DefaultHandler.h"
#include "platform/MessageBoxes.h"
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

// Built once in main, before the windows, and outliving them.
class TRealDependencies {
public:
    TRealDependencies() = default;
    TRealDependencies(const TRealDependencies&) = delete;
    TRealDependencies& operator=(const TRealDependencies&) = delete;

    TFormDependencies Dependencies()
    {
        return {{dayClock_, hungerClock_, boredomClock_, messages_, random_},
                files_,
                guard_,
                shutdown_};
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
