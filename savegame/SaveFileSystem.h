// What a save and a load ask of the system, for SaveFile.cpp. Each system answers in a file of its
// own, on its own calls (TFileCalls): SaveFilePosix.cpp or SaveFileWindows.cpp, one of them built.
#pragma once

#include "game/GameError.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brisvale {

class TFileCalls;

namespace savefile {

// The texts and the temporary files' names that both systems' saves share (SaveFile.cpp).

constexpr std::string_view CannotOpen = "Cannot open file";
constexpr std::string_view CannotCreate = "Cannot create file";

// A named pipe, a socket or a device is no saved game, and reading one could wait for ever.
constexpr std::string_view NotARegularFile = "Not a regular file";

// How much of the file goes in one write that a kill cannot cut short: the kernel stops a write
// that a signal interrupts only between pages of its cache, which are this size or a multiple.
constexpr std::size_t PageBytes = 4096;

// The temporary files of a save are named after the file and marked so, for the player who finds
// one: "game.gaz.saving-Ab3xYz".
constexpr std::string_view TemporaryMark = ".saving-";
constexpr std::size_t TemporaryTagLetters = 6;

// What follows the file's name in a temporary file's: the mark and letters chosen at random.
std::string TemporaryTag();

// "<what> "<full path>". <reason>".
EGameError FileError(std::string_view what, const std::filesystem::path& full,
                     std::string_view reason);

// A failure after the new game is whole in the file: the save is not undone, and the box says what
// is not known.
EGameError NotConfirmed(const std::filesystem::path& full, std::string_view reason);

// What each system gives (SaveFilePosix.cpp, SaveFileWindows.cpp).

// The system's own calls, with no fault.
TFileCalls& SystemCalls();

// The system's reason for a folder opened as a file.
std::string FolderReason();

// The reason for a line past the limit, in the language of the system's other reasons: no error
// code of the system means that a line is too long.
std::string LineTooLongReason();

// A saved game's file open for reading. Opening it never waits, and it is checked to be a regular
// file; a failure raises "Cannot open file" with the system's reason.
class TInputFile {
public:
    virtual ~TInputFile() = default;
    // Some bytes, or none at the end of the file.
    virtual std::size_t Read(char* into, std::size_t size) = 0;
};
std::unique_ptr<TInputFile> OpenToRead(const std::filesystem::path& full, TFileCalls& calls);

// The file that a save replaces: where a link leads to, so that the link stays a link.
std::filesystem::path Replaced(const std::filesystem::path& full);

// Writes the new game to a new file beside the replaced one and puts it in place of it, so that a
// failed or interrupted save leaves the earlier file whole and, where the system allows, nothing
// else; the new file keeps what the earlier one had besides its bytes. Raises a file error where
// the save fails once it has begun, or where the system refuses the player the replaced file;
// returns the system's reason where no file can be made in the folder (for a save in place to
// try), nothing when the game is saved.
std::optional<std::string> SaveThroughNewFile(TFileCalls& calls,
                                              const std::filesystem::path& replaced,
                                              const std::filesystem::path& full,
                                              std::string_view bytes);

// The earlier file open for writing in place, without cutting it, and held against another game's
// save of it for as long as it is open. Each call but the opening says by its result whether it
// worked, and Reason() then says why not. Opening raises "Cannot create file" where it fails.
class TFileInPlace {
public:
    virtual ~TFileInPlace() = default;

    // Its length when it was opened.
    virtual std::size_t Size() const = 0;
    // The first page as it is now, or nothing where it cannot be read.
    virtual std::optional<std::string> FirstPage() = 0;
    // Room for the file to grow to this length before a byte of the game is written, with zeros
    // past the old end, which a load reads as the end of the file; a failure leaves the earlier
    // length.
    virtual bool Reserve(std::size_t size) = 0;
    // All the bytes at that offset; Written() says how many went when it fails.
    virtual bool Write(std::string_view bytes, std::size_t at) = 0;
    virtual std::size_t Written() const = 0;
    virtual bool Cut(std::size_t size) = 0;
    virtual bool SyncToDisk() = 0;
    // What closing says changes nothing once the file is on the disk.
    virtual void Close() = 0;
    virtual std::string Reason() const = 0;
};
std::unique_ptr<TFileInPlace> OpenInPlace(const std::filesystem::path& full, TFileCalls& calls);

} // namespace savefile
} // namespace brisvale
