// Finding the session's bus as the bus library would, and naming none where there is none.
#include "SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brisvale {
namespace {

#ifndef _WIN32
// The session bus that the bus library finds by itself where no address is set: the socket "bus"
// in the runtime folder, if it is the player's.
bool SessionBusInRuntimeFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    return !folder.isEmpty() && stat((folder + "/bus").constData(), &bus) == 0 &&
           S_ISSOCK(bus.st_mode) && bus.st_uid == getuid();
}
#endif

} // namespace

void KeepOffAnyBusOfItsOwn()
{
#ifndef _WIN32
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !SessionBusInRuntimeFolder()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
#endif
}

} // namespace brisvale
