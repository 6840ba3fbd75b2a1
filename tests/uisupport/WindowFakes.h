// The fakes of what only the windows need, wired once: the end of the program, an error box that
// records, the guard on them and a scripted file chooser; with the game's fake services, the
// dependencies that the windows are made with.
#pragma once

#include "FakeServices.h"
#include "RecordingErrorBox.h"
#include "SavedGames.h"
#include "platform/DefaultHandler.h"
#include "platform/Shutdown.h"
#include "ui/FormDependencies.h"

namespace brisvale::test {

struct TWindowFakes {
    // The guard shows its errors in the recording box, or in the one given.
    explicit TWindowFakes(IErrorBox* errorBox = nullptr)
        : Guard(errorBox != nullptr ? *errorBox : Errors, Shutdown)
    {}

    TFormDependencies Dependencies(const TGameServices& services, IFileChooser& files)
    {
        return {services, files, Guard, Shutdown};
    }
    TFormDependencies Dependencies(const TGameServices& services)
    {
        return Dependencies(services, Files);
    }

    TShutdown Shutdown;
    TRecordingErrorBox Errors;
    TScriptedChooser Files;
    TDefaultHandler Guard;
};

} // namespace brisvale::test
