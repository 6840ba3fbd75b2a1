// The built program on a virtual X server, as a player runs it: its windows are found by their
// titles and driven with real clicks and keys (xdotool), and its exit status is checked.
#include "ProgramRun.h"
#include "QtScratchFolder.h"
#include "XvfbWindows.h"
#include "game/GameState.h"
#include "savegame/SaveFormat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

#include <sys/resource.h>

namespace brisvale::test {
namespace {

// What the program says goes to the test's output: a run of minutes may say more than a pipe holds.
struct ProgramUnderXvfb : ::testing::Test, TProgramRun {
    ProgramUnderXvfb() { Program.setProcessChannelMode(QProcess::ForwardedChannels); }
    void SetUp() override { Start(); }
    // The program has ended by itself within a few seconds, with status 0.
    void ExpectEndedNormally(int withinMs = 5000)
    {
        ASSERT_TRUE(Program.waitForFinished(withinMs)) << "the program is still running";
        EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Program.exitCode(), 0);
    }
    std::optional<QString> Dialog() { return WaitForWindow("Условия победы :"); }

    // Every file under the program's HOME but the font cache, which the system's font library keeps.
    QStringList FilesInHome() const
    {
        QStringList files;
        QDirIterator it(Home.QtPath(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(Home.QtPath()).relativeFilePath(it.next());
            if (!file.startsWith(QStringLiteral(".cache/fontconfig/"))) {
                files << file;
            }
        }
        return files;
    }
};

// A click on a victory button in the first window opens the main window, titled "Brisvale" with
// nothing appended, with its client area of 426 x 304; Ctrl+C there ends the program with status 0.
TEST_F(ProgramUnderXvfb, AVictoryButtonOpensTheMainWindow)
{
    const std::optional<QString> dialog = Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(WindowsTitled("Brisvale").isEmpty());
    ClickDialogButton(*dialog, EDialogButton::Money);
    const std::optional<QString> main = WaitForWindow("Brisvale");
    ASSERT_TRUE(main);
    EXPECT_EQ(WindowSize(*main), MainWindowSize());
    EXPECT_EQ(Xdotool({"getwindowname", *main}), "Brisvale");
    EXPECT_TRUE(WindowsTitled("Условия победы :").isEmpty());
    KeyTo(*main, "ctrl+c");
    ExpectEndedNormally();
}

// "Выход" in the first window ends the program before any main window shows.
TEST_F(ProgramUnderXvfb, ExitInTheFirstWindowEndsTheProgram)
{
    const std::optional<QString> dialog = Dialog();
    ASSERT_TRUE(dialog);
    ClickDialogButton(*dialog, EDialogButton::Exit);
    ExpectEndedNormally();
}

// A death while a message box lies over the save dialog ends the program as soon as its message
// is closed: no further message, status 0, and nothing saved, not even the dialogs' settings.
TEST_F(ProgramUnderXvfb, ADeathOverTheSaveDialogEndsTheProgramAtOnce)
{
    TGameState dying;
    dying.Satiety = 2; // the second hunger tick, 10 s after the start, kills: time to open a dialog
    const std::string bytes = FormatSavedGame(dying);
    QFile file(Folder.QtFilePath("dying.gaz"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();

    const std::optional<QString> dialog = Dialog();
    ASSERT_TRUE(dialog);
    ClickDialogButton(*dialog, EDialogButton::Load);
    const std::optional<QString> open = WaitForWindow("Open");
    ASSERT_TRUE(open);
    ChooseFileIn(*open, "Open", "dying.gaz");
    const std::optional<QString> main = WaitForWindow("Brisvale", MainWindowSize());
    ASSERT_TRUE(main);
    KeyTo(*main, "ctrl+s");
    ASSERT_TRUE(WaitForWindow("Save As"));

    const std::optional<QString> death = WaitForWindow("Brisvale", std::nullopt, {*main});
    ASSERT_TRUE(death);
    KeyTo(*death, "Return");
    ExpectEndedNormally(3000);
    EXPECT_EQ(QDir(Folder.QtPath()).entryList(QDir::Files), QStringList{"dying.gaz"});
    EXPECT_EQ(FilesInHome(), QStringList{});
}

// The program started under a limit on the size of the files it writes (ulimit -f), as some shells
// and sandboxes start it.
struct ProgramUnderAFileSizeLimit : ProgramUnderXvfb {
    static constexpr rlim_t LimitBytes = 40;
    void SetUp() override
    {
        Program.setChildProcessModifier([] {
            const rlimit limit{.rlim_cur = LimitBytes, .rlim_max = LimitBytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        ProgramUnderXvfb::SetUp();
    }
};

// A save past the limit shows the error box and the game goes on: the earlier save is whole, no
// other file is left, and the program ends normally afterwards.
TEST_F(ProgramUnderAFileSizeLimit, ASavePastTheLimitShowsTheErrorBox)
{
    const std::string earlier = FormatSavedGame(TGameState{});
    QFile file(Folder.QtFilePath("game.gaz"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(earlier.data(), static_cast<qint64>(earlier.size()));
    file.close();
    ASSERT_GT(earlier.size(), LimitBytes);

    const std::optional<QString> dialog = Dialog();
    ASSERT_TRUE(dialog);
    ClickDialogButton(*dialog, EDialogButton::Money);
    const std::optional<QString> main = WaitForWindow("Brisvale", MainWindowSize());
    ASSERT_TRUE(main);
    KeyTo(*main, "ctrl+s");
    const std::optional<QString> save = WaitForWindow("Save As");
    ASSERT_TRUE(save);
    ChooseFileIn(*save, "Save As", "game.gaz");
    const std::optional<QString> box = WaitForWindow("Brisvale", std::nullopt, {*main});
    if (!box && Program.waitForFinished(WaitMs)) {
        FAIL() << "the program ended with "
               << (Program.exitStatus() == QProcess::CrashExit ? "signal " : "status ")
               << Program.exitCode();
    }
    ASSERT_TRUE(box);
    KeyTo(*box, "Return");
    QFile saved(Folder.QtFilePath("game.gaz"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), earlier);
    EXPECT_EQ(QDir(Folder.QtPath()).entryList(QDir::Files), QStringList{"game.gaz"});
    KeyTo(*main, "ctrl+c");
    ExpectEndedNormally();
}

} // namespace
} // namespace brisvale::test
