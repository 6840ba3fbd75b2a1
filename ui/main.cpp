// Brisvale: the victory-condition dialog, then the game in its window until a victory, a death or
// the exit command.
#include "Program.h"
#include "ProgramServices.h"
#include "platform/Boxes.h"
#include "platform/OneSizeWindows.h"
#include "platform/StartupStyle.h"
#include "platform/WindowFont.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// Under Wayland the game runs through XWayland where the session has it. Qt 6.4's Wayland plugin
// draws the windows' frames itself, with minimise, maximise and close buttons on every window
// whatever its flags: the victory-condition dialog, which only its buttons may close, and the boxes
// would show border icons that they do not have. Through XWayland the compositor's window manager
// frames them from the hints that the windows give, as an X11 window manager does (Mutter and KWin
// leave out the buttons that a window does not allow; Weston draws its own set). A platform that
// the player names (QT_QPA_PLATFORM, -platform) is used as named, and where the X server cannot be
// reached Qt goes on to its Wayland plugin, the next in the list; there TOneSizeWindows keeps a
// maximise from ending the game.
void PreferXWaylandUnderWayland()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    PreferXWaylandUnderWayland();
    // On X11, Qt's shared-memory backing store waits for a round trip to the server before it
    // repaints a region whose last copy may still be in flight: at every clock tick the gauges and
    // labels repaint, and the wait wakes the program two more times. The windows are small, so
    // their pixels go through the X connection instead; other platforms ignore the setting.
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QApplication::setStyle(new brisvale::TStartupStyle); // the application takes ownership
    const brisvale::TOneSizeWindows oneSize;
    brisvale::AddBuiltInFonts();
    // The title is the caption of the main window and of every box. No display name is set: Qt
    // would append it to every window's caption.
    QApplication::setApplicationName(QString::fromLatin1(brisvale::ApplicationTitle));
    // Lets the desktop match the windows to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(BRISVALE_APP_ID));
    // Qt's own file dialogs speak the desktop's language, as the system's dialogs would.
#ifdef BRISVALE_BUILT_IN_TRANSLATIONS
    const QString qtTranslations = QStringLiteral(":/translations");
#else
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), qtTranslations)) {
        QApplication::installTranslator(&qtTexts);
    }

    int status = 0;
    {
        brisvale::TProgramServices services;
        brisvale::TProgram program(services.Services());
        if (program.Start()) {
            status = QApplication::exec();
        }
    }
    // Qt 6.4's Wayland plugin at times waits for ever in its display's destructor as the application
    // goes (its event thread stays in wl_display_read_events), and the game that the player closed
    // would go on running unseen. With the windows gone nothing is left to do (a game is saved only
    // by the Save command), so there the program ends before the application is torn down.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
