// The saved-game file on disk, the same on every system: which file is read or replaced, how much
// of it is read, and in what order a save writes, on what each system gives (SaveFileSystem.h).
#include "SaveFile.h"

#include "SaveFileSystem.h"
#include "SaveFormat.h"

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <system_error>

namespace brisvale {
namespace savefile {

std::string TemporaryTag()
{
    static constexpr std::string_view Letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string tag(TemporaryMark);
    for (std::size_t i = 0; i < TemporaryTagLetters; ++i) {
        tag += Letters[random() % Letters.size()];
    }
    return tag;
}

namespace {

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace

EGameError FileError(std::string_view what, const std::filesystem::path& full,
                     std::string_view reason)
{
    return EGameError(std::string(what) + " \"" + Utf8(full) + "\". " + std::string(reason));
}

EGameError NotConfirmed(const std::filesystem::path& full, std::string_view reason)
{
    return EGameError("The game is saved in file \"" + Utf8(full) +
                      "\", but the system could not confirm that it is on the disk. " +
                      std::string(reason));
}

namespace {

// The path as the message shows it: absolute, with "." and ".." taken out.
std::filesystem::path FullPath(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal();
}

// The full path of the file to open or create. A folder chosen as the file is refused here with the
// system's reason, like every other failure, rather than with Qt's own wording; so is anything
// else that is there but is not a plain file, before it is opened, and a name that cannot be
// followed to a file or to nothing (a looping link), which a save would otherwise replace.
std::filesystem::path FileTarget(const std::filesystem::path& path, std::string_view what)
{
    const std::filesystem::path full = FullPath(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(full, error);
    if (!std::filesystem::status_known(status)) {
        throw FileError(what, full, error.message());
    }
    if (std::filesystem::is_directory(status)) {
        throw FileError(what, full, FolderReason());
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw FileError(what, full, NotARegularFile);
    }
    return full;
}

// A game of more than a page over an earlier one whose nine lines go past the first page: no order
// of page writes in place keeps one of the two whole if the save stops between two of them.
constexpr std::string_view TooLongInPlace =
    "Both games are too long to be written over one another in place";
// The first page written in part: the file may hold the start of one game and the end of another.
constexpr std::string_view NeitherGame = "The file may now hold neither game";

// True when a load of the file reads nothing past its first page: it is no longer, or its nine
// lines (or a NUL) end in it.
bool LoadReadsTheFirstPageAlone(const std::optional<std::string>& firstPage, std::size_t size)
{
    if (size <= PageBytes) {
        return true;
    }
    TLineSplitter splitter;
    return firstPage && splitter.Feed(*firstPage);
}

// Writes the file in place, so that a full disk, a size limit, a failing call or a kill at any
// instant leaves the earlier game whole or the new one loadable, and the box says which. The new
// length is reserved first, so that a lack of room fails before anything is touched. The new bytes
// then go over the start of the file a page at a time, the first page last: until it is written,
// the earlier game's nine lines stand whole in it; a new game of more than a page is refused where
// the earlier one's lines go past it. Once the first page is written the new game is whole, and it
// is flushed to the disk before the file is cut to its new length: until then the new lines are
// followed by old bytes, which a load, reading nine lines, never looks at.
void WriteInPlace(const std::filesystem::path& full, std::string_view bytes, TFileInPlace& file)
{
    const std::size_t earlier = file.Size();
    const std::optional<std::string> firstPage = file.FirstPage();
    if (bytes.size() > PageBytes && !LoadReadsTheFirstPageAlone(firstPage, earlier)) {
        throw FileError(CannotCreate, full, TooLongInPlace);
    }
    if (!file.Reserve(bytes.size())) {
        throw FileError(CannotCreate, full, file.Reason());
    }
    // A failure before the first page is written: the earlier game is whole, at its own length.
    const auto failed = [&] {
        const std::string reason = file.Reason();
        if (bytes.size() > earlier) {
            file.Cut(earlier); // the bytes past it are never read, if this fails too
        }
        return FileError(CannotCreate, full, reason);
    };
    const std::size_t first = std::min(bytes.size(), PageBytes);
    for (std::size_t end = bytes.size(); end > first;) {
        const std::size_t start = (end - 1) / PageBytes * PageBytes;
        if (!file.Write(bytes.substr(start, end - start), start)) {
            throw failed();
        }
        end = start;
    }
    if (!file.Write(bytes.substr(0, first), 0)) {
        if (file.Written() > 0) {
            const std::string reason = file.Reason();
            if (!firstPage || !file.Write(*firstPage, 0)) {
                throw FileError(CannotCreate, full, reason + ". " + std::string(NeitherGame));
            }
        }
        throw failed();
    }
    if (!file.SyncToDisk()) {
        throw NotConfirmed(full, file.Reason());
    }
    // The new game is on the disk: a cut or a flush that fails now leaves it loadable as it is.
    if (earlier > bytes.size() && file.Cut(bytes.size())) {
        file.SyncToDisk();
    }
    file.Close();
}

} // namespace
} // namespace savefile

using namespace savefile;

std::vector<std::string> ReadSaveFile(const std::filesystem::path& path, TFileCalls& calls)
{
    const std::filesystem::path full = FileTarget(path, CannotOpen);
    const std::unique_ptr<TInputFile> file = OpenToRead(full, calls);
    // Read in chunks of our own, none past the one that completes the ninth line, and never more
    // than nine lines of the longest length: whatever the file holds, the read is small.
    TLineSplitter splitter;
    std::array<char, 4096> chunk{};
    std::size_t left = MaxSavedFileBytes;
    while (!splitter.Done() && left > 0) {
        const std::size_t got = file->Read(chunk.data(), std::min(chunk.size(), left));
        if (got == 0) {
            splitter.Finish();
        } else {
            left -= got;
            splitter.Feed({chunk.data(), got});
        }
    }
    // (Nine lines within the limit always end within the bytes read, so the second test is
    // only a guard.)
    if (splitter.TooLong() || !splitter.Done()) {
        throw FileError(CannotOpen, full, LineTooLongReason());
    }
    return splitter.Lines();
}

std::vector<std::string> ReadSaveFile(const std::filesystem::path& path)
{
    return ReadSaveFile(path, SystemCalls());
}

void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes)
{
    WriteSaveFile(path, bytes, SystemCalls());
}

void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes, TFileCalls& calls)
{
    const std::filesystem::path full = FileTarget(path, CannotCreate);
    const std::optional<std::string> noNewFile =
        SaveThroughNewFile(calls, Replaced(full), full, bytes);
    if (!noNewFile) {
        return;
    }
    // Where no file can be made beside the target (a folder the player may not write in), an
    // earlier file is written in place; opening it says why, if it may not be written.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(full, ignored)) {
        throw FileError(CannotCreate, full, *noNewFile);
    }
    WriteInPlace(full, bytes, *OpenInPlace(full, calls));
}

} // namespace brisvale
