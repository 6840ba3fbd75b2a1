// The built program's start-up, as a player or a desktop starts it: its command line, no display at
// all, and a session with no bus and no runtime folder, which it must leave as it found it.
#include "ProgramRun.h"
#include "QtScratchFolder.h"
#include "RowName.h"
#include "XvfbWindows.h"
#include "game/GameState.h"
#include "savegame/SaveFormat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace brisvale::test {
namespace {

using test::PrintTo;

// Every entry under a folder, folders too, but the font cache, which the system's font library
// keeps in HOME; one line, for a readable failure.
std::string EntriesUnder(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = QDir(folder).relativeFilePath(it.next());
        if (entry != ".cache" && !entry.startsWith(".cache/fontconfig")) {
            entries << entry;
        }
    }
    return entries.join(QStringLiteral(", ")).toStdString();
}

QStringList EntriesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// The processes whose environment holds this line: the program's children and whatever they
// started, all of which inherit it.
QList<pid_t> ProcessesMarked(const QByteArray& marker)
{
    QList<pid_t> marked;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (isPid && environ.open(QIODevice::ReadOnly) &&
            environ.readAll().split('\0').contains(marker)) {
            marked << pid;
        }
    }
    return marked;
}

// How the program is run: the session's environment as a desktop session without a bus would
// give it (no DBUS_SESSION_BUS_ADDRESS, no XDG_RUNTIME_DIR), with a fresh HOME, temp folder and
// working folder, and a line of its own by which its descendants are found.
struct TRun : TProgramRun {
    explicit TRun(const QStringList& arguments = {}) : Arguments(arguments)
    {
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
            Environment.remove(QString::fromLatin1(name));
        }
        Environment.insert(QStringLiteral("TMPDIR"), Temp.QtPath());
        Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const auto [name, value] = Marker();
        Environment.insert(name, value);
    }
    ~TRun()
    {
        Stop();
        for (const pid_t left : ProcessesMarked(MarkerLine())) {
            kill(left, SIGKILL);
        }
    }

    std::pair<QString, QString> Marker() const { return {"BRISVALE_TEST_RUN", Id}; }
    QByteArray MarkerLine() const { return ("BRISVALE_TEST_RUN=" + Id).toUtf8(); }

    // The program runs as "nobody" (when the test runs as root), for whom HOME is read-only.
    void AsAnOrdinaryUserWithAReadOnlyHome()
    {
        if (geteuid() != 0) {
            QFile::setPermissions(Home.QtPath(), QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        const passwd* nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr) << "no user \"nobody\" to run the game as";
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // HOME stays root's: nobody may read it, not write in it.
        QFile::setPermissions(Home.QtPath(), open);
        for (const TQtScratchFolder* own : {&Temp, &Folder}) {
            ASSERT_EQ(chown(own->QtPath().toLocal8Bit().constData(), uid, gid), 0);
        }
        // The X server's key, where nobody can read it; and the program, which nobody may not
        // reach where root's own folders hold it (root's home is 0700).
        QFile::setPermissions(Keys.QtPath(), open);
        const QString program = Keys.QtFilePath("brisvale");
        ASSERT_TRUE(QFile::copy(ProgramPath, program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        ProgramPath = program;
        const QString key = Keys.QtFilePath("Xauthority");
        ASSERT_TRUE(QFile::copy(Environment.value("XAUTHORITY"), key));
        QFile::setPermissions(key, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        Environment.insert(QStringLiteral("XAUTHORITY"), key);
        AsUser = [uid, gid] {
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
                _exit(125);
            }
        };
        Program.setChildProcessModifier(AsUser);
    }

    // What the system's font library says on the standard error where the program runs, on its
    // own (fc-list, as the same user in the same environment): with a stale system font cache and
    // no writable cache folder, fontconfig says so, whoever uses it.
    QByteArray FontLibrarySays()
    {
        QProcess fonts;
        fonts.setWorkingDirectory(Folder.QtPath());
        fonts.setProcessEnvironment(Environment);
        if (AsUser) {
            fonts.setChildProcessModifier(AsUser);
        }
        fonts.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
        EXPECT_TRUE(fonts.waitForFinished(WaitMs)) << "fc-list did not run or end";
        return fonts.readAllStandardError();
    }

    void Start() { TProgramRun::Start(Arguments); }
    // Runs the program to its end, which must come by itself within a few seconds.
    void Finish(int withinMs = 5000)
    {
        ASSERT_TRUE(Program.waitForFinished(withinMs)) << "the program is still running";
        Output = Program.readAllStandardOutput();
        Errors = Program.readAllStandardError();
    }
    void ExpectEnded(int status)
    {
        EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Program.exitCode(), status) << Errors.toStdString();
    }

    QStringList Arguments;
    QString Id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    TQtScratchFolder Temp, Keys;
    std::function<void()> AsUser;
    QByteArray Output, Errors;
};

// The lines of what the program said that the system's font library does not say by itself too.
std::string BeyondTheFontLibrarys(const QByteArray& said, const QByteArray& fontLibrarySays)
{
    const QList<QByteArray> itsOwn = fontLibrarySays.split('\n');
    QByteArray beyond;
    for (const QByteArray& line : said.split('\n')) {
        if (!line.isEmpty() && !itsOwn.contains(line)) {
            beyond += line + '\n';
        }
    }
    return beyond.toStdString();
}

std::optional<QString> VictoryDialog()
{
    return WaitForWindow("Условия победы :");
}

// The standard error holds exactly one line, which begins so.
void ExpectOneLine(const QByteArray& errors, const char* beginning)
{
    EXPECT_TRUE(errors.startsWith(beginning)) << errors.toStdString();
    EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
    EXPECT_TRUE(errors.endsWith('\n')) << errors.toStdString();
}

struct TOptionCase {
    const char* Name;
    const char* option;
};
const TOptionCase Leaving[] = {{"Help", "--help"}, {"Version", "--version"}};
using CommandLineLeaving = testing::TestWithParam<TOptionCase>;

// --help and --version print and leave with status 0, whatever the display.
TEST_P(CommandLineLeaving, HelpAndVersionPrintAndLeave)
{
    const char* option = GetParam().option;
    TRun run({option});
    run.Start();
    run.Finish();
    run.ExpectEnded(0);
    EXPECT_EQ(run.Errors.toStdString(), "");
    if (std::string_view(option) == "--version") {
        EXPECT_EQ(run.Output.toStdString(), "brisvale " BRISVALE_VERSION "\n");
    } else {
        EXPECT_TRUE(run.Output.startsWith("usage: brisvale [--help | --version | [--] "));
        EXPECT_GT(run.Output.count('\n'), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(, CommandLineLeaving, testing::ValuesIn(Leaving), TRowName());

struct TRefusedCase {
    const char* Name;
    QStringList arguments;
};
const TRefusedCase Refused[] = {
    {"Fullscreen", {"--fullscreen"}},      {"QtsReverse", {"-reverse"}},
    {"QtsStyle", {"-style", "fusion"}},    {"QtsPlatform", {"-platform", "offscreen"}},
    {"QtsDisplay", {"-display", ":0"}},    {"QtsWindowGeometry", {"-qwindowgeometry", "10x10"}},
    {"TwoSavedGames", {"a.gaz", "b.gaz"}}, {"VersionAndHelp", {"--version", "--help"}},
};
using CommandLineRefused = testing::TestWithParam<TRefusedCase>;

// Any other option, Qt's own included, is refused with one line and status 2, though a display is
// there on which Qt would have honoured it.
TEST_P(CommandLineRefused, OtherOptionsAndQtsOwnAreRefused)
{
    const QStringList& arguments = GetParam().arguments;
    TRun run(arguments);
    run.Start();
    run.Finish();
    run.ExpectEnded(2);
    ExpectOneLine(run.Errors, "brisvale: ");
    EXPECT_TRUE(run.Errors.contains("; usage: brisvale [")) << run.Errors.toStdString();
    EXPECT_EQ(run.Output.toStdString(), "");
    EXPECT_EQ(EntriesUnder(run.Folder.QtPath()), "");
}

INSTANTIATE_TEST_SUITE_P(, CommandLineRefused, testing::ValuesIn(Refused), TRowName());

// The name of a display that nothing answers: the first free number counting down from the top.
QString DisplayOfNoServer()
{
    for (int number = 9999; number > 1000; --number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            return QStringLiteral(":%1").arg(number);
        }
    }
    return QStringLiteral(":9999");
}

enum class EDisplay { Unset, OfNoServer };
struct TNoDisplayCase {
    const char* Name;
    const char* platform; // none: Qt's default, X11
    EDisplay display;
    const char* says;
};
// clang-format off
const TNoDisplayCase NoDisplays[] = {
    {.Name = "DisplayUnset",      .platform = nullptr,   .display = EDisplay::Unset,      .says = "brisvale: no display could be opened (DISPLAY not set, WAYLAND_DISPLAY not set)"},
    {.Name = "DisplayOfNoServer", .platform = nullptr,   .display = EDisplay::OfNoServer, .says = "brisvale: no display could be opened (DISPLAY=:"},
    {.Name = "NoCompositor",      .platform = "wayland", .display = EDisplay::Unset,      .says = "brisvale: no display could be opened (QT_QPA_PLATFORM=wayland, DISPLAY not set"},
};
// clang-format on
using NoDisplay = testing::TestWithParam<TNoDisplayCase>;

// Without a display, for the X11 platform (DISPLAY unset, or naming no server) and the Wayland one
// (no compositor), one line says so and the program leaves with status 1, without a core dump.
TEST_P(NoDisplay, OneLineAndStatusOne)
{
    const TNoDisplayCase& c = GetParam();
    TRun run;
    if (c.platform != nullptr) {
        run.Environment.insert("QT_QPA_PLATFORM", c.platform);
    } else {
        run.Environment.remove("QT_QPA_PLATFORM");
    }
    run.Environment.remove("WAYLAND_DISPLAY");
    // A runtime folder where a compositor's socket would be, with none in it.
    run.Environment.insert("XDG_RUNTIME_DIR", run.Keys.QtPath());
    if (c.display == EDisplay::OfNoServer) {
        run.Environment.insert("DISPLAY", DisplayOfNoServer());
    } else {
        run.Environment.remove("DISPLAY");
    }
    run.Start();
    run.Finish();
    run.ExpectEnded(1);
    ExpectOneLine(run.Errors, c.says);
    EXPECT_EQ(EntriesUnder(run.Folder.QtPath()), "");
}

INSTANTIATE_TEST_SUITE_P(, NoDisplay, testing::ValuesIn(NoDisplays), TRowName());

enum class EHome { Fresh, Unset, ReadOnly };
struct THomeCase {
    const char* Name;
    EHome home;
};
const THomeCase Homes[] = {
    {"FreshHome", EHome::Fresh}, {"NoHome", EHome::Unset}, {"ReadOnlyHome", EHome::ReadOnly}};
using NoBusOfItsOwnAtHome = testing::TestWithParam<THomeCase>;

// A game played where the session has no bus and no runtime folder: a condition chosen, the open
// dialog opened and cancelled, then the exit command. Nothing of it outlives it (no bus of its
// own), and HOME, the temp folder and the working folder hold nothing new, nor does the root
// folder where HOME is unset; nothing is said on the standard error but what the system's font
// library says there of itself. With a HOME, without one, and
// with a HOME that the player may not write in.
TEST_P(NoBusOfItsOwnAtHome, NothingOutlivesTheGameAndNothingIsLeft)
{
    const EHome home = GetParam().home;
    TRun run;
    if (home == EHome::Unset) {
        run.Environment.remove("HOME");
    }
    if (home == EHome::ReadOnly) {
        run.AsAnOrdinaryUserWithAReadOnlyHome();
    }
    const passwd* user = getpwuid(geteuid());
    const QString usersHome = user != nullptr ? QString::fromLocal8Bit(user->pw_dir) : "/";
    const QStringList rootBefore = EntriesIn("/");
    const QStringList usersHomeBefore = EntriesIn(usersHome);
    run.Start();

    const std::optional<QString> dialog = VictoryDialog();
    ASSERT_TRUE(dialog);
    ClickDialogButton(*dialog, EDialogButton::Money);
    const std::optional<QString> main = WaitForWindow("Brisvale", MainWindowSize());
    ASSERT_TRUE(main);
    KeyTo(*main, "ctrl+l");
    const std::optional<QString> open = WaitForWindow("Open");
    ASSERT_TRUE(open);
    KeyTo(*open, "Escape");
    ASSERT_TRUE(WaitUntil([] { return WindowsTitled("Open").isEmpty(); }));
    KeyTo(*main, "ctrl+c");
    run.Finish();
    run.ExpectEnded(0);

    EXPECT_EQ(ProcessesMarked(run.MarkerLine()), QList<pid_t>{});
    EXPECT_EQ(BeyondTheFontLibrarys(run.Errors, run.FontLibrarySays()), "");
    EXPECT_EQ(EntriesUnder(run.Home.QtPath()), "");
    EXPECT_EQ(EntriesUnder(run.Temp.QtPath()), "");
    EXPECT_EQ(EntriesUnder(run.Folder.QtPath()), "");
    if (home == EHome::Unset) {
        EXPECT_EQ(EntriesIn("/").join(' ').toStdString(), rootBefore.join(' ').toStdString());
        EXPECT_EQ(EntriesIn(usersHome).join(' ').toStdString(),
                  usersHomeBefore.join(' ').toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(, NoBusOfItsOwnAtHome, testing::ValuesIn(Homes), TRowName());

// The processes connected to a bus, by its address.
QList<qint64> ClientsOfBus(const QString& address)
{
    const auto ask = [&](const QStringList& call) {
        QProcess send;
        send.start("dbus-send",
                   QStringList{"--bus=" + address, "--print-reply", "--dest=org.freedesktop.DBus",
                               "/org/freedesktop/DBus"} +
                       call);
        send.waitForFinished(WaitMs);
        return QString::fromUtf8(send.readAllStandardOutput());
    };
    QList<qint64> clients;
    for (const QString& line : ask({"org.freedesktop.DBus.ListNames"}).split('\n')) {
        const QString name = line.trimmed().remove("string ").remove('"');
        if (name.startsWith(':')) {
            const QString pid =
                ask({"org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + name});
            clients << pid.section("uint32 ", 1).trimmed().toLongLong();
        }
    }
    return clients;
}

// Where the session bus is found only in the runtime folder (XDG_RUNTIME_DIR/bus, as a systemd
// user session has it, with no DBUS_SESSION_BUS_ADDRESS), the game uses that bus, on which a screen
// reader reaches it, and starts none of its own.
TEST(NoBusOfItsOwn, TheBusInTheRuntimeFolderIsTheOneUsed)
{
    TRun run;
    const QString address = "unix:path=" + run.Keys.QtFilePath("bus");
    QProcess bus;
    bus.start("dbus-daemon", {"--session", "--nofork", "--address=" + address});
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(run.Keys.QtFilePath("bus")); }));
    run.Environment.insert("XDG_RUNTIME_DIR", run.Keys.QtPath());
    run.Start();
    const std::optional<QString> dialog = VictoryDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(WaitUntil([&] { return ClientsOfBus(address).contains(run.Program.processId()); }));
    ClickDialogButton(*dialog, EDialogButton::Exit);
    run.Finish();
    run.ExpectEnded(0);
    EXPECT_EQ(ProcessesMarked(run.MarkerLine()), QList<pid_t>{});
    bus.terminate();
    bus.waitForFinished(WaitMs);
}

// A game with a condition of its own that no fresh game has, written where the test can name it.
std::string SavedGameBytes()
{
    TGameState saved;
    saved.Money = 4321;
    saved.Knowledge = 42;
    saved.VictoryCondition = "Знания = 100";
    return FormatSavedGame(saved);
}

void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct TSavedGameLineCase {
    const char* Name;
    QStringList arguments; // the last names the saved game
};
const TSavedGameLineCase SavedGameLines[] = {
    {"CyrillicName", {"Игра.gaz"}},
    {"DashNameAfterTheEndOfOptions", {"--", "-игра.gaz"}},
};
using SavedGameOnTheCommandLine = testing::TestWithParam<TSavedGameLineCase>;

// A saved game named on the command line (a Cyrillic name, or one that begins with "-" after
// "--") is played at once: the main window comes with no victory-condition dialog, and the game it
// saves is the one loaded.
TEST_P(SavedGameOnTheCommandLine, IsPlayedAtOnce)
{
    const QStringList& arguments = GetParam().arguments;
    TRun run(arguments);
    WriteFile(run.Folder.QtFilePath(arguments.back()), SavedGameBytes());
    run.Start();
    const std::optional<QString> main = WaitForWindow("Brisvale", MainWindowSize());
    ASSERT_TRUE(main);
    EXPECT_TRUE(WindowsTitled("Условия победы :").isEmpty());
    KeyTo(*main, "ctrl+s");
    const std::optional<QString> save = WaitForWindow("Save As");
    ASSERT_TRUE(save);
    ChooseFileIn(*save, "Save As", "check.gaz");
    // The file is written once the dialog has gone.
    const QString check = run.Folder.QtFilePath("check.gaz");
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(check); }));
    KeyTo(*main, "ctrl+c");
    run.Finish();
    run.ExpectEnded(0);
    QFile file(check);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const TGameState played = ParseSavedGame(bytes.toStdString());
    EXPECT_EQ(played.Money, 4321);
    EXPECT_EQ(played.Knowledge, 42);
    EXPECT_EQ(played.VictoryCondition, "Знания = 100");
    // The save dialog, too, made no folder of Qt's in the temp folder.
    EXPECT_EQ(EntriesUnder(run.Temp.QtPath()), "");
}

INSTANTIATE_TEST_SUITE_P(, SavedGameOnTheCommandLine, testing::ValuesIn(SavedGameLines),
                         TRowName());

struct TUnloadableCase {
    const char* Name;
    bool missing; // or malformed
};
const TUnloadableCase Unloadable[] = {{"Malformed", false}, {"Missing", true}};
using SavedGameOnTheCommandLineUnloadable = testing::TestWithParam<TUnloadableCase>;

// A saved game named on the command line that cannot be loaded (malformed, or missing): the error
// box first, with no dialog behind it, and once it is closed the victory-condition dialog, as at
// every start.
TEST_P(SavedGameOnTheCommandLineUnloadable, ThatFailsShowsTheErrorBoxThenTheDialog)
{
    const bool missing = GetParam().missing;
    TRun run({"game.gaz"});
    if (!missing) {
        WriteFile(run.Folder.QtFilePath("game.gaz"), "12\r\n");
    }
    run.Start();
    const std::optional<QString> box = WaitForWindow("Brisvale");
    ASSERT_TRUE(box);
    EXPECT_NE(WindowSize(*box), MainWindowSize());
    EXPECT_TRUE(WindowsTitled("Условия победы :").isEmpty());
    KeyTo(*box, "Return");
    const std::optional<QString> dialog = VictoryDialog();
    ASSERT_TRUE(dialog);
    ClickDialogButton(*dialog, EDialogButton::Exit);
    run.Finish();
    run.ExpectEnded(0);
}

INSTANTIATE_TEST_SUITE_P(, SavedGameOnTheCommandLineUnloadable, testing::ValuesIn(Unloadable),
                         TRowName());

} // namespace
} // namespace brisvale::test
