// The Save command: the bytes it writes, when it takes them, and what a failed save leaves behind.
#include "GameHarness.h"
#include "GameStates.h"
#include "RowName.h"
#include "SavedGames.h"
#include "savegame/SaveCommands.h"

#include <gtest/gtest.h>

#include "savegame/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace brisvale {
namespace {

using test::DataFile;
using test::ExampleGame;
using test::LongGame;
using test::NamesIn;
using test::OneDay;
using test::PrintTo;
using test::ReadBytes;
using test::SavedFields;
using test::WriteBytes;

#ifndef _WIN32
// Makes this child process a user whom permissions bind ("nobody") unless it is one already;
// false when that cannot be done.
bool BecomeUnprivileged()
{
    if (geteuid() != 0) {
        return true;
    }
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 &&
           setuid(nobody->pw_uid) == 0;
}

// Runs the command in a child process as a user whom permissions bind, under a limit on the size
// of the files it may write, if one is given (its signal ignored, as the program ignores it); the
// child sends back its answer through a pipe. Nothing when there is no such user.
std::optional<std::string> AsUnprivilegedUser(const std::function<std::string()>& command,
                                              std::optional<rlim_t> fileSizeLimit = std::nullopt)
{
    if (geteuid() == 0 && getpwnam("nobody") == nullptr) {
        return std::nullopt;
    }
    int channel[2];
    if (pipe(channel) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string answer = "(could not become nobody)";
        if (BecomeUnprivileged()) {
            answer = "(could not set the file-size limit)";
            const rlimit limit{.rlim_cur = fileSizeLimit.value_or(RLIM_INFINITY),
                               .rlim_max = fileSizeLimit.value_or(RLIM_INFINITY)};
            signal(SIGXFSZ, SIG_IGN);
            if (!fileSizeLimit || setrlimit(RLIMIT_FSIZE, &limit) == 0) {
                answer = command();
            }
        }
        [[maybe_unused]] const ssize_t sent = write(channel[1], answer.data(), answer.size());
        _exit(0);
    }
    close(channel[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return answer;
}

// A file system of its own for this test, small enough to fill: a tmpfs of 16 KiB in a mount
// namespace of this process alone, so that no one else sees it and it goes with the process.
class TSmallDisk {
public:
    explicit TSmallDisk(const std::filesystem::path& at) : at_(at)
    {
        std::filesystem::create_directory(at_);
        if (geteuid() != 0) {
            why_ = "mounting a small file system needs root";
        } else if (unshare(CLONE_NEWNS) != 0 ||
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = "no mount namespace of our own: " + std::generic_category().message(errno);
        } else if (mount("brisvale-test", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                         "size=16k,mode=0755") != 0) {
            why_ = "cannot mount a tmpfs: " + std::generic_category().message(errno);
        } else {
            mounted_ = true;
        }
    }
    ~TSmallDisk()
    {
        if (mounted_) {
            umount2(at_.c_str(), MNT_DETACH);
        }
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    // Why there is no small disk, or "" when there is.
    const std::string& WhyNot() const { return why_; }

    // Takes up every byte that is left with a file of its own.
    void Fill() const
    {
        const int fd = open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const std::string page(4096, 'f');
        while (write(fd, page.data(), page.size()) > 0) {
        }
        close(fd);
    }

private:
    std::filesystem::path at_;
    std::string why_;
    bool mounted_ = false;
};

using std::filesystem::perms;
// A folder that everyone may write in, so that a save goes through a temporary file beside the
// target, and one that only root may, so that a player's save goes in place.
constexpr perms OpenFolder = perms::all;
constexpr perms ClosedFolder = perms::owner_all | perms::group_read | perms::group_exec |
                               perms::others_read | perms::others_exec;

// An earlier save that the player may write, in a folder made with those permissions.
std::filesystem::path EarlierSave(const std::filesystem::path& folder, perms access,
                                  std::string_view bytes)
{
    std::filesystem::create_directory(folder);
    const std::filesystem::path path = folder / "game.gaz";
    WriteBytes(path, bytes);
    std::filesystem::permissions(
        path, perms::all & ~(perms::owner_exec | perms::group_exec | perms::others_exec));
    // Closed also to its owner, who is the player when the tests do not run as root.
    std::filesystem::permissions(folder, geteuid() == 0 ? access : access & ~perms::owner_write);
    return path;
}

#endif

class SaveGameTest : public ::testing::Test {
protected:
    std::string ErrorOfSave()
    {
        return test::ErrorOf([this] { SaveGame(H.Game, Chooser); });
    }

    test::TScratchFolder Folder;
    test::TGameHarness H;
    test::TScriptedChooser Chooser;
};

struct TLinesCase {
    const char* Name;
    TGameState game;
    std::string bytes = {};
    const char* file = nullptr; // the bytes are those of this file under data/
};
// clang-format off
const TLinesCase Lines[] = {
    {.Name = "TheExampleGame", .game = ExampleGame(), .file = "example.gaz"},
    {.Name = "ANewGameWithNoCondition", .game = TGameState{}, .bytes = "1\r\n10\r\n1000\r\n3\r\n1\r\n\xc4\xe2\xee\xf0\xed\xe8\xea(50$ \xe2 " "\xe4\xe5\xed\xfc)\r\n100\r\n\r\nfalse\r\n"},
};
// clang-format on
class SaveLinesTest : public SaveGameTest, public testing::WithParamInterface<TLinesCase> {};

// The nine lines in Windows-1251, each ended by CR LF, replacing all of a longer earlier file.
TEST_P(SaveLinesTest, WritesTheNineLinesByteForByte)
{
    const TLinesCase& c = GetParam();
    Chooser.Path = Folder / "game.gaz";
    WriteBytes(*Chooser.Path, std::string(1000, 'x'));
    H.Game.Restore(c.game);
    SaveGame(H.Game, Chooser);
    EXPECT_EQ(ReadBytes(*Chooser.Path), c.file ? ReadBytes(DataFile(c.file)) : c.bytes);
}

INSTANTIATE_TEST_SUITE_P(, SaveLinesTest, testing::ValuesIn(Lines), test::TRowName());

// The file holds the game as it was when the command was given: the clocks run on while the
// dialog is open, and what they change meanwhile is not saved.
TEST_F(SaveGameTest, TakesTheGameBeforeTheDialogOpens)
{
    H.StartWith("Деньги = 10 000");
    Chooser.Path = Folder / "game.gaz";
    Chooser.WhileOpen = [this] { H.Time.AdvanceBy(OneDay); };
    SaveGame(H.Game, Chooser);
    ASSERT_EQ(H.Game.State().Day, 2);

    test::TGameHarness other;
    LoadGame(other.Game, Chooser);
    EXPECT_EQ(other.Game.State().Day, 1);
    EXPECT_EQ(other.Game.State().Money, 1000);
}

// Save then load gives every field back; a job offer taken after the save stays closed.
TEST_F(SaveGameTest, SaveThenLoadGivesEveryFieldBack)
{
    TGameState odd = ExampleGame();
    odd.Day = -3;
    odd.Satiety = 0;
    odd.Money = -2147483647 - 1;
    odd.Knowledge = 2147483647;
    odd.JobLevel = 9;
    odd.JobTitle = "Ёлка № 5 «ёжик» \u0098";
    odd.Joy = 100;
    odd.HasPC = false;
    H.Game.Restore(odd);
    Chooser.Path = Folder / "odd.gaz";
    SaveGame(H.Game, Chooser);

    H.Game.Restore(test::Saved([](TGameState& s) {
        s.Knowledge = 25;
        s.HasPC = true;
    }));
    H.Game.TakeJob(2);
    LoadGame(H.Game, Chooser);

    EXPECT_EQ(SavedFields(H.Game.State()), SavedFields(odd));
    EXPECT_FALSE(H.Game.State().OfferOpen(2));
    EXPECT_FALSE(H.Display.JobOfferOpen[0]);
}

// Any title or condition read from a file is written back byte for byte by a later save, even
// bytes that no game of ours would write.
TEST_F(SaveGameTest, ALoadedFileIsSavedBackByteForByte)
{
    std::string title;
    for (int value = 1; value < 256; ++value) {
        if (value != '\r' && value != '\n') {
            title += static_cast<char>(value);
        }
    }
    const std::string bytes =
        "7\r\n50\r\n100\r\n20\r\n3\r\n" + title + "\r\n50\r\n\x98\xad\xa0\r\ntrue\r\n";
    WriteBytes(Folder / "in.gaz", bytes);
    Chooser.Path = Folder / "in.gaz";
    LoadGame(H.Game, Chooser);
    Chooser.Path = Folder / "out.gaz";
    SaveGame(H.Game, Chooser);
    EXPECT_EQ(ReadBytes(Folder / "out.gaz"), bytes);
}

// Cancelling the dialog writes nothing, also over an earlier file.
TEST_F(SaveGameTest, CancelWritesNothing)
{
    WriteBytes(Folder / "earlier.gaz", "earlier");
    Chooser.Path.reset();
    EXPECT_NO_THROW(SaveGame(H.Game, Chooser));
    EXPECT_EQ(Chooser.Asked, 1);
    EXPECT_EQ(NamesIn(Folder.Path()), std::vector<std::string>{"earlier.gaz"});
    EXPECT_EQ(ReadBytes(Folder / "earlier.gaz"), "earlier");
}

struct TUncreatableCase {
    const char* Name;
    std::filesystem::path (*path)(const std::filesystem::path& folder); // in the scratch folder
    int error;
};
const TUncreatableCase Uncreatable[] = {
    {"InAMissingFolder",
     [](const std::filesystem::path& folder) { return folder / "no-such-folder" / "game.gaz"; },
     ENOENT},
    {"AFolder", [](const std::filesystem::path& folder) { return folder; }, EISDIR},
#ifndef _WIN32
    // No one can create a file in /proc: root, whose access is not checked, is told that no such
    // name can be made there; anyone else, that the folder is closed to them.
    {"InProc",
     [](const std::filesystem::path&) { return std::filesystem::path("/proc/brisvale-test.gaz"); },
     geteuid() == 0 ? ENOENT : EACCES},
#endif
};
class SaveUncreatableTest : public SaveGameTest,
                            public testing::WithParamInterface<TUncreatableCase> {};

// A file that cannot be created raises "Cannot create file" with the full path and the system's
// reason, writes nothing and leaves the game alone.
TEST_P(SaveUncreatableTest, AnUncreatableFileRaisesCannotCreateWithTheFullPath)
{
    const std::filesystem::path path = GetParam().path(Folder.Path());
    H.StartWith("Знания = 100");
    const TGameState before = H.Game.State();
    Chooser.Path = path;
    EXPECT_EQ(test::ComparableError(ErrorOfSave()), "Cannot create file \"" +
                                                        test::ShownPath(path) + "\". " +
                                                        test::SystemReason(GetParam().error));
    EXPECT_FALSE(std::filesystem::exists(Folder / "no-such-folder"));
    EXPECT_TRUE(NamesIn(Folder.Path()).empty());
    EXPECT_EQ(SavedFields(H.Game.State()), SavedFields(before));
    EXPECT_TRUE(H.DayClock.Enabled());
}

INSTANTIATE_TEST_SUITE_P(, SaveUncreatableTest, testing::ValuesIn(Uncreatable), test::TRowName());

struct TEarlierCase {
    const char* Name;
    std::string (*bytes)(); // a file longer than either new game
};
const TEarlierCase Earlier[] = {
    {"ALongGame", [] { return FormatSavedGame(LongGame()); }},
    {"TheExampleWithJunk",
     [] { return ReadBytes(DataFile("example.gaz")) + std::string("\n\r\n\0junk", 8); }},
    {"NoFinalLineEndWithMoreDigits",
     [] { return ReadBytes(DataFile("no-final-line-end.gaz")) + "7777"; }},
};
struct TNewGameCase {
    const char* Name;
    TGameState (*game)();
};
const TNewGameCase NewGames[] = {
    {"ThenANewGame", [] { return TGameState{}; }},
    {"ThenTheExample", [] { return ExampleGame(); }},
};
using CutCase = std::tuple<TEarlierCase, TNewGameCase>;
class SaveCutShortTest : public SaveGameTest, public testing::WithParamInterface<CutCase> {};

// A save in place cut short before its last step, the cut to the new length, leaves the new nine
// lines followed by the rest of the earlier file: that loads as the new game.
TEST_P(SaveCutShortTest, ASaveInPlaceStoppedBeforeTheCutLoadsAsTheNewGame)
{
    const std::string old = std::get<0>(GetParam()).bytes();
    const TGameState game = std::get<1>(GetParam()).game();
    const std::string bytes = FormatSavedGame(game);
    ASSERT_LT(bytes.size(), old.size());
    WriteBytes(Folder / "game.gaz", bytes + old.substr(bytes.size()));
    EXPECT_EQ(SavedFields(ParseSavedGame(ReadSaveFile(Folder / "game.gaz"))), SavedFields(game));
}

INSTANTIATE_TEST_SUITE_P(, SaveCutShortTest,
                         testing::Combine(testing::ValuesIn(Earlier), testing::ValuesIn(NewGames)),
                         [](const testing::TestParamInfo<CutCase>& row) {
                             std::string name = std::get<0>(row.param).Name;
                             name += "_";
                             name += std::get<1>(row.param).Name;
                             return name;
                         });

#ifndef _WIN32
enum class EAfter { TheEarlierBytes, TheNewGame, NoFile };
struct TPermissionCase {
    const char* Name;
    perms folder;
    std::optional<perms> file; // none: no earlier file
    bool denied;               // "Cannot create file" with the path and the reason
    EAfter after;              // what is in the folder afterwards
};
constexpr perms ReadOnly = perms::owner_read | perms::group_read | perms::others_read;
const TPermissionCase Permissions[] = {
    {"AReadOnlyFile", OpenFolder, ReadOnly, true, EAfter::TheEarlierBytes},
    {"AWritableFileInAClosedFolder", ClosedFolder, perms::all, false, EAfter::TheNewGame},
    {"ANewFileInAClosedFolder", ClosedFolder, std::nullopt, true, EAfter::NoFile},
};
class SavePermissionsTest : public SaveGameTest,
                            public testing::WithParamInterface<TPermissionCase> {};

// As a player bound by permissions: a read-only file is not replaced and the system's reason is
// given with the path once; a file the player may write in a folder that he may not is written in
// place; a new file in that folder cannot be made. No failure leaves a file behind.
TEST_P(SavePermissionsTest, PermissionsGiveTheSystemsReasonOrAWriteInPlace)
{
    const TPermissionCase& c = GetParam();
    const std::string earlier = "earlier";
    H.Game.Restore(ExampleGame());
    const std::filesystem::path path = Folder / "game.gaz";
    if (c.file) {
        WriteBytes(path, earlier);
        std::filesystem::permissions(path, *c.file);
    }
    // The folder closed also to its owner, who is the player when the tests do not run as root.
    std::filesystem::permissions(Folder.Path(),
                                 geteuid() == 0 ? c.folder : c.folder & ~perms::owner_write);
    Chooser.Path = path;
    const std::optional<std::string> message = AsUnprivilegedUser([this] { return ErrorOfSave(); });
    std::filesystem::permissions(Folder.Path(), perms::owner_all);
    if (!message) {
        GTEST_SKIP() << "no unprivileged user \"nobody\" to save as";
    }
    EXPECT_EQ(*message, c.denied ? "Cannot create file \"" + path.string() + "\". " +
                                       std::generic_category().message(EACCES)
                                 : "");
    EXPECT_EQ(NamesIn(Folder.Path()), c.after == EAfter::NoFile
                                          ? std::vector<std::string>{}
                                          : std::vector<std::string>{"game.gaz"});
    if (c.after != EAfter::NoFile) {
        EXPECT_EQ(ReadBytes(path), c.after == EAfter::TheEarlierBytes
                                       ? earlier
                                       : ReadBytes(DataFile("example.gaz")));
    }
}

INSTANTIATE_TEST_SUITE_P(, SavePermissionsTest, testing::ValuesIn(Permissions), test::TRowName());

// A save that meets a full disk or a size limit, through a temporary file (a folder the player
// may write in) or in place (one he may not), over an earlier save of the example game.
struct TFaultCase {
    std::string name;
    perms folder;
    TGameState game;
    int error; // 0: the save succeeds
};

// Runs the cases as a player, in folders under Root (where the earlier save is made, then the
// disk filled, if one is given), under the size limit, if one is given: each raises the system's
// reason and leaves the earlier game whole, with no other file beside it, or saves the new one.
void ExpectTheEarlierGameKept(const std::vector<TFaultCase>& cases,
                              const std::filesystem::path& root, const TSmallDisk* disk,
                              std::optional<rlim_t> fileSizeLimit)
{
    const std::string earlier = ReadBytes(DataFile("example.gaz")); // 70 bytes
    int n = 0;
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = root / ("case" + std::to_string(++n));
        const std::filesystem::path path = EarlierSave(folder, c.folder, earlier);
        if (disk != nullptr) {
            disk->Fill();
        }
        const std::string bytes = FormatSavedGame(c.game);
        const std::optional<std::string> message = AsUnprivilegedUser(
            [&] { return test::ErrorOf([&] { WriteSaveFile(path, bytes); }); }, fileSizeLimit);
        ASSERT_TRUE(message) << "no unprivileged user \"nobody\" to save as";
        EXPECT_EQ(*message, c.error == 0 ? ""
                                         : "Cannot create file \"" + path.string() + "\". " +
                                               std::generic_category().message(c.error));
        EXPECT_EQ(ReadBytes(path), c.error == 0 ? bytes : earlier)
            << ReadBytes(path).size() << " bytes left";
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"game.gaz"});
        std::filesystem::permissions(folder, perms::owner_all);
        std::filesystem::remove(root / "filler");
    }
}

// On a full disk (a tmpfs of 16 KiB, filled), a save that needs more room fails either way; in
// place, a new game that needs no more room than the earlier one had is saved.
TEST_F(SaveGameTest, AFullDiskLeavesTheEarlierGameWhole)
{
    std::filesystem::permissions(Folder.Path(), OpenFolder);
    const TSmallDisk disk(Folder / "disk");
    if (!disk.WhyNot().empty()) {
        GTEST_SKIP() << disk.WhyNot();
    }
    ExpectTheEarlierGameKept(
        {
            {"through a temporary file", OpenFolder, ExampleGame(), ENOSPC},
            {"in place", ClosedFolder, LongGame(), ENOSPC},
            {"in place, within the earlier file's room", ClosedFolder, ExampleGame(), 0},
        },
        Folder / "disk", &disk, std::nullopt);
}

// Under a file-size limit of 40 bytes (ulimit -f), a save past it fails either way; in place, a
// new game within it is saved over the longer earlier one.
TEST_F(SaveGameTest, ASizeLimitLeavesTheEarlierGameWhole)
{
    TGameState small; // a new game with no title and no condition: 35 bytes
    small.JobTitle.clear();
    std::filesystem::permissions(Folder.Path(), OpenFolder);
    ExpectTheEarlierGameKept(
        {
            {"through a temporary file", OpenFolder, ExampleGame(), EFBIG},
            {"in place", ClosedFolder, ExampleGame(), EFBIG},
            {"in place, a new game within the limit", ClosedFolder, small, 0},
        },
        Folder.Path(), nullptr, 40);
}

// Killed at random instants while it saves two games in turn in place, a player's process leaves
// each time a file that loads as one of the two. The games take one page and two, so that every
// step of the write in place is met: growing, writing each page and cutting.
TEST_F(SaveGameTest, AKillAtAnyInstantOfASaveInPlaceLeavesAWholeGame)
{
    const std::vector<TGameState> games{ExampleGame(), LongGame()};
    const std::vector<std::string> files{FormatSavedGame(games[0]), FormatSavedGame(games[1])};
    std::filesystem::permissions(Folder.Path(), OpenFolder);
    const std::filesystem::path path = EarlierSave(Folder / "closed", ClosedFolder, files[0]);
    if (geteuid() == 0 && getpwnam("nobody") == nullptr) {
        GTEST_SKIP() << "no unprivileged user \"nobody\" to save as";
    }
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 4000);
    constexpr int Kills = 200;
    std::map<std::string, int> left; // what the kills left, by kind
    for (int attempt = 0; attempt < Kills; ++attempt) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            if (!BecomeUnprivileged()) {
                _exit(1);
            }
            [[maybe_unused]] const ssize_t sent = write(ready[1], "!", 1);
            for (std::size_t i = 0;; ++i) {
                try {
                    WriteSaveFile(path, files[i % 2]);
                } catch (const EGameError&) {
                    _exit(2);
                }
            }
        }
        close(ready[1]);
        char mark = 0;
        ASSERT_EQ(read(ready[0], &mark, 1), 1) << "the saving process did not start";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself: " << status;

        const std::string error = test::ErrorOf([&] {
            const std::vector<std::string> loaded = SavedFields(ParseSavedGame(ReadSaveFile(path)));
            const std::size_t which = loaded == SavedFields(games[0]) ? 0 : 1;
            ASSERT_EQ(loaded, SavedFields(games[which]));
            const bool exact = ReadBytes(path) == files[which];
            ++left[(which == 0 ? "the short game" : "the long game") +
                   std::string(exact ? ", exactly" : ", with more bytes after")];
        });
        ASSERT_EQ(error, "") << "after kill " << attempt << ", " << ReadBytes(path).size()
                             << " bytes left";
    }
    std::cout << Kills << " kills left:";
    for (const auto& [what, count] : left) {
        std::cout << " " << what << " " << count << ";";
    }
    std::cout << "\n";
    std::filesystem::permissions(Folder / "closed", perms::owner_all);
}

// What is there but is not a plain file or a link to one (a named pipe, a link to one, a link
// that loops) is neither replaced nor written to.
TEST_F(SaveGameTest, WhatIsNotAFileIsNeitherReplacedNorWrittenTo)
{
    const std::filesystem::path pipe = Folder / "pipe.gaz";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe.gaz", Folder / "to-pipe.gaz");
    std::filesystem::create_symlink("loop-b.gaz", Folder / "loop-a.gaz");
    std::filesystem::create_symlink("loop-a.gaz", Folder / "loop-b.gaz");
    const std::string notAFile = "Not a regular file";
    const std::string loops = std::generic_category().message(ELOOP);
    struct TCase {
        std::string name;
        std::string reason;
    };
    for (const TCase& c : {TCase{"pipe.gaz", notAFile}, TCase{"to-pipe.gaz", notAFile},
                           TCase{"loop-a.gaz", loops}}) {
        SCOPED_TRACE(c.name);
        Chooser.Path = Folder / c.name;
        EXPECT_EQ(ErrorOfSave(),
                  "Cannot create file \"" + Chooser.Path->string() + "\". " + c.reason);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(std::filesystem::read_symlink(Folder / "to-pipe.gaz"), "pipe.gaz");
    EXPECT_EQ(std::filesystem::read_symlink(Folder / "loop-a.gaz"), "loop-b.gaz");
    EXPECT_EQ(std::filesystem::read_symlink(Folder / "loop-b.gaz"), "loop-a.gaz");
    EXPECT_EQ(NamesIn(Folder.Path()),
              (std::vector<std::string>{"loop-a.gaz", "loop-b.gaz", "pipe.gaz", "to-pipe.gaz"}));
}
#else
// A temporary file that a killed save left beside the file goes with the next save of it; one that
// a save in progress holds open stays.
TEST_F(SaveGameTest, TheNextSaveRemovesALeftoverButNotOneInUse)
{
    Chooser.Path = Folder / "game.gaz";
    WriteBytes(Folder / "game.gaz.saving-Stale1", "stale");
    WriteBytes(Folder / "game.gaz.saving-Held01", "held");
    const HANDLE held =
        CreateFileW((Folder / "game.gaz.saving-Held01").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SaveGame(H.Game, Chooser);
    CloseHandle(held);
    EXPECT_EQ(NamesIn(Folder.Path()),
              (std::vector<std::string>{"game.gaz", "game.gaz.saving-Held01"}));
}

// The new file takes the earlier one's place with its attributes.
TEST_F(SaveGameTest, TheNewFileKeepsTheEarlierOnesAttributes)
{
    Chooser.Path = Folder / "game.gaz";
    WriteBytes(*Chooser.Path, "earlier");
    ASSERT_TRUE(SetFileAttributesW(Chooser.Path->c_str(), FILE_ATTRIBUTE_HIDDEN));
    SaveGame(H.Game, Chooser);
    EXPECT_NE(GetFileAttributesW(Chooser.Path->c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
    EXPECT_EQ(NamesIn(Folder.Path()), std::vector<std::string>{"game.gaz"});
}

TEST_F(SaveGameTest, PermissionsGiveTheSystemsReasonOrAWriteInPlace)
{
    GTEST_SKIP()
        << "needs a POSIX user whom permissions bind (setuid to nobody); Windows rights are ACLs";
}

TEST_F(SaveGameTest, AFullDiskLeavesTheEarlierGameWhole)
{
    GTEST_SKIP() << "needs a tmpfs mounted by the test and a user whom folder permissions bind";
}

TEST_F(SaveGameTest, ASizeLimitLeavesTheEarlierGameWhole)
{
    GTEST_SKIP() << "needs RLIMIT_FSIZE, which Windows lacks, and a user whom folder permissions "
                    "bind";
}

TEST_F(SaveGameTest, AKillAtAnyInstantOfASaveInPlaceLeavesAWholeGame)
{
    GTEST_SKIP() << "needs fork, SIGKILL and a user whom folder permissions bind";
}

TEST_F(SaveGameTest, WhatIsNotAFileIsNeitherReplacedNorWrittenTo)
{
    GTEST_SKIP() << "needs a named pipe and symbolic links, which Windows has not for a player";
}
#endif

} // namespace
} // namespace brisvale
