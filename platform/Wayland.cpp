// Choosing XWayland before Qt starts, and leaving before its Wayland plugin is torn down.
#include "Wayland.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace brisvale {

void PreferXWaylandUnderWayland()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
#endif
}

bool OnWaylandPlugin()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void EndHereOnWayland(int status)
{
    if (OnWaylandPlugin()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
}

} // namespace brisvale
