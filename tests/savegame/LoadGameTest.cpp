// The Load command: what a file puts into the game, and what a bad file or a cancel leaves alone.
#include "GameHarness.h"
#include "SaveTestSupport.h"
#include "game/Messages.h"
#include "savegame/Cp1251.h"
#include "savegame/SaveCommands.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace brisvale {
namespace {

using namespace std::string_literals; // for bytes with a NUL in them
using testing::DataFile;
using testing::ErrorOf;
using testing::ExampleGame;
using testing::SavedFields;
using testing::ShownPath;
using testing::SystemReason;

// A file of the given lines (UTF-8, written in Windows-1251), each ended by CR LF.
std::string FileOf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += EncodeCp1251(line) + "\r\n";
    }
    return bytes;
}

// The example game's lines, with some of them replaced.
std::vector<std::string> ExampleLines()
{
    return {"12", "35", "640", "27", "2", "Продавец(100$ в день)", "61", "Деньги = 10 000", "true"};
}

class LoadGameTest : public ::testing::Test {
protected:
    LoadGameTest()
    {
        // A game that is neither the start nor the example, so that any change shows.
        TGameState running;
        running.Day = 40;
        running.Money = 3210;
        running.JobTitle = "Дворник(50$ в день)";
        H.Game.Restore(running);
        H.Log.clear();
    }

    // Loads the bytes from a file of the scratch folder, as the player would.
    void Load(std::string_view bytes)
    {
        testing::WriteBytes(Folder / "game.gaz", bytes);
        LoadFrom(Folder / "game.gaz");
    }
    void LoadFrom(const std::filesystem::path& path)
    {
        Chooser.Path = path;
        LoadGame(H.Game, Chooser);
    }
    // A failed load or a cancel leaves every field, every offer and every display as it was.
    void ExpectUnchanged(const TGameState& before)
    {
        EXPECT_EQ(SavedFields(H.Game.State()), SavedFields(before));
        EXPECT_EQ(H.Game.State().JobOfferOpen, before.JobOfferOpen);
        EXPECT_EQ(H.Log, testing::TLog{});
    }

    testing::TScratchFolder Folder;
    testing::TGameHarness H;
    testing::TScriptedChooser Chooser;
};

// The program's own file loads every field and shows it, and so do one with LF line ends and one
// without a line end after the ninth line.
TEST_F(LoadGameTest, TheExampleLoadsWithAnyLineEnds)
{
    for (const char* name : {"example.gaz", "lf-line-ends.gaz", "no-final-line-end.gaz"}) {
        SCOPED_TRACE(name);
        LoadFrom(DataFile(name));
        EXPECT_EQ(SavedFields(H.Game.State()), SavedFields(ExampleGame()));
        EXPECT_EQ(H.Display.Day, 12);
        EXPECT_EQ(H.Display.Satiety, 35);
        EXPECT_EQ(H.Display.Money, 640);
        EXPECT_EQ(H.Display.Knowledge, 27);
        EXPECT_EQ(H.Display.JobTitle, "Продавец(100$ в день)");
        EXPECT_EQ(H.Display.Joy, 61);
        EXPECT_EQ(H.Display.VictoryCondition, "Деньги = 10 000");
        EXPECT_FALSE(H.Display.PCOfferOpen);
        H.Game.Restore(TGameState{});
    }
}

// A load is all or nothing: a file that is short or has a bad number line raises the message of
// its first failing line, and the game is exactly as it was.
TEST_F(LoadGameTest, ABadFileRaisesItsFirstFailureAndChangesNothing)
{
    auto with = [](std::size_t index, std::string text) {
        std::vector<std::string> lines = ExampleLines();
        lines.at(index) = std::move(text);
        return FileOf(lines);
    };
    struct Case { std::string name; std::string bytes; std::string message; };
    const std::vector<Case> cases{
        {"empty file", "", "List index out of bounds (0)"},
        {"eight lines", testing::ReadBytes(DataFile("eight-lines.gaz")), "List index out of bounds (8)"},
        {"NUL in line 8", testing::ReadBytes(DataFile("nul-in-condition.gaz")), "List index out of bounds (8)"},
        {"one line", "12\r\n", "List index out of bounds (1)"},
        {"line 4 not a number", with(3, "abc"), "'abc' is not a valid integer value"},
        {"line 2 bad in a short file", FileOf({"12", "x", "640"}), "'x' is not a valid integer value"},
        {"empty number line", with(0, ""), "'' is not a valid integer value"},
        {"blanks kept in the message", with(2, " 640 "), "' 640 ' is not a valid integer value"},
        {"Cyrillic in the message", with(4, "два"), "'два' is not a valid integer value"},
        {"joy beyond 32 bits", with(6, "2147483648"), "'2147483648' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TGameState before = H.Game.State();
        EXPECT_EQ(ErrorOf([&] { Load(c.bytes); }), c.message);
        ExpectUnchanged(before);
    }
}

// Only exactly "false" loads as no PC, and then the PC offer is open even if the PC had been bought;
// anything else is a bought PC.
TEST_F(LoadGameTest, TheNinthLineIsABoughtPCUnlessItIsExactlyFalse)
{
    struct Case { std::string line; bool hasPC; };
    for (const Case& c : {Case{"false", false}, Case{"true", true}, Case{"False", true}, Case{"TRUE", true},
                          Case{"yes", true}, Case{"", true}, Case{"false ", true}, Case{"0", true}}) {
        for (const bool hadPC : {false, true}) {
            SCOPED_TRACE("'" + c.line + "' over a game " + (hadPC ? "with" : "without") + " a PC");
            TGameState running;
            running.HasPC = hadPC;
            H.Game.Restore(running);
            std::vector<std::string> lines = ExampleLines();
            lines[8] = c.line;
            Load(FileOf(lines));
            EXPECT_EQ(H.Game.State().HasPC, c.hasPC);
            EXPECT_EQ(H.Display.PCOfferOpen, !c.hasPC);
        }
    }
}

// An empty eighth line is no condition: the loaded game cannot be won, where the same game with
// the money condition wins at the next day.
TEST_F(LoadGameTest, AnEmptyEighthLineLoadsAsNoConditionThatCannotBeWon)
{
    struct Case { std::string condition; bool wins; };
    for (const Case& c : {Case{"", false}, Case{"Деньги = 10 000", true}}) {
        SCOPED_TRACE("'" + c.condition + "'");
        testing::TGameHarness h;
        Chooser.Path = Folder / "rich.gaz";
        testing::WriteBytes(*Chooser.Path, FileOf({"5", "100", "20000", "3", "1", "Дворник(50$ в день)", "100",
                                                   c.condition, "false"}));
        LoadGame(h.Game, Chooser);
        EXPECT_EQ(h.Game.State().VictoryCondition, c.condition);
        EXPECT_EQ(h.Display.VictoryCondition, c.condition);

        h.Game.StartClocks();
        h.Time.AdvanceBy(15000);
        EXPECT_EQ(h.Game.Ended(), c.wins);
        EXPECT_EQ(h.Messages.Shown, c.wins ? std::vector<std::string>{std::string(Messages::Victory)}
                                           : std::vector<std::string>{});
    }
}

// Satiety and joy are clamped to 0..100; the other numbers are taken as they are, in any form the
// conversion reads, even when the level and the title disagree.
TEST_F(LoadGameTest, ClampsSatietyAndJoyAndTakesOtherNumbersAsTheyAre)
{
    Load(FileOf({"  0", "150", "-0x10", "+$1F", " 9", "Продавец(100$ в день)", "-7", "", "false"}));
    const TGameState& s = H.Game.State();
    EXPECT_EQ(s.Day, 0);
    EXPECT_EQ(s.Satiety, 100);
    EXPECT_EQ(s.Money, -16);
    EXPECT_EQ(s.Knowledge, 31);
    EXPECT_EQ(s.JobLevel, 9);
    EXPECT_EQ(s.Joy, 0);
    EXPECT_EQ(H.Display.Satiety, 100);
    EXPECT_EQ(H.Display.Joy, 0);

    Load(FileOf({"1", "-1", "1", "1", "1", "", "101", "", "false"}));
    EXPECT_EQ(H.Game.State().Satiety, 0);
    EXPECT_EQ(H.Game.State().Joy, 100);
}

// The job offers, the clocks and the pause mark are not in the file: a load leaves them as they were.
TEST_F(LoadGameTest, LeavesTheOffersTheClocksAndThePauseAlone)
{
    TGameState clever;
    clever.Knowledge = 35;
    H.Game.Restore(clever);
    H.Game.StartClocks();
    H.Game.TakeJob(3);
    H.Time.AdvanceBy(15000); // rung 3 sets hunger 3000, boredom 2000
    H.Game.TogglePause();
    H.Log.clear();

    LoadFrom(DataFile("example.gaz")); // rung 2, which the day tick would set to 4000

    EXPECT_EQ(H.Game.State().JobLevel, 2);
    EXPECT_FALSE(H.Game.State().OfferOpen(3));
    EXPECT_TRUE(H.Game.State().OfferOpen(2));
    EXPECT_TRUE(H.Game.Paused());
    EXPECT_FALSE(H.DayClock.Enabled() || H.HungerClock.Enabled() || H.BoredomClock.Enabled());
    EXPECT_EQ(H.HungerClock.Interval(), 3000);
    EXPECT_EQ(H.BoredomClock.Interval(), 2000);
    for (const std::string& entry : H.Log) {
        EXPECT_FALSE(entry.starts_with("JobOffer") || entry.starts_with("Pause")) << entry;
    }
}

// Cancelling the dialog, also after an earlier load, changes nothing and raises nothing.
TEST_F(LoadGameTest, CancelChangesNothing)
{
    LoadFrom(DataFile("example.gaz"));
    H.Log.clear();
    const TGameState before = H.Game.State();

    Chooser.Path.reset();
    EXPECT_NO_THROW(LoadGame(H.Game, Chooser));
    EXPECT_EQ(Chooser.Asked, 2);
    ExpectUnchanged(before);
}

// A file that cannot be opened or read raises "Cannot open file" with the full path and the
// system's reason, and changes nothing.
TEST_F(LoadGameTest, AnUnreadableFileRaisesCannotOpenWithTheFullPath)
{
    const std::filesystem::path here = std::filesystem::current_path();
    struct Case { std::filesystem::path path; std::string message; };
    std::vector<Case> cases{
        {Folder / "missing.gaz",
         "Cannot open file \"" + ShownPath(Folder / "missing.gaz") + "\". " + SystemReason(ENOENT)},
        {Folder / "no-such-folder" / "game.gaz",
         "Cannot open file \"" + ShownPath(Folder / "no-such-folder" / "game.gaz") + "\". " +
             SystemReason(ENOENT)},
        {Folder.Path(), "Cannot open file \"" + ShownPath(Folder.Path()) + "\". " + SystemReason(EISDIR)},
        {std::filesystem::path("no-such-folder") / ".." / "no-such-folder" / "game.gaz",
         "Cannot open file \"" + ShownPath(here / "no-such-folder" / "game.gaz") + "\". " +
             SystemReason(ENOENT)},
    };
#ifdef _WIN32
    // A file that another program holds open and shares with no one, as an editor may.
    const std::filesystem::path locked = Folder / "locked.gaz";
    testing::WriteBytes(locked, testing::ReadBytes(DataFile("example.gaz")));
    const HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    cases.push_back({locked, "Cannot open file \"" + ShownPath(locked) + "\". " + SystemReason(EACCES)});
#else
    // Opens, then fails at the first read: page 0 of a process is never mapped.
    cases.push_back({"/proc/self/mem", "Cannot open file \"/proc/self/mem\". " + SystemReason(EIO)});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const TGameState before = H.Game.State();
        EXPECT_EQ(testing::ComparableError(ErrorOf([&] { LoadFrom(c.path); })), c.message);
        ExpectUnchanged(before);
    }
#ifdef _WIN32
    CloseHandle(holder);
#endif
}

// Reading stops once nine lines are in hand, or at a NUL: a source that sends the nine lines and
// then more without end still loads, and /dev/zero loads as an empty file.
TEST_F(LoadGameTest, StopsReadingOnceNineLinesAreInHandOrAtANul)
{
#ifdef _WIN32
    GTEST_SKIP() << "a FIFO and /dev/zero are POSIX's; a Windows pipe cannot be opened by name as a file";
#else
    using namespace std::chrono_literals;
    const std::filesystem::path pipe = Folder / "endless.gaz";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::promise<void> loaded;
    std::future<void> loadedSignal = loaded.get_future();
    bool gaveUp = false;
    std::thread sender([&] {
        // Read and write, so that opening never waits and the reader sees no end while it is open;
        // not blocking, so that a full pipe never keeps the sender from seeing the signal.
        const int fd = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
        const std::string nine = testing::ReadBytes(DataFile("example.gaz"));
        EXPECT_EQ(write(fd, nine.data(), nine.size()), static_cast<ssize_t>(nine.size()));
        std::string more;
        for (int i = 0; i < 100; ++i) {
            more += "more\r\n";
        }
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (loadedSignal.wait_for(1ms) == std::future_status::timeout) {
            if (std::chrono::steady_clock::now() > deadline) {
                gaveUp = true;
                break;
            }
            [[maybe_unused]] const ssize_t ignored = write(fd, more.data(), more.size()); // full: later
        }
        close(fd);
    });
    EXPECT_NO_THROW(LoadFrom(pipe));
    loaded.set_value();
    sender.join();
    EXPECT_FALSE(gaveUp) << "the load waited for the end of the file";
    EXPECT_EQ(SavedFields(H.Game.State()), SavedFields(ExampleGame()));

    EXPECT_EQ(ErrorOf([&] { LoadFrom("/dev/zero"); }), "List index out of bounds (0)");
#endif
}

} // namespace
} // namespace brisvale
