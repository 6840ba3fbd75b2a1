// Brisvale: the victory-condition dialog, then the game in its window until a victory, a death or
// the exit command.
#include "CommandLine.h"
#include "Program.h"
#include "RealDependencies.h"
#include "platform/MessageBoxes.h"
#include "platform/NoOverflowIconStyle.h"
#include "platform/OneSizeWindows.h"
#include "platform/WindowFont.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Under Wayland the game runs through XWayland where the session has it. Qt 6.4's Wayland plugin
// draws the windows' frames itself, with minimise, maximise and close buttons on every window
// whatever its flags: the victory-condition dialog, which only its buttons may close, and the boxes
// would show border icons that they do not have. Through XWayland the compositor's window manager
// frames them from the hints that the windows give, as an X11 window manager does (Mutter and KWin
// leave out the buttons that a window does not allow; Weston draws its own set). A platform that
// the player names (QT_QPA_PLATFORM) is used as named, and where the X server cannot be
// reached Qt goes on to its Wayland plugin, the next in the list; there TOneSizeWindows keeps a
// maximise from ending the game. Debian 13's Qt 6.8 runs the same way (tests/desktop tries both);
// the preference can go when the oldest Qt we build on frames its Wayland windows with only the
// buttons that they allow.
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

// With no session bus, the bus library would start one (dbus-launch's autolaunch) when Qt's
// accessibility bridge asks for it: a dbus-daemon that outlives the game, with files in HOME and
// the temp folder. "disabled:" is an address that no bus answers, so the game goes without a bus,
// as it goes without a screen reader where there is no session for one.
void KeepOffAnyBusOfItsOwn()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !SessionBusInRuntimeFolder()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
}

// Where the session has no runtime folder (XDG_RUNTIME_DIR), Qt makes one of its own in the temp
// folder as the application opens, and leaves it there. For that moment the temp folder is one
// in which no folder can be made; Qt then goes without, as it goes without a flatpak's files.
constexpr char NoTempFolder[] = "/dev/null";

class TNoRuntimeFolderMade {
public:
    TNoRuntimeFolderMade()
        : active_(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")),
          hadTemp_(qEnvironmentVariableIsSet("TMPDIR")),
          temp_(qgetenv("TMPDIR"))
    {
        if (active_) {
            qputenv("TMPDIR", NoTempFolder);
        }
    }
    ~TNoRuntimeFolderMade()
    {
        if (active_ && hadTemp_) {
            qputenv("TMPDIR", temp_);
        } else if (active_) {
            qunsetenv("TMPDIR");
        }
    }
    TNoRuntimeFolderMade(const TNoRuntimeFolderMade&) = delete;
    TNoRuntimeFolderMade& operator=(const TNoRuntimeFolderMade&) = delete;

    // Qt's warnings that it has none, which tell the player nothing.
    static bool IsWarningOfIt(const QString& text)
    {
        return text.startsWith(QStringLiteral("QStandardPaths: ")) &&
               text.contains(QStringLiteral("'%1/runtime-").arg(QLatin1String(NoTempFolder)));
    }

private:
    bool active_;
    bool hadTemp_;
    QByteArray temp_;
};
#endif

// While the application opens its display, Qt's messages are held back, and finding no display
// ends the program with one line and status 1: Qt would abort with a core dump after advice to
// reinstall. Once the application is open, the messages held pass on to Qt's own handler, as all
// later ones do.
class TStartUpMessages {
public:
    static void Install() { qtHandler_ = qInstallMessageHandler(&Handle); }

    // Opens the application, or ends the program with status 1 where there is no display.
    static std::unique_ptr<QApplication> OpenApplication(char* programName)
    {
        // Qt keeps a reference to the count: both live as long as the program.
        static int count = 1;
        static char* arguments[] = {programName, nullptr};
        Opening(true);
        std::unique_ptr<QApplication> application;
        {
#ifndef _WIN32
            const TNoRuntimeFolderMade noRuntimeFolder;
#endif
            application = std::make_unique<QApplication>(count, arguments);
        }
        for (const THeldMessage& message : Opening(false)) {
#ifndef _WIN32
            if (TNoRuntimeFolderMade::IsWarningOfIt(message.Text)) {
                continue;
            }
#endif
            const QMessageLogContext context(message.File.constData(), message.Line,
                                             message.Function.constData(),
                                             message.Category.constData());
            qtHandler_(message.Type, context, message.Text);
        }
        return application;
    }

private:
    struct THeldMessage {
        QtMsgType Type;
        QByteArray File, Function, Category;
        int Line;
        QString Text;
    };

    // Begins or ends the opening; at its end, the messages held.
    static std::vector<THeldMessage> Opening(bool opening)
    {
        const std::lock_guard lock(mutex_);
        openingDisplay_ = opening;
        return std::exchange(held_, {});
    }

    // Qt's threads (its D-Bus connection's among them) may write while the application opens.
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        {
            const std::lock_guard lock(mutex_);
            if (openingDisplay_ && type == QtFatalMsg) {
                std::fprintf(stderr, "brisvale: no display could be opened (%s)\n",
                             DisplaysTried().constData());
                std::_Exit(1);
            }
            if (openingDisplay_) {
                held_.push_back(
                    {type, context.file, context.function, context.category, context.line, text});
                return;
            }
        }
        qtHandler_(type, context, text);
    }

    // The settings that name the display, as the player may check them.
    static QByteArray DisplaysTried()
    {
        QByteArray tried;
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            const QByteArray value = qgetenv(name);
            if (value.isEmpty() && name[0] == 'Q') {
                continue; // Qt's default platform
            }
            if (!tried.isEmpty()) {
                tried += ", ";
            }
            tried += name;
            tried += value.isEmpty() ? QByteArray(" not set") : "=" + value;
        }
        return tried;
    }

    // A message handler is a plain function: what it works with can only be static.
    static inline QtMessageHandler qtHandler_ = nullptr;
    static inline std::mutex mutex_;
    static inline bool openingDisplay_ = false;
    static inline std::vector<THeldMessage> held_;
};

} // namespace

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // Past the file-size limit (ulimit -f) a save then fails with its reason in the error box,
    // instead of the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    using EAction = brisvale::TCommandLine::EAction;
    const brisvale::TCommandLine commandLine =
        brisvale::ParseCommandLine(brisvale::ProgramArguments(argc, argv));
    switch (commandLine.Action) {
    case EAction::ShowHelp:
        std::fputs(brisvale::HelpText().c_str(), stdout);
        return 0;
    case EAction::ShowVersion:
        std::fputs(brisvale::VersionText().c_str(), stdout);
        return 0;
    case EAction::Refuse:
        std::fprintf(stderr, "brisvale: %s; %s\n", commandLine.Problem.c_str(),
                     std::string(brisvale::UsageLine).c_str());
        return 2;
    case EAction::Play:
        break;
    }

#ifndef _WIN32
    KeepOffAnyBusOfItsOwn();
#endif
    PreferXWaylandUnderWayland();
    // On X11, Qt's shared-memory backing store waits for a round trip to the server before it
    // repaints a region whose last copy may still be in flight: at every clock tick the gauges and
    // labels repaint, and the wait wakes the program two more times. The windows are small, so
    // their pixels go through the X connection instead; other platforms ignore the setting.
    qputenv("QT_XCB_NO_MITSHM", "1");
    brisvale::ChooseFontRasteriser();
    TStartUpMessages::Install();
    // Qt sees no argument but the program's name: the game's own were read above.
    // A program may be started with no name at all (an empty argv).
    static char fallbackName[] = "brisvale";
    const std::unique_ptr<QApplication> app =
        TStartUpMessages::OpenApplication(argc > 0 ? argv[0] : fallbackName);
    QApplication::setStyle(new brisvale::TNoOverflowIconStyle); // the application takes ownership
    const brisvale::TOneSizeWindows oneSize;
    brisvale::UseWindowFont();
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
        brisvale::TRealDependencies real;
        brisvale::TProgram program(real.Dependencies());
        if (program.Start(commandLine.SavedGame)) {
            status = QApplication::exec();
        }
    }
    // Qt 6.4's Wayland plugin at times waits for ever in its display's destructor as the application
    // goes (its event thread stays in wl_display_read_events), and the game that the player closed
    // would go on running unseen. With the windows gone nothing is left to do (a game is saved only
    // by the Save command), so there the program ends before the application is torn down. Under
    // Qt 6.8 (Debian 13) ending so does no harm either; this can go when Qt 6.4 is no longer the
    // oldest Qt we build on and the Wayland test passes without it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
