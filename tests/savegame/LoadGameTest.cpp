// The Load command: what a file puts into the game, and what a bad file or a cancel leaves alone.
#include "GameHarness.h"
#include "GameStates.h"
#include "RowName.h"
#include "SavedGames.h"
#include "game/MessageTexts.h"
#include "savegame/Cp1251.h"
#include "savegame/SaveCommands.h"
#include "savegame/SaveFormat.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace brisvale {
namespace {

using namespace std::string_literals; // for bytes with a NUL in them
using test::DataFile;
using test::ErrorOf;
using test::ExampleGame;
using test::OneDay;
using test::PrintTo;
using test::SavedFields;
using test::ShownPath;
using test::SystemReason;
using test::TRowName;

// A file of the given lines (UTF-8, written in Windows-1251), each ended by CR LF.
std::string FileOf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += EncodeCp1251(line) + "\r\n";
    }
    return bytes;
}

// The reason for a line past the limit, in the C locale (Windows' reasons are compared by form).
#ifdef _WIN32
const std::string LineTooLong = SystemReason(0);
#else
const std::string LineTooLong = "Line too long";
#endif

// The example game's lines, as the program writes them (in UTF-8).
std::vector<std::string> ExampleLines()
{
    return {"12", "35", "640", "27", "2", "Продавец(100$ в день)", "61", "Деньги = 10 000", "true"};
}

class LoadGameTest : public ::testing::Test {
protected:
    LoadGameTest()
    {
        // A game that is neither the start nor the example, so that any change shows.
        H.Game.Restore(test::Saved([](TGameState& s) {
            s.Day = 40;
            s.Money = 3210;
            s.JobTitle = "Дворник(50$ в день)";
        }));
        H.Log.clear();
    }

    // Loads the bytes from a file of the scratch folder, as the player would.
    void Load(std::string_view bytes)
    {
        test::WriteBytes(Folder / "game.gaz", bytes);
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
        EXPECT_EQ(H.Log, test::TLog{});
    }

    test::TScratchFolder Folder;
    test::TGameHarness H;
    test::TScriptedChooser Chooser;
};

struct TExampleCase {
    const char* Name;
    const char* file;
};
const TExampleCase Examples[] = {
    {"CrLf", "example.gaz"},
    {"Lf", "lf-line-ends.gaz"},
    {"NoFinalLineEnd", "no-final-line-end.gaz"},
};
class LoadExampleTest : public LoadGameTest, public testing::WithParamInterface<TExampleCase> {};

// The program's own file loads every field and shows it, and so do one with LF line ends and one
// without a line end after the ninth line.
TEST_P(LoadExampleTest, TheExampleLoadsWithAnyLineEnds)
{
    LoadFrom(DataFile(GetParam().file));
    EXPECT_EQ(SavedFields(H.Game.State()), SavedFields(ExampleGame()));
    EXPECT_EQ(H.Display.Day, 12);
    EXPECT_EQ(H.Display.Satiety, 35);
    EXPECT_EQ(H.Display.Money, 640);
    EXPECT_EQ(H.Display.Knowledge, 27);
    EXPECT_EQ(H.Display.JobTitle, "Продавец(100$ в день)");
    EXPECT_EQ(H.Display.Joy, 61);
    EXPECT_EQ(H.Display.VictoryCondition, "Деньги = 10 000");
    EXPECT_FALSE(H.Display.PCOfferOpen);
}

INSTANTIATE_TEST_SUITE_P(, LoadExampleTest, testing::ValuesIn(Examples), TRowName());

// The example's lines with one of them replaced, as a file.
std::string ExampleWith(std::size_t index, std::string text)
{
    std::vector<std::string> lines = ExampleLines();
    lines.at(index) = std::move(text);
    return FileOf(lines);
}

struct TBadFileCase {
    std::string Name;
    std::string bytes = {};
    std::string message;
    const char* file = nullptr; // the bytes are those of this file under data/
    // The whole file is refused before any line is applied, wherever the long line is: the message
    // is "Cannot open file" with the path and `message` as the reason.
    bool refused = false;
};
const std::vector<TBadFileCase> BadFiles{
    {.Name = "EmptyFile", .bytes = "", .message = "List index out of bounds (0)"},
    {.Name = "EightLines", .message = "List index out of bounds (8)", .file = "eight-lines.gaz"},
    {.Name = "NulInLine8",
     .message = "List index out of bounds (8)",
     .file = "nul-in-condition.gaz"},
    {.Name = "OneLine", .bytes = "12\r\n", .message = "List index out of bounds (1)"},
    {.Name = "Line4NotANumber",
     .bytes = ExampleWith(3, "abc"),
     .message = "'abc' is not a valid integer value"},
    {.Name = "Line2BadInAShortFile",
     .bytes = FileOf({"12", "x", "640"}),
     .message = "'x' is not a valid integer value"},
    {.Name = "EmptyNumberLine",
     .bytes = ExampleWith(0, ""),
     .message = "'' is not a valid integer value"},
    {.Name = "BlanksKeptInTheMessage",
     .bytes = ExampleWith(2, " 640 "),
     .message = "' 640 ' is not a valid integer value"},
    {.Name = "CyrillicInTheMessage",
     .bytes = ExampleWith(4, "два"),
     .message = "'два' is not a valid integer value"},
    {.Name = "JoyBeyond32Bits",
     .bytes = ExampleWith(6, "2147483648"),
     .message = "'2147483648' is not a valid integer value"},
    {.Name = "ANumberLineAsLongAsALineMayBe",
     .bytes = ExampleWith(2, std::string(MaxSavedLineBytes, '9')),
     .message = "'" + std::string(MaxSavedLineBytes, '9') + "' is not a valid integer value"},
    {.Name = "ATitleAByteTooLong",
     .message = LineTooLong,
     .file = "title-too-long.gaz",
     .refused = true},
    {.Name = "AMegabyteLineOfDigits",
     .bytes = std::string(1 << 20, '7'),
     .message = LineTooLong,
     .refused = true},
    {.Name = "ALongTenthLineIsNeverRead",
     .bytes = ExampleWith(2, "x") + std::string(1 << 20, '7'),
     .message = "'x' is not a valid integer value"},
};
class LoadBadFileTest : public LoadGameTest, public testing::WithParamInterface<TBadFileCase> {};

// A load is all or nothing: a file that is short or has a bad number line raises the message of
// its first failing line, and the game is exactly as it was.
TEST_P(LoadBadFileTest, ABadFileRaisesItsFirstFailureAndChangesNothing)
{
    const TBadFileCase& c = GetParam();
    const std::string bytes = c.file ? test::ReadBytes(DataFile(c.file)) : c.bytes;
    const std::string message =
        c.refused ? "Cannot open file \"" + ShownPath(Folder / "game.gaz") + "\". " + c.message
                  : c.message;
    const TGameState before = H.Game.State();
    EXPECT_EQ(test::ComparableError(ErrorOf([&] { Load(bytes); })), message);
    ExpectUnchanged(before);
}

INSTANTIATE_TEST_SUITE_P(, LoadBadFileTest, testing::ValuesIn(BadFiles), TRowName());

using PCLineCase = std::tuple<std::string, bool>; // the ninth line, and whether it is a bought PC
const PCLineCase PCLines[] = {{"false", false}, {"true", true}, {"False", true},  {"TRUE", true},
                              {"yes", true},    {"", true},     {"false ", true}, {"0", true}};
class LoadPCLineTest : public LoadGameTest,
                       public testing::WithParamInterface<std::tuple<PCLineCase, bool>> {};

// Only exactly "false" loads as no PC, and then the PC offer is open even if the PC had been bought;
// anything else is a bought PC.
TEST_P(LoadPCLineTest, TheNinthLineIsABoughtPCUnlessItIsExactlyFalse)
{
    const auto& [line, hasPC] = std::get<0>(GetParam());
    TGameState running;
    running.HasPC = std::get<1>(GetParam()); // the game before the load had a PC
    H.Game.Restore(running);
    std::vector<std::string> lines = ExampleLines();
    lines[8] = line;
    Load(FileOf(lines));
    EXPECT_EQ(H.Game.State().HasPC, hasPC);
    EXPECT_EQ(H.Display.PCOfferOpen, !hasPC);
}

INSTANTIATE_TEST_SUITE_P(, LoadPCLineTest,
                         testing::Combine(testing::ValuesIn(PCLines), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<PCLineCase, bool>>& row) {
                             return test::TextName(std::get<0>(std::get<0>(row.param))) +
                                    (std::get<1>(row.param) ? "_OverAGameWithAPC"
                                                            : "_OverAGameWithoutAPC");
                         });

struct TConditionLineCase {
    const char* Name;
    std::string condition;
    bool wins;
};
const TConditionLineCase ConditionLines[] = {
    {"NoCondition", "", false},
    {"TheMoneyCondition", "Деньги = 10 000", true},
};
class LoadConditionLineTest : public LoadGameTest,
                              public testing::WithParamInterface<TConditionLineCase> {};

// An empty eighth line is no condition: the loaded game cannot be won, where the same game with
// the money condition wins at the next day.
TEST_P(LoadConditionLineTest, AnEmptyEighthLineLoadsAsNoConditionThatCannotBeWon)
{
    const TConditionLineCase& c = GetParam();
    test::TGameHarness h;
    Chooser.Path = Folder / "rich.gaz";
    test::WriteBytes(*Chooser.Path, FileOf({"5", "100", "20000", "3", "1", "Дворник(50$ в день)",
                                            "100", c.condition, "false"}));
    LoadGame(h.Game, Chooser);
    EXPECT_EQ(h.Game.State().VictoryCondition, c.condition);
    EXPECT_EQ(h.Display.VictoryCondition, c.condition);

    h.Game.StartClocks();
    h.Time.AdvanceBy(OneDay);
    EXPECT_EQ(h.Game.Ended(), c.wins);
    EXPECT_EQ(h.Messages.Shown, c.wins
                                    ? std::vector<std::string>{std::string(MessageTexts::Victory)}
                                    : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(, LoadConditionLineTest, testing::ValuesIn(ConditionLines), TRowName());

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
    H.Game.Restore(test::Saved([](TGameState& s) { s.Knowledge = 35; }));
    H.Game.StartClocks();
    H.Game.TakeJob(3);
    H.Time.AdvanceBy(OneDay); // rung 3 sets hunger 3000, boredom 2000
    H.Game.TogglePause();
    H.Log.clear();

    LoadFrom(DataFile("example.gaz")); // rung 2, which the day tick would set to 4000

    EXPECT_EQ(H.Game.State().JobLevel, 2);
    EXPECT_FALSE(H.Game.State().OfferOpen(3));
    EXPECT_TRUE(H.Game.State().OfferOpen(2));
    EXPECT_TRUE(H.Game.Paused());
    EXPECT_TRUE(H.ClocksStopped());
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

struct TUnreadableCase {
    const char* Name;
    std::filesystem::path (*path)(const std::filesystem::path& folder); // in the scratch folder
    int error;
    bool held = false; // another program holds the file open and shares it with no one
};
// clang-format off
const TUnreadableCase Unreadable[] = {
    {.Name = "Missing",                       .path = [](const std::filesystem::path& folder) { return folder / "missing.gaz"; },                                                .error = ENOENT},
    {.Name = "InAMissingFolder",              .path = [](const std::filesystem::path& folder) { return folder / "no-such-folder" / "game.gaz"; },                                .error = ENOENT},
    {.Name = "AFolder",                       .path = [](const std::filesystem::path& folder) { return folder; },                                                                .error = EISDIR},
    {.Name = "RelativeThroughAMissingFolder", .path = [](const std::filesystem::path&) { return std::filesystem::path("no-such-folder") / ".." / "no-such-folder" / "game.gaz"; }, .error = ENOENT},
#ifdef _WIN32
    // As an editor may hold it.
    {.Name = "HeldByAnotherProgram", .path = [](const std::filesystem::path& folder) { return folder / "locked.gaz"; }, .error = EACCES, .held = true},
#else
    // Opens, then fails at the first read: page 0 of a process is never mapped.
    {.Name = "ProcSelfMem", .path = [](const std::filesystem::path&) { return std::filesystem::path("/proc/self/mem"); }, .error = EIO},
#endif
};
// clang-format on
class LoadUnreadableTest : public LoadGameTest,
                           public testing::WithParamInterface<TUnreadableCase> {};

// A file that cannot be opened or read raises "Cannot open file" with the full path (a relative
// one made absolute) and the system's reason, and changes nothing.
TEST_P(LoadUnreadableTest, AnUnreadableFileRaisesCannotOpenWithTheFullPath)
{
    const TUnreadableCase& c = GetParam();
    const std::filesystem::path path = c.path(Folder.Path());
#ifdef _WIN32
    HANDLE holder = INVALID_HANDLE_VALUE;
    if (c.held) {
        test::WriteBytes(path, test::ReadBytes(DataFile("example.gaz")));
        holder = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    }
#endif
    const TGameState before = H.Game.State();
    EXPECT_EQ(test::ComparableError(ErrorOf([&] { LoadFrom(path); })),
              "Cannot open file \"" + ShownPath(path) + "\". " + SystemReason(c.error));
    ExpectUnchanged(before);
#ifdef _WIN32
    if (holder != INVALID_HANDLE_VALUE) {
        CloseHandle(holder);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(, LoadUnreadableTest, testing::ValuesIn(Unreadable), TRowName());

// Reading stops once nine lines are in hand, or at a NUL: what follows them is never looked at, be
// it a tenth line far past the limit or a whole film, and a line may be as long as the limit.
TEST_F(LoadGameTest, StopsReadingOnceNineLinesAreInHandOrAtANul)
{
    const std::string example = test::ReadBytes(DataFile("example.gaz"));
    Load(example + std::string(10 * MaxSavedLineBytes, 'x'));
    EXPECT_EQ(SavedFields(H.Game.State()), SavedFields(ExampleGame()));

    H.Game.Restore(TGameState{});
    test::WriteBytes(Folder / "huge.gaz", example);
    std::filesystem::resize_file(Folder / "huge.gaz", 200'000'000); // sparse: costs no disk
    LoadFrom(Folder / "huge.gaz");
    EXPECT_EQ(SavedFields(H.Game.State()), SavedFields(ExampleGame()));

    LoadFrom(DataFile("longest-title.gaz")); // 4096 times "а" in Windows-1251
    std::string longest;
    for (std::size_t i = 0; i < MaxSavedLineBytes; ++i) {
        longest += "а";
    }
    EXPECT_EQ(H.Game.State().JobTitle, longest);

    EXPECT_EQ(ErrorOf([&] { Load("1\r\n2\0"s + std::string(1 << 20, 'x')); }),
              "List index out of bounds (2)");
}

#ifndef _WIN32
// A named pipe, a socket or a device is refused at once, before anything is read from it, whether
// anything writes to it or not, also behind a link; nothing changes.
TEST_F(LoadGameTest, RefusesAnythingButARegularFileAtOnce)
{
    const std::filesystem::path idle = Folder / "idle.gaz"; // a named pipe that no one writes to
    ASSERT_EQ(mkfifo(idle.c_str(), 0600), 0);
    const std::filesystem::path fed = Folder / "fed.gaz"; // one with a saved game waiting in it
    ASSERT_EQ(mkfifo(fed.c_str(), 0600), 0);
    const int writer = open(fed.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string example = test::ReadBytes(DataFile("example.gaz"));
    ASSERT_EQ(write(writer, example.data(), example.size()), static_cast<ssize_t>(example.size()));

    const std::filesystem::path socketPath = Folder / "socket.gaz";
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 1), 0);

    const std::filesystem::path link = Folder / "zero.gaz";
    std::filesystem::create_symlink("/dev/zero", link);

    for (const std::filesystem::path& path :
         {idle, fed, socketPath, link, std::filesystem::path("/dev/zero"),
          std::filesystem::path("/dev/urandom")}) {
        SCOPED_TRACE(path.string());
        const TGameState before = H.Game.State();
        EXPECT_EQ(ErrorOf([&] { LoadFrom(path); }),
                  "Cannot open file \"" + path.string() + "\". Not a regular file");
        ExpectUnchanged(before);
    }
    char waiting[128];
    EXPECT_EQ(read(writer, waiting, sizeof waiting), static_cast<ssize_t>(example.size()))
        << "nothing was read";
    close(writer);
    close(listening);
}

// A line past the limit is refused in the language of the system's other reasons: on a Russian
// system the reason is Russian, like that of a missing file.
TEST_F(LoadGameTest, ALineTooLongIsSaidInTheLanguageOfTheSystemsReasons)
{
    if (!std::filesystem::exists("/usr/share/locale/ru/LC_MESSAGES/libc.mo")) {
        GTEST_SKIP() << "the C library's Russian messages (libc-l10n) are not installed";
    }
    // Russian as a Russian desktop asks for it, through its locale (the C library takes no
    // LANGUAGE under the C locale), with no LANGUAGE of the tester's before it; put back afterwards.
    struct TRussian {
        const char* Language = std::getenv("LANGUAGE");
        std::string Saved = Language != nullptr ? Language : "";
        bool Available = (unsetenv("LANGUAGE"), std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr);
        ~TRussian()
        {
            std::setlocale(LC_ALL, "C");
            if (Language != nullptr) {
                setenv("LANGUAGE", Saved.c_str(), 1);
            }
        }
    } russian;
    if (!russian.Available) {
        GTEST_SKIP() << "the system has no Russian locale ru_RU.UTF-8 (locales-all)";
    }
    test::WriteBytes(Folder / "game.gaz", test::ReadBytes(DataFile("title-too-long.gaz")));
    const std::string shown = ShownPath(Folder / "game.gaz");
    EXPECT_EQ(ErrorOf([&] { LoadFrom(Folder / "game.gaz"); }),
              "Cannot open file \"" + shown + "\". Строка слишком длинная");
    EXPECT_EQ(ErrorOf([&] { LoadFrom(Folder / "missing.gaz"); }),
              "Cannot open file \"" + ShownPath(Folder / "missing.gaz") +
                  "\". Нет такого файла или каталога");
}
#else
TEST_F(LoadGameTest, RefusesAnythingButARegularFileAtOnce)
{
    GTEST_SKIP() << "needs a named pipe, a socket and a device as files, which Windows has not";
}

// A line past the limit is refused in the language of the system's other reasons, the user's
// display language: ctest runs this once as Wine is and once as a Russian Wine.
TEST_F(LoadGameTest, ALineTooLongIsSaidInTheLanguageOfTheSystemsReasons)
{
    const bool russian = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
    test::WriteBytes(Folder / "game.gaz", test::ReadBytes(DataFile("title-too-long.gaz")));
    EXPECT_EQ(ErrorOf([&] { LoadFrom(Folder / "game.gaz"); }),
              "Cannot open file \"" + ShownPath(Folder / "game.gaz") + "\". " +
                  (russian ? "Строка слишком длинная" : "Line too long"));
    // A system's reason: a file that another program holds and shares with no one.
    const std::filesystem::path locked = Folder / "locked.gaz";
    test::WriteBytes(locked, test::ReadBytes(DataFile("example.gaz")));
    const HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const std::string reason = ErrorOf([&] { LoadFrom(locked); });
    CloseHandle(holder);
    const bool cyrillic =
        reason.find("\xD0") != std::string::npos || reason.find("\xD1") != std::string::npos;
    EXPECT_EQ(cyrillic, russian) << reason;
}
#endif

} // namespace
} // namespace brisvale
