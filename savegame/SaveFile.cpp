// File access for saved games: the system's calls to read (QFile on Windows), QSaveFile to write
// through a temporary file.
#include "SaveFile.h"

#include "SaveFormat.h"
#include "game/GameError.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brisvale {
namespace {

// The path as the message shows it: absolute, with "." and ".." taken out.
std::filesystem::path FullPath(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal();
}

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

QString QtName(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(path.c_str());
#endif
}

EGameError FileError(std::string_view what, const std::filesystem::path& full,
                     std::string_view reason)
{
    return EGameError(std::string(what) + " \"" + Utf8(full) + "\". " + std::string(reason));
}

std::string Reason(const QFileDevice& file)
{
    return file.errorString().toStdString();
}

// Why QSaveFile could not open the file. Over an existing file that may not be written, Qt says so
// in its own words, with the path; opening that file for appending, which changes nothing in it,
// gives the system's reason instead.
std::string OpenForWritingReason(const QSaveFile& saveFile, const std::filesystem::path& full)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(full, error)) {
        return Reason(saveFile);
    }
    QFile existing(QtName(full));
    if (existing.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)) {
        return Reason(saveFile);
    }
    return Reason(existing);
}

std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}

constexpr std::string_view CannotOpen = "Cannot open file";
constexpr std::string_view CannotCreate = "Cannot create file";

// A named pipe, a socket or a device is no saved game, and reading one could wait for ever.
constexpr std::string_view NotARegularFile = "Not a regular file";

// The full path of the file to open or create. A folder chosen as the file is refused here with the
// system's reason, like every other failure, rather than with Qt's own wording; so is anything
// else that is there but is not a plain file, before it is opened.
std::filesystem::path FileTarget(const std::filesystem::path& path, std::string_view what)
{
    const std::filesystem::path full = FullPath(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(full, error);
    if (std::filesystem::is_directory(status)) {
        throw FileError(what, full, SystemReason(EISDIR));
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw FileError(what, full, NotARegularFile);
    }
    return full;
}

#ifndef _WIN32
// The file opened for reading so that the open itself cannot wait (a FIFO put in place of the
// file after the check above), then checked again on what was opened.
class TInputFile {
public:
    explicit TInputFile(const std::filesystem::path& full)
        : full_(full),
          fd_(::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        if (fd_ < 0) {
            throw FileError(CannotOpen, full_, SystemReason(errno));
        }
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            const int error = errno;
            ::close(fd_);
            throw FileError(CannotOpen, full_, SystemReason(error));
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(fd_);
            throw FileError(CannotOpen, full_, NotARegularFile);
        }
    }
    ~TInputFile() { ::close(fd_); }
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    // Some bytes, or none at the end of the file.
    std::size_t Read(char* into, std::size_t size)
    {
        for (;;) {
            const ssize_t got = ::read(fd_, into, size);
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                throw FileError(CannotOpen, full_, SystemReason(errno));
            }
        }
    }

private:
    const std::filesystem::path& full_;
    int fd_;
};
#else
// On Windows a path names a file, a folder or a device, and the check above keeps out all but files.
class TInputFile {
public:
    explicit TInputFile(const std::filesystem::path& full) : full_(full), file_(QtName(full))
    {
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            throw FileError(CannotOpen, full_, Reason(file_));
        }
    }

    std::size_t Read(char* into, std::size_t size)
    {
        const qint64 got = file_.read(into, static_cast<qint64>(size));
        if (got < 0) {
            throw FileError(CannotOpen, full_, Reason(file_));
        }
        return static_cast<std::size_t>(got);
    }

private:
    const std::filesystem::path& full_;
    QFile file_;
};
#endif

} // namespace

std::vector<std::string> ReadSaveFile(const std::filesystem::path& path)
{
    const std::filesystem::path full = FileTarget(path, CannotOpen);
    TInputFile file(full);
    // Read in chunks of our own, none past the one that completes the ninth line, and never more
    // than nine lines of the longest length: whatever the file holds, the read is small.
    TLineSplitter splitter;
    std::array<char, 4096> chunk{};
    std::size_t left = MaxSavedFileBytes;
    while (!splitter.Done() && left > 0) {
        const std::size_t got = file.Read(chunk.data(), std::min(chunk.size(), left));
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
        throw FileError(CannotOpen, full, SystemReason(EFBIG));
    }
    return splitter.Lines();
}

void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path full = FileTarget(path, CannotCreate);
    QSaveFile file(QtName(full));
    // Where no temporary file can be made beside the target (a folder the player may not write in)
    // but the file itself may be written, it is written in place, as a plain write would.
    file.setDirectWriteFallback(true);
    // Unbuffered, with every write checked: a buffered QSaveFile whose last flush fails part-way
    // still commits, and puts the cut-off file in place of the earlier one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw FileError(CannotCreate, full, OpenForWritingReason(file, full));
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
        // After a short write the next one fails and says why (a full disk, a size limit).
        const qint64 written = file.write(rest.data(), static_cast<qint64>(rest.size()));
        if (written <= 0) {
            throw FileError(CannotCreate, full,
                            Reason(file)); // the temporary file goes with `file`
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!file.commit()) {
        throw FileError(CannotCreate, full, Reason(file));
    }
}

} // namespace brisvale
