// The Save command: the bytes it writes, when it takes them, and what a failed save leaves behind.
#include "GameHarness.h"
#include "SaveTestSupport.h"
#include "savegame/SaveCommands.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace brisvale {
namespace {

using test::DataFile;
using test::ExampleGame;
using test::OneDay;
using test::ReadBytes;
using test::SavedFields;
using test::WriteBytes;

// The names in a folder, to see that a save left no stray file behind.
std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32
// Lowers the soft limit on the size of a file this process may write, as a full disk would stop
// a save part-way; the limit and the signal it raises are put back on destruction.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        set_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    bool Set() const { return set_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool set_ = false;
};
#endif

#ifndef _WIN32
// Runs the command as a user whom permissions bind: here when the tests do not run as root, else in
// a child process that has become "nobody", which sends back its answer through a pipe. Nothing
// when there is no such user.
std::optional<std::string> AsUnprivilegedUser(const std::function<std::string()>& command)
{
    if (geteuid() != 0) {
        return command();
    }
    const passwd* nobody = getpwnam("nobody");
    int channel[2];
    if (nobody == nullptr || pipe(channel) != 0) {
        return std::nullopt;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string answer = "(could not become nobody)";
        if (setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0) {
            answer = command();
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

// The nine lines in Windows-1251, each ended by CR LF, replacing all of a longer earlier file.
TEST_F(SaveGameTest, WritesTheNineLinesByteForByte)
{
    struct Case {
        std::string name;
        TGameState game;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"the example game", ExampleGame(), ReadBytes(DataFile("example.gaz"))},
        {"a new game with no condition", TGameState{},
         "1\r\n10\r\n1000\r\n3\r\n1\r\n\xc4\xe2\xee\xf0\xed\xe8\xea(50$ \xe2 "
         "\xe4\xe5\xed\xfc)\r\n100\r\n\r\nfalse\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chooser.Path = Folder / "game.gaz";
        WriteBytes(*Chooser.Path, std::string(1000, 'x'));
        H.Game.Restore(c.game);
        SaveGame(H.Game, Chooser);
        EXPECT_EQ(ReadBytes(*Chooser.Path), c.bytes);
    }
}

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

    TGameState clever;
    clever.Knowledge = 25;
    clever.HasPC = true;
    H.Game.Restore(clever);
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

// A file that cannot be created raises "Cannot create file" with the full path and the system's
// reason, writes nothing and leaves the game alone.
TEST_F(SaveGameTest, AnUncreatableFileRaisesCannotCreateWithTheFullPath)
{
    const std::string noFolder = test::SystemReason(ENOENT);
    struct Case {
        std::filesystem::path path;
        std::string message;
    };
    std::vector<Case> cases{
        {Folder / "no-such-folder" / "game.gaz",
         "Cannot create file \"" + test::ShownPath(Folder / "no-such-folder" / "game.gaz") +
             "\". " + noFolder},
        {Folder.Path(), "Cannot create file \"" + test::ShownPath(Folder.Path()) + "\". " +
                            test::SystemReason(EISDIR)},
    };
#ifndef _WIN32
    // No one can create a file in /proc, root included.
    cases.push_back(
        {"/proc/brisvale-test.gaz", "Cannot create file \"/proc/brisvale-test.gaz\". " + noFolder});
#endif
    H.StartWith("Знания = 100");
    const TGameState before = H.Game.State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        Chooser.Path = c.path;
        EXPECT_EQ(test::ComparableError(ErrorOfSave()), c.message);
        EXPECT_FALSE(std::filesystem::exists(Folder / "no-such-folder"));
    }
    EXPECT_TRUE(NamesIn(Folder.Path()).empty());
    EXPECT_EQ(SavedFields(H.Game.State()), SavedFields(before));
    EXPECT_TRUE(H.DayClock.Enabled());
}

// A save that fails part-way, as on a full disk, raises "Cannot create file" with the system's
// reason and leaves the earlier file of that name whole, with no partial file beside it.
TEST_F(SaveGameTest, AFailedWriteLeavesTheEarlierFileWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "a write is stopped part-way by RLIMIT_FSIZE, which Windows lacks";
#else
    const std::filesystem::path path = Folder / "game.gaz";
    WriteBytes(path, ReadBytes(DataFile("example.gaz")));
    Chooser.Path = path;
    std::string message;
    {
        TFileSizeLimit limit(16); // the new file stops after 16 of its 71 bytes
        ASSERT_TRUE(limit.Set());
        message = ErrorOfSave();
    }
    EXPECT_EQ(message, "Cannot create file \"" + path.string() + "\". " +
                           std::generic_category().message(EFBIG));
    EXPECT_EQ(ReadBytes(path), ReadBytes(DataFile("example.gaz")));
    EXPECT_EQ(NamesIn(Folder.Path()), std::vector<std::string>{"game.gaz"});
#endif
}

#ifndef _WIN32
// As a player bound by permissions: a read-only file is not replaced and the system's reason is
// given with the path once; a file the player may write in a folder that he may not is written in
// place; a new file in that folder cannot be made. No failure leaves a file behind.
TEST_F(SaveGameTest, PermissionsGiveTheSystemsReasonOrAWriteInPlace)
{
    const std::string earlier = "earlier";
    const std::string example = ReadBytes(DataFile("example.gaz"));
    const std::string denied = std::generic_category().message(EACCES);
    H.Game.Restore(ExampleGame());
    struct Case {
        std::string name;
        std::filesystem::perms folder;
        std::optional<std::filesystem::perms> file; // none: no earlier file
        std::string message;
        std::string after; // the file's bytes afterwards; "" when there is none
    };
    using std::filesystem::perms;
    const perms all = perms::all;
    const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
    const perms closed = perms::owner_all | perms::group_read | perms::group_exec |
                         perms::others_read | perms::others_exec;
    const std::filesystem::path path = Folder / "game.gaz";
    const std::vector<Case> cases{
        {"a read-only file", all, readOnly,
         "Cannot create file \"" + path.string() + "\". " + denied, earlier},
        {"a writable file in a closed folder", closed, all, "", example},
        {"a new file in a closed folder", closed, std::nullopt,
         "Cannot create file \"" + path.string() + "\". " + denied, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::permissions(Folder.Path(), perms::owner_all);
        std::filesystem::remove(path);
        if (c.file) {
            WriteBytes(path, earlier);
            std::filesystem::permissions(path, *c.file);
        }
        // The folder closed also to its owner, who is the player when the tests do not run as root.
        std::filesystem::permissions(Folder.Path(),
                                     geteuid() == 0 ? c.folder : c.folder & ~perms::owner_write);
        Chooser.Path = path;
        const std::optional<std::string> message =
            AsUnprivilegedUser([this] { return ErrorOfSave(); });
        std::filesystem::permissions(Folder.Path(), perms::owner_all);
        if (!message) {
            GTEST_SKIP() << "no unprivileged user \"nobody\" to save as";
        }
        EXPECT_EQ(*message, c.message);
        EXPECT_EQ(NamesIn(Folder.Path()), c.after.empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{"game.gaz"});
        if (!c.after.empty()) {
            EXPECT_EQ(ReadBytes(path), c.after);
        }
    }
}

// What is there but is not a plain file (here a named pipe) is neither replaced nor written to.
TEST_F(SaveGameTest, ANamedPipeIsNeitherReplacedNorWrittenTo)
{
    const std::filesystem::path pipe = Folder / "pipe.gaz";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Chooser.Path = pipe;
    EXPECT_EQ(ErrorOfSave(), "Cannot create file \"" + pipe.string() + "\". Not a regular file");
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(NamesIn(Folder.Path()), std::vector<std::string>{"pipe.gaz"});
}
#else
TEST_F(SaveGameTest, PermissionsGiveTheSystemsReasonOrAWriteInPlace)
{
    GTEST_SKIP()
        << "needs a POSIX user whom permissions bind (setuid to nobody); Windows rights are ACLs";
}
#endif

} // namespace
} // namespace brisvale
