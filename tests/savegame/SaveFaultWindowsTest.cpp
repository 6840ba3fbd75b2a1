// A save under failing system calls of Windows: what the file holds afterwards, what the box says,
// and that no other file is left beside it.
#include "RowName.h"
#include "SaveFaultSupport.h"
#include "savegame/FileCallsWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

namespace brisvale {
namespace {

using test::EOutcome;
using test::ExampleGame;
using test::LongGame;
using test::NewGame;
using test::PrintTo;
using test::TFailedCallsCase;
using test::WriteBytes;

// Windows' calls, but for the faults, and with the folder's answer to a new file.
class TFaultyCalls final : public TFileCalls, public test::TFaultScript {
public:
    HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) override
    {
        if (NoNewFile && disposition == CREATE_NEW) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        return Fails("CreateFileW") ? INVALID_HANDLE_VALUE
                                    : TFileCalls::CreateFileW(path, access, share, disposition);
    }
    BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) override
    {
        return Fails("GetFileSizeEx") ? FALSE : TFileCalls::GetFileSizeEx(file, size);
    }
    BOOL WriteFile(HANDLE file, const void* bytes, DWORD size, DWORD* written,
                   OVERLAPPED* at) override
    {
        if (const test::TFault* fault = Hit("WriteFile")) {
            return fault->error > 0
                       ? FALSE
                       : TFileCalls::WriteFile(file, bytes,
                                               std::min(size, static_cast<DWORD>(-fault->error)),
                                               written, at);
        }
        return TFileCalls::WriteFile(file, bytes, size, written, at);
    }
    BOOL SetEndOfFile(HANDLE file) override
    {
        return Fails("SetEndOfFile") ? FALSE : TFileCalls::SetEndOfFile(file);
    }
    BOOL FlushFileBuffers(HANDLE file) override
    {
        return Fails("FlushFileBuffers") ? FALSE : TFileCalls::FlushFileBuffers(file);
    }
    BOOL CloseHandle(HANDLE file) override
    {
        const BOOL closed = TFileCalls::CloseHandle(file); // a failing close still frees it
        return Fails("CloseHandle") ? FALSE : closed;
    }
    BOOL ReplaceFileW(const wchar_t* replaced, const wchar_t* replacement, DWORD flags) override
    {
        return Fails("ReplaceFileW") ? FALSE
                                     : TFileCalls::ReplaceFileW(replaced, replacement, flags);
    }

private:
    void SetSystemError(int error) override { SetLastError(static_cast<DWORD>(error)); }
};

class SaveFaultTest : public test::TSaveFaultFixture {};

// clang-format off
const TFailedCallsCase Faults[] = {
    {"InPlaceReservingRoomFails",              true,  NewGame,     LongGame,    {{"SetEndOfFile", 1, ERROR_DISK_FULL}},                                        EOutcome::EarlierKept},
    {"InPlaceAPageFails",                      true,  NewGame,     LongGame,    {{"WriteFile", 1, ERROR_WRITE_FAULT}},                                         EOutcome::EarlierKept},
    {"InPlaceAPageAndTheCutBackFail",          true,  NewGame,     LongGame,    {{"WriteFile", 1, ERROR_WRITE_FAULT}, {"SetEndOfFile", 2, ERROR_WRITE_FAULT}}, EOutcome::EarlierKept},
    {"InPlaceTheFirstPageFails",               true,  LongGame,    ExampleGame, {{"WriteFile", 1, ERROR_DISK_FULL}},                                           EOutcome::EarlierKept},
    {"InPlaceTheFirstPageGoesInPartThenFails", true,  LongGame,    ExampleGame, {{"WriteFile", 1, -10}, {"WriteFile", 2, ERROR_WRITE_FAULT}},                  EOutcome::EarlierKept},
    {"InPlaceTheFirstFlushFails",              true,  LongGame,    ExampleGame, {{"FlushFileBuffers", 1, ERROR_WRITE_FAULT}},                                  EOutcome::Unconfirmed},
    {"InPlaceTheCutFails",                     true,  LongGame,    ExampleGame, {{"SetEndOfFile", 1, ERROR_WRITE_FAULT}},                                      EOutcome::Saved},
    {"InPlaceTheSecondFlushFails",             true,  LongGame,    ExampleGame, {{"FlushFileBuffers", 2, ERROR_WRITE_FAULT}},                                  EOutcome::Saved},
    {"InPlaceEveryCloseFails",                 true,  LongGame,    ExampleGame, {{"CloseHandle", 0, ERROR_INVALID_HANDLE}},                                    EOutcome::Saved},
    {"TheNewFileCannotBeWritten",              false, ExampleGame, LongGame,    {{"WriteFile", 1, ERROR_DISK_FULL}},                                           EOutcome::EarlierKept},
    {"TheNewFilesFlushFails",                  false, ExampleGame, NewGame,     {{"FlushFileBuffers", 1, ERROR_WRITE_FAULT}},                                  EOutcome::EarlierKept},
    {"TheReplaceFails",                        false, ExampleGame, NewGame,     {{"ReplaceFileW", 1, ERROR_UNABLE_TO_REMOVE_REPLACED}},                        EOutcome::EarlierKept},
    {"EveryCloseFails",                        false, ExampleGame, NewGame,     {{"CloseHandle", 0, ERROR_INVALID_HANDLE}},                                    EOutcome::Saved},
};
// clang-format on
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

// Two games of the player's saving one file in place: the second is refused while the first
// writes, which leaves the first game whole; once the first is done, the second may save.
TEST_F(SaveFaultTest, ASaveInPlaceWhileAnotherGameSavesTheFileIsRefused)
{
    ExpectASecondSaveInPlaceToBeRefused<TFaultyCalls>("WriteFile");
}

// A save in place that fails as it opens the file holds nothing open: the next save goes in.
TEST_F(SaveFaultTest, ASaveInPlaceThatFailsToOpenLeavesTheFileFree)
{
    WriteBytes(Path, FormatSavedGame(ExampleGame()));
    TFaultyCalls failing;
    failing.NoNewFile = true;
    failing.Faults = {{"GetFileSizeEx", 1, ERROR_WRITE_FAULT}};
    const std::string message = Save(LongGame(), failing);
    EXPECT_TRUE(message.starts_with(CannotCreate())) << message;

    TFaultyCalls later;
    later.NoNewFile = true;
    EXPECT_EQ(Save(NewGame(), later), "");
    EXPECT_EQ(Loaded(), test::SavedFields(NewGame()));
}

} // namespace
} // namespace brisvale
