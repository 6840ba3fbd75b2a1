// The built program on a virtual X server, as a player runs it: its windows are found by their
// titles and driven with real clicks and keys (xdotool), and its exit status is checked.
#include "Fakes.h"
#include "RecordingErrorBox.h"
#include "VirtualClock.h"
#include "game/GameState.h"
#include "platform/DefaultHandler.h"
#include "platform/Shutdown.h"
#include "savegame/SaveCommands.h"
#include "savegame/SaveFormat.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace brisvale::test {
namespace {

constexpr int WaitMs = 15000;

QString Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(WaitMs);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// The visible windows whose title is exactly this one (xdotool takes a POSIX regular expression).
QStringList WindowsTitled(const QString& title)
{
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        if (QStringLiteral(".[]{}()\\*+?|^$").contains(c)) {
            pattern += QLatin1Char('\\');
        }
        pattern += c;
    }
    pattern += QLatin1Char('$');
    const QString output = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), pattern});
    return output.isEmpty() ? QStringList{} : output.split(QLatin1Char('\n'));
}

QSize WindowSize(const QString& window)
{
    QSize size;
    for (const QString& line : Xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith("WIDTH=")) {
            size.setWidth(line.mid(6).toInt());
        } else if (line.startsWith("HEIGHT=")) {
            size.setHeight(line.mid(7).toInt());
        }
    }
    return size;
}

// Waits for a visible window of that title (and size, if given) to appear.
std::optional<QString> WaitForWindow(const QString& title, std::optional<QSize> size = std::nullopt,
                                     const QStringList& except = {})
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < WaitMs) {
        for (const QString& window : WindowsTitled(title)) {
            if (!except.contains(window) && (!size || WindowSize(window) == *size)) {
                return window;
            }
        }
        QThread::msleep(50);
    }
    ADD_FAILURE() << "no window " << title.toStdString();
    return std::nullopt;
}

void Click(const QString& window, int x, int y)
{
    Xdotool(
        {"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
}

void Key(const QString& keys)
{
    Xdotool({"key", keys});
}

// The size of the main window on this display: its client area of 426 x 304 below the menu bar,
// whose height is measured on a main window made here, with the same font and style.
QSize MainWindowSize()
{
    TVirtualScheduler time;
    TVirtualClock day(time), hunger(time), boredom(time);
    TLog log;
    TRecordingMessages messages(log);
    TScriptedRandom random;
    TRecordingErrorBox errors;
    TShutdown shutdown;
    TDefaultHandler guard(errors, shutdown);
    struct TNoFiles final : IFileChooser {
        std::optional<std::filesystem::path> ChooseFileToSave() override { return std::nullopt; }
        std::optional<std::filesystem::path> ChooseFileToLoad() override { return std::nullopt; }
    } files;
    struct TNoWindows final : IGameWindows {
        void ShowVictoryDialog() override {}
        void ShowAboutBox() override {}
    } windows;
    TForm1 form1({day, hunger, boredom, messages, files, random, guard, shutdown}, windows);
    return {426, 304 + form1.menuBar()->sizeHint().height()};
}

struct ProgramUnderXvfb : ::testing::Test {
    ProgramUnderXvfb()
    {
        Program.setWorkingDirectory(Folder.path());
        // Qt's file dialogs follow the desktop's language; the titles looked for here are English.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LANGUAGE"));
        // A fresh HOME for each run, so that nothing an earlier run left there can change this one.
        environment.insert(QStringLiteral("HOME"), Home.path());
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        Program.setProcessEnvironment(environment);
        Program.setProcessChannelMode(QProcess::ForwardedChannels);
        Program.start(QStringLiteral(BRISVALE_PROGRAM), QStringList{});
        EXPECT_TRUE(Program.waitForStarted(WaitMs));
    }
    ~ProgramUnderXvfb() override
    {
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(WaitMs);
        }
    }
    // The program has ended by itself within a few seconds, with status 0.
    void ExpectEndedNormally(int withinMs = 5000)
    {
        ASSERT_TRUE(Program.waitForFinished(withinMs)) << "the program is still running";
        EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Program.exitCode(), 0);
    }
    std::optional<QString> Dialog() { return WaitForWindow("Условия победы :"); }
    // A click on the victory-condition dialog's button whose top is at `top`: they are all in the
    // middle of the dialog.
    void ClickDialogButton(const QString& dialog, int top)
    {
        Click(dialog, WindowSize(dialog).width() / 2, top + 12);
    }

    // Every file under the program's HOME but the font cache, which the system's font library keeps.
    QStringList FilesInHome() const
    {
        QStringList files;
        QDirIterator it(Home.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(Home.path()).relativeFilePath(it.next());
            if (!file.startsWith(QStringLiteral(".cache/fontconfig/"))) {
                files << file;
            }
        }
        return files;
    }

    QTemporaryDir Home;
    QTemporaryDir Folder;
    QProcess Program;
};

// A click on a victory button in the first window opens the main window, titled "Brisvale" with
// nothing appended, with its client area of 426 x 304; Ctrl+C there ends the program with status 0.
TEST_F(ProgramUnderXvfb, AVictoryButtonOpensTheMainWindow)
{
    const std::optional<QString> dialog = Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(WindowsTitled("Brisvale").isEmpty());
    ClickDialogButton(*dialog, 8); // "Деньги = 10 000"
    const std::optional<QString> main = WaitForWindow("Brisvale");
    ASSERT_TRUE(main);
    EXPECT_EQ(WindowSize(*main), MainWindowSize());
    EXPECT_EQ(Xdotool({"getwindowname", *main}), "Brisvale");
    EXPECT_TRUE(WindowsTitled("Условия победы :").isEmpty());
    Key("ctrl+c");
    ExpectEndedNormally();
}

// "Выход" in the first window ends the program before any main window shows.
TEST_F(ProgramUnderXvfb, ExitInTheFirstWindowEndsTheProgram)
{
    const std::optional<QString> dialog = Dialog();
    ASSERT_TRUE(dialog);
    ClickDialogButton(*dialog, 136); // "Выход"
    ExpectEndedNormally();
}

// A death while a message box lies over the save dialog ends the program as soon as its message
// is closed: no further message, status 0, and nothing saved, not even the dialogs' settings.
TEST_F(ProgramUnderXvfb, ADeathOverTheSaveDialogEndsTheProgramAtOnce)
{
    TGameState dying;
    dying.Satiety = 2; // the second hunger tick, 10 s after the start, kills: time to open a dialog
    const std::string bytes = FormatSavedGame(dying);
    QFile file(Folder.filePath("dying.gaz"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();

    const std::optional<QString> dialog = Dialog();
    ASSERT_TRUE(dialog);
    ClickDialogButton(*dialog, 104); // "Загрузить игру..."
    ASSERT_TRUE(WaitForWindow("Open"));
    Xdotool({"type", "--delay", "10", "dying.gaz"});
    for (int tries = 0; tries < 3 && !WindowsTitled("Open").isEmpty(); ++tries) {
        Key("Return"); // the first may only close the name completer's list
        QThread::msleep(300);
    }
    const std::optional<QString> main = WaitForWindow("Brisvale", MainWindowSize());
    ASSERT_TRUE(main);
    Key("ctrl+s");
    ASSERT_TRUE(WaitForWindow("Save As"));

    const std::optional<QString> death = WaitForWindow("Brisvale", std::nullopt, {*main});
    ASSERT_TRUE(death);
    Key("Return");
    ExpectEndedNormally(3000);
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files), QStringList{"dying.gaz"});
    EXPECT_EQ(FilesInHome(), QStringList{});
}

} // namespace
} // namespace brisvale::test
