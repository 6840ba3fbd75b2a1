// Handing the program's pieces to the windows.
#include "ProgramServices.h"

namespace brisvale {

TFormServices TProgramServices::Services()
{
    return {dayClock_, hungerClock_, boredomClock_, messages_, files_, random_, guard_, shutdown_};
}

} // namespace brisvale
