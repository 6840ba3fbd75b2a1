// Ignoring SIGXFSZ where the system has it.
#include "FileSizeSignal.h"

#include <csignal>

namespace brisvale {

void IgnoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace brisvale
