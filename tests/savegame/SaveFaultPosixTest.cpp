// A save under failing system calls of Linux, kills and a second game saving the same file: what
// the file holds afterwards, what the box says, and what the file keeps besides its bytes.
#include "RowName.h"
#include "SaveFaultSupport.h"
#include "savegame/FileCallsPosix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace brisvale {
namespace {

using test::EOutcome;
using test::ExampleGame;
using test::Killed;
using test::LongGame;
using test::NamesIn;
using test::NewGame;
using test::PrintTo;
using test::ReadBytes;
using test::SavedFields;
using test::TFailedCallsCase;
using test::TFault;
using test::WriteBytes;

// Linux's calls, but for the faults, and with the folder's answers to a new file.
class TFaultyCalls final : public TFileCalls, public test::TFaultScript {
public:
    bool NoUnnamed = false;   // the file system has no unnamed files (O_TMPFILE), as exFAT
    int FallocateAccess = -1; // how the descriptor given to fallocate was opened

    int Open(const char* path, int flags, mode_t mode) override
    {
        return Fails("Open") ? -1 : TFileCalls::Open(path, flags, mode);
    }
    int OpenAt(int folder, const char* name, int flags, mode_t mode) override
    {
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        if (NoNewFile && (unnamed || (flags & O_CREAT) != 0)) {
            errno = EACCES;
            return -1;
        }
        if (NoUnnamed && unnamed) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return Fails("OpenAt") ? -1 : TFileCalls::OpenAt(folder, name, flags, mode);
    }
    int Stat(const char* path, struct stat* info) override
    {
        return Fails("Stat") ? -1 : TFileCalls::Stat(path, info);
    }
    int Fstat(int fd, struct stat* info) override
    {
        return Fails("Fstat") ? -1 : TFileCalls::Fstat(fd, info);
    }
    ssize_t Read(int fd, void* into, std::size_t size) override
    {
        return Fails("Read") ? -1 : TFileCalls::Read(fd, into, size);
    }
    ssize_t Pwrite(int fd, const void* bytes, std::size_t size, off_t at) override
    {
        if (const TFault* fault = Hit("Pwrite")) {
            return fault->error > 0
                       ? -1
                       : TFileCalls::Pwrite(fd, bytes,
                                            std::min(size, static_cast<std::size_t>(-fault->error)),
                                            at);
        }
        return TFileCalls::Pwrite(fd, bytes, size, at);
    }
    int Fallocate(int fd, off_t at, off_t size) override
    {
        FallocateAccess = fcntl(fd, F_GETFL) & O_ACCMODE;
        return Fails("Fallocate") ? -1 : TFileCalls::Fallocate(fd, at, size);
    }
    int Ftruncate(int fd, off_t size) override
    {
        return Fails("Ftruncate") ? -1 : TFileCalls::Ftruncate(fd, size);
    }
    int Fsync(int fd) override { return Fails("Fsync") ? -1 : TFileCalls::Fsync(fd); }
    int Close(int fd) override
    {
        const int closed = TFileCalls::Close(fd); // a failing close still frees the descriptor
        return Fails("Close") ? -1 : closed;
    }
    int Fchown(int fd, uid_t owner, gid_t group) override
    {
        return Fails("Fchown") ? -1 : TFileCalls::Fchown(fd, owner, group);
    }
    int LinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags) override
    {
        return Fails("LinkAt") ? -1 : TFileCalls::LinkAt(fromFolder, from, toFolder, to, flags);
    }
    int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) override
    {
        return Fails("RenameAt") ? -1 : TFileCalls::RenameAt(fromFolder, from, toFolder, to);
    }
    int UnlinkAt(int folder, const char* name, int flags) override
    {
        return Fails("UnlinkAt") ? -1 : TFileCalls::UnlinkAt(folder, name, flags);
    }

private:
    void SetSystemError(int error) override { errno = error; }
};

class SaveFaultTest : public test::TSaveFaultFixture {
protected:
    SaveFaultTest() : umask_(umask(022)) {}
    ~SaveFaultTest() override { umask(umask_); }

private:
    mode_t umask_;
};

const TFailedCallsCase Faults[] = {
    {"InPlaceReservingRoomFails",
     true,
     NewGame,
     LongGame,
     {{"Fallocate", 1, ENOSPC}},
     EOutcome::EarlierKept},
    {"InPlaceAPageFails", true, NewGame, LongGame, {{"Pwrite", 1, EIO}}, EOutcome::EarlierKept},
    {"InPlaceAPageAndTheCutBackFail",
     true,
     NewGame,
     LongGame,
     {{"Pwrite", 1, EIO}, {"Ftruncate", 1, EIO}},
     EOutcome::EarlierKept},
    {"InPlaceTheFirstPageFails",
     true,
     LongGame,
     ExampleGame,
     {{"Pwrite", 1, EDQUOT}},
     EOutcome::EarlierKept},
    {"InPlaceTheFirstPageGoesInPartThenFails",
     true,
     LongGame,
     ExampleGame,
     {{"Pwrite", 1, -10}, {"Pwrite", 2, EIO}},
     EOutcome::EarlierKept},
    {"InPlaceTheFirstFlushFails",
     true,
     LongGame,
     ExampleGame,
     {{"Fsync", 1, EIO}},
     EOutcome::Unconfirmed},
    {"InPlaceTheCutFails", true, LongGame, ExampleGame, {{"Ftruncate", 1, EIO}}, EOutcome::Saved},
    {"InPlaceTheSecondFlushFails",
     true,
     LongGame,
     ExampleGame,
     {{"Fsync", 2, EIO}},
     EOutcome::Saved},
    {"InPlaceEveryCloseFails", true, LongGame, ExampleGame, {{"Close", 0, EIO}}, EOutcome::Saved},
    {"TheNewFileCannotBeWritten",
     false,
     ExampleGame,
     LongGame,
     {{"Pwrite", 1, ENOSPC}},
     EOutcome::EarlierKept},
    {"TheNewFilesFlushFails",
     false,
     ExampleGame,
     NewGame,
     {{"Fsync", 1, EIO}},
     EOutcome::EarlierKept},
    {"TheNewFileCannotBeNamed",
     false,
     ExampleGame,
     NewGame,
     {{"LinkAt", 1, EIO}},
     EOutcome::EarlierKept},
    {"TheRenameFails",
     false,
     ExampleGame,
     NewGame,
     {{"RenameAt", 1, EROFS}},
     EOutcome::EarlierKept},
    {"TheFolderFlushFails",
     false,
     ExampleGame,
     NewGame,
     {{"Fsync", 2, EIO}},
     EOutcome::Unconfirmed},
    {"EveryCloseFails", false, ExampleGame, NewGame, {{"Close", 0, EIO}}, EOutcome::Saved},
};
class SaveFaultRowTest : public SaveFaultTest,
                         public testing::WithParamInterface<TFailedCallsCase> {};

// A call that fails before the new game is whole leaves the earlier one loadable and says that the
// file could not be made; one that fails after it says what is not known, or nothing when what
// failed changes nothing that a load reads. No failure leaves another file beside the save.
TEST_P(SaveFaultRowTest, TheBoxSaysWhichGameTheFileHolds)
{
    ExpectTheOutcome<TFaultyCalls>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(, SaveFaultRowTest, testing::ValuesIn(Faults), test::TRowName());

struct TLoadFaultCase {
    const char* Name;
    TFault fault;
    bool loads; // the call is tried again and the load goes on
};
const TLoadFaultCase LoadFaults[] = {
    {"OpeningFails", {"Open", 1, EACCES}, false},
    {"LookingAtTheOpenFileFails", {"Fstat", 1, EIO}, false},
    {"TheFirstReadFails", {"Read", 1, EIO}, false},
    {"AReadPastTheFirstPageFails", {"Read", 2, EIO}, false},
    {"AReadIsInterrupted", {"Read", 1, EINTR}, true},
};
class LoadFaultTest : public SaveFaultTest, public testing::WithParamInterface<TLoadFaultCase> {};

// A load whose open, check or read of the file fails says so with the system's reason, wherever in
// the file the read stops; a read that a signal interrupts is tried again.
TEST_P(LoadFaultTest, AFailingReadSaysWhy)
{
    WriteBytes(Path, FormatSavedGame(LongGame()));
    TFaultyCalls calls;
    calls.Faults = {GetParam().fault};
    std::vector<std::string> lines;
    const std::string message = test::ErrorOf([&] { lines = ReadSaveFile(Path, calls); });
    if (GetParam().loads) {
        EXPECT_EQ(message, "");
        EXPECT_EQ(SavedFields(ParseSavedGame(lines)), SavedFields(LongGame()));
    } else {
        EXPECT_EQ(message, "Cannot open file \"" + test::ShownPath(Path) + "\". " +
                               test::SystemReason(GetParam().fault.error));
    }
}

INSTANTIATE_TEST_SUITE_P(, LoadFaultTest, testing::ValuesIn(LoadFaults), test::TRowName());

// Two games of the player's saving one file in place: the second is refused while the first
// writes, which leaves the first game whole; once the first is done, the second may save.
TEST_F(SaveFaultTest, ASaveInPlaceWhileAnotherGameSavesTheFileIsRefused)
{
    ExpectASecondSaveInPlaceToBeRefused<TFaultyCalls>("Pwrite");
}

struct TLongCase {
    const char* Name;
    std::string (*earlier)();
    bool refused;
};
const TLongCase LongOverLong[] = {
    {"OverALongGame", [] { return FormatSavedGame(LongGame()); }, true},
    // What a save cut short before its cut leaves: a short game, then the rest of a long one.
    {"OverAShortGameWithALongTail",
     [] { return FormatSavedGame(ExampleGame()) + std::string(6000, 'W'); }, false},
};
class SaveLongInPlaceTest : public SaveFaultTest, public testing::WithParamInterface<TLongCase> {};

// In place, a game of more than a page over an earlier one whose nine lines go past the first page
// is refused and changes nothing: a stop between two pages would leave a mix of the two games.
TEST_P(SaveLongInPlaceTest, ALongGameOverALongOneIsRefusedInPlace)
{
    const std::string earlier = GetParam().earlier();
    WriteBytes(Path, earlier);
    TGameState mixed = LongGame();
    mixed.Day = 40;
    mixed.Money = 7777;
    mixed.JobTitle = std::string(3000, 'M');
    mixed.VictoryCondition = std::string(3000, 'Z');
    TFaultyCalls calls;
    calls.NoNewFile = true;
    const std::string message = Save(mixed, calls);
    if (GetParam().refused) {
        EXPECT_TRUE(message.starts_with(CannotCreate())) << message;
        EXPECT_EQ(ReadBytes(Path), earlier);
    } else {
        EXPECT_EQ(message, "");
        EXPECT_EQ(ReadBytes(Path), FormatSavedGame(mixed));
    }
}

INSTANTIATE_TEST_SUITE_P(, SaveLongInPlaceTest, testing::ValuesIn(LongOverLong), test::TRowName());

struct TNoFallocateCase {
    const char* Name;
    TGameState (*earlier)();
    TGameState (*game)();
};
const TNoFallocateCase NoFallocate[] = {
    {"Longer", ExampleGame, LongGame},
    {"Shorter", LongGame, ExampleGame},
    {"AsLong", ExampleGame, ExampleGame},
};
class SaveNoFallocateTest : public SaveFaultTest,
                            public testing::WithParamInterface<TNoFallocateCase> {};

// On a file system without fallocate (ntfs-3g, exFAT through FUSE) a save in place writes zeros of
// its own past the old end, on a descriptor open to read as well as to write, and saves.
TEST_P(SaveNoFallocateTest, ASaveInPlaceNeedsNoFallocate)
{
    WriteBytes(Path, FormatSavedGame(GetParam().earlier()));
    TFaultyCalls calls;
    calls.NoNewFile = true;
    calls.Faults = {{"Fallocate", 0, EOPNOTSUPP}};
    EXPECT_EQ(Save(GetParam().game(), calls), "");
    EXPECT_EQ(ReadBytes(Path), FormatSavedGame(GetParam().game()));
    EXPECT_EQ(calls.FallocateAccess, O_RDWR);
}

INSTANTIATE_TEST_SUITE_P(, SaveNoFallocateTest, testing::ValuesIn(NoFallocate), test::TRowName());

struct TLeftoverCase {
    const char* Name;
    bool noUnnamed;
    std::vector<TFault> faults;
    bool killed;
    bool leftover; // a temporary file beside the save until the next save
};
const TLeftoverCase Leftovers[] = {
    {"KilledWhileWriting", false, {{"Fsync", 1, 0}}, true, false},
    {"KilledBeforeTheRename", false, {{"RenameAt", 1, 0}}, true, true},
    {"KilledWhileWritingWithoutUnnamedFiles", true, {{"Fsync", 1, 0}}, true, true},
    {"ARenameAndItsCleanUpFail", false, {{"RenameAt", 1, EIO}, {"UnlinkAt", 1, EIO}}, false, true},
};
class SaveLeftoverTest : public SaveFaultTest, public testing::WithParamInterface<TLeftoverCase> {};

// A save killed or failed on its way leaves the earlier game, a temporary file only once the new
// file had a name, and the next save of the file removes that.
TEST_P(SaveLeftoverTest, TheNextSaveRemovesWhatAnEarlierOneLeft)
{
    const TLeftoverCase& c = GetParam();
    const std::string earlier = FormatSavedGame(ExampleGame());
    WriteBytes(Path, earlier);
    const pid_t child = fork();
    if (child == 0) {
        TFaultyCalls calls;
        calls.Faults = c.faults;
        calls.NoUnnamed = c.noUnnamed;
        Save(LongGame(), calls);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.killed ? Killed : 0);
    EXPECT_EQ(ReadBytes(Path), earlier);
    EXPECT_EQ(NamesIn(Folder.Path()).size(), c.leftover ? 2U : 1U);

    TFileCalls calls;
    EXPECT_EQ(Save(NewGame(), calls), "");
    EXPECT_EQ(NamesIn(Folder.Path()), std::vector<std::string>{"game.gaz"});
    EXPECT_EQ(Loaded(), SavedFields(NewGame()));
}

INSTANTIATE_TEST_SUITE_P(, SaveLeftoverTest, testing::ValuesIn(Leftovers), test::TRowName());

// Of the temporary files beside a save, only those that no save holds, of the player's own, go:
// one that a game saving at the same time holds stays, and so does another user's.
TEST_F(SaveFaultTest, ATemporaryFileThatAnotherSaveHoldsStays)
{
    WriteBytes(Path, FormatSavedGame(ExampleGame()));
    WriteBytes(Folder / "game.gaz.saving-Stale1", "stale");
    WriteBytes(Folder / "game.gaz.saving-Held01", "held");
    const int held = open((Folder / "game.gaz.saving-Held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<std::string> staying{"game.gaz", "game.gaz.saving-Held01"};
    if (geteuid() == 0) {
        WriteBytes(Folder / "game.gaz.saving-Other1", "another user's");
        ASSERT_EQ(chown((Folder / "game.gaz.saving-Other1").c_str(), 65534, 65534), 0);
        staying.push_back("game.gaz.saving-Other1");
    }
    TFileCalls calls;
    EXPECT_EQ(Save(NewGame(), calls), "");
    close(held);
    EXPECT_EQ(NamesIn(Folder.Path()), staying);
}

// The ACL of user "nobody" may read and write, the owner too, the group read; with its mask the
// mode shows 0660. In the file system's own form (version 2, then tag, permissions, id per entry).
std::string AclOfNobody()
{
    std::string acl;
    const auto put = [&acl](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            acl += static_cast<char>((value >> (8 * i)) & 0xff);
        }
    };
    constexpr std::uint32_t None = 0xffffffff;
    put(2, 4);
    for (const auto& [tag, perm, id] :
         {std::tuple{0x01U, 6U, None}, std::tuple{0x02U, 6U, 65534U}, std::tuple{0x04U, 4U, None},
          std::tuple{0x10U, 6U, None}, std::tuple{0x20U, 0U, None}}) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return acl;
}

std::string Attribute(const std::filesystem::path& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t got = getxattr(path.c_str(), name, value.data(), value.size());
    return got < 0 ? "(none)" : value.substr(0, static_cast<std::size_t>(got));
}

struct TKeptCase {
    const char* Name;
    std::vector<TFault> faults;
    mode_t mode;
    bool groupAndAcl; // the earlier file's group and access control list
    bool attribute;   // its user attribute
};
const TKeptCase Kept[] = {
    {"Everything", {}, 0660, true, true},
    // The group is another of the player's: the new file's group gets no more than the others.
    {"AllButAGroupThatThePlayerMayNotSet", {{"Fchown", 1, EPERM}}, 0600, false, true},
    // Where the earlier file cannot be looked at, the new one is as any new file: mode 0666 & ~022.
    {"NothingWhenStatIsRefusedByAFilter", {{"Stat", 1, EPERM}}, 0644, false, false},
    {"NothingWhenStatFailsOnTheDevice", {{"Stat", 1, EIO}}, 0644, false, false},
    {"NothingWhenStatIsDenied", {{"Stat", 1, EACCES}}, 0644, false, false},
};
class SaveKeepsTest : public SaveFaultTest, public testing::WithParamInterface<TKeptCase> {};

// A save through a new file gives it the earlier file's mode, group, access control list and user
// attributes, as far as it can learn and set them, and never a mode that it could not read.
TEST_P(SaveKeepsTest, TheNewFileKeepsWhatTheEarlierOneHad)
{
    const TKeptCase& c = GetParam();
    // Root gives the earlier save a group that is not his own.
    const bool root = geteuid() == 0;
    if (!root && !c.faults.empty() && c.faults[0].call == "Fchown") {
        GTEST_SKIP() << "giving the earlier save a group of another needs root";
    }
    WriteBytes(Path, FormatSavedGame(ExampleGame()));
    const gid_t group = root ? getegid() + 1 : getegid();
    ASSERT_EQ(chown(Path.c_str(), static_cast<uid_t>(-1), group), 0);
    const std::string acl = AclOfNobody();
    if (setxattr(Path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        setxattr(Path.c_str(), "user.brisvale", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "the temporary folder's file system keeps no ACL or user attributes: "
                     << std::generic_category().message(errno);
    }
    const std::string aclBefore = Attribute(Path, "system.posix_acl_access");
    TFaultyCalls calls;
    calls.Faults = c.faults;
    ASSERT_EQ(Save(NewGame(), calls), "");

    struct stat info {};
    ASSERT_EQ(stat(Path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << (info.st_mode & 07777);
    EXPECT_EQ(info.st_gid, c.groupAndAcl ? group : getegid());
    EXPECT_EQ(Attribute(Path, "system.posix_acl_access"), c.groupAndAcl ? aclBefore : "(none)");
    EXPECT_EQ(Attribute(Path, "user.brisvale"), c.attribute ? "kept" : "(none)");
    EXPECT_EQ(Loaded(), SavedFields(NewGame()));
}

INSTANTIATE_TEST_SUITE_P(, SaveKeepsTest, testing::ValuesIn(Kept), test::TRowName());

} // namespace
} // namespace brisvale
