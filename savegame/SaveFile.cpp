// File access for saved games: the system's calls to read (QFile on Windows), QSaveFile to write
// through a temporary file, the system's calls to write in place.
#include "SaveFile.h"

#include "SaveFormat.h"
#include "game/GameError.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <libintl.h>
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

#ifdef _WIN32
// Windows' own wording, in the user's display language (the C library's is English only).
std::string WindowsReason(DWORD error)
{
    return qt_error_string(static_cast<int>(error)).toStdString();
}
#else
std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}
#endif

constexpr std::string_view CannotOpen = "Cannot open file";
constexpr std::string_view CannotCreate = "Cannot create file";

// A named pipe, a socket or a device is no saved game, and reading one could wait for ever.
constexpr std::string_view NotARegularFile = "Not a regular file";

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
#ifdef _WIN32
        // What Windows says when a folder is opened as a file.
        throw FileError(what, full, WindowsReason(ERROR_ACCESS_DENIED));
#else
        throw FileError(what, full, SystemReason(EISDIR));
#endif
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

// The reason for a line past the limit. No error code of the system means that a line is too long.
// On Linux the other reasons come from the C library's catalogue (strerror), which also holds
// "line too long" and gives it in the same language as them; it is taken from there, with a
// capital like theirs. Windows' messages have nothing like it: there it is said in the language
// that the system's messages speak, the display language of the user.
std::string LineTooLongReason()
{
#ifdef _WIN32
    if (PRIMARYLANGID(GetThreadUILanguage()) == LANG_RUSSIAN) {
        return "Строка слишком длинная";
    }
    return "Line too long";
#else
#ifdef __GLIBC__
    QString reason = QString::fromLocal8Bit(dgettext("libc", "line too long"));
#else
    QString reason = QStringLiteral("line too long");
#endif
    reason[0] = reason[0].toUpper();
    return reason.toStdString();
#endif
}

// How much of the file goes in one write that a kill cannot cut short: the kernel stops a write
// that a signal interrupts only between pages of its cache, which are this size or a multiple.
constexpr std::size_t PageBytes = 4096;

#ifndef _WIN32
class TOutputFile {
public:
    // The file opened for writing in place, without cutting it; refused unless it is a regular file.
    explicit TOutputFile(const std::filesystem::path& full)
        : full_(full),
          fd_(::open(full.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        if (fd_ < 0) {
            Fail(errno);
        }
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            Fail(errno);
        }
        if (!S_ISREG(info.st_mode)) {
            throw FileError(CannotCreate, full_, NotARegularFile);
        }
        size_ = static_cast<std::size_t>(info.st_size);
    }
    ~TOutputFile()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    std::size_t Size() const { return size_; }

    // Room for the file to grow to this length before a byte of the game is written: above the
    // size limit of the process, which no reservation checks within the earlier length, it fails;
    // else the system reserves it, or, where the file system cannot, zeros are written past the
    // old end, which a load reads as the end of the file. A failure leaves the earlier length.
    void Reserve(std::size_t size)
    {
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            size > limit.rlim_cur) {
            Fail(EFBIG);
        }
        int error = size == 0 ? 0 : ::posix_fallocate(fd_, 0, static_cast<off_t>(size));
        if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) {
            error = 0;
            const std::string zeros(PageBytes, '\0');
            for (std::size_t at = size_; at < size && error == 0; at += PageBytes) {
                error =
                    WriteAt(std::string_view(zeros).substr(0, std::min(PageBytes, size - at)), at);
            }
        }
        if (error != 0) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd_, static_cast<off_t>(size_));
            Fail(error);
        }
    }
    void Write(std::string_view bytes, std::size_t at)
    {
        if (const int error = WriteAt(bytes, at)) {
            Fail(error);
        }
    }
    void Cut(std::size_t size)
    {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
            Fail(errno);
        }
    }
    void SyncToDisk()
    {
        if (::fsync(fd_) != 0) {
            Fail(errno);
        }
    }
    void Close()
    {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) {
            Fail(errno);
        }
    }

private:
    // All the bytes at that offset, or the system's error.
    int WriteAt(std::string_view bytes, std::size_t at)
    {
        while (!bytes.empty()) {
            const ssize_t written =
                ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(at));
            if (written < 0 && errno != EINTR) {
                return errno;
            }
            if (written > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(written));
                at += static_cast<std::size_t>(written);
            }
        }
        return 0;
    }
    [[noreturn]] void Fail(int error) { throw FileError(CannotCreate, full_, SystemReason(error)); }

    const std::filesystem::path& full_;
    int fd_;
    std::size_t size_ = 0;
};

// Flushes the temporary file to the disk before it takes the earlier file's place.
void SyncToDisk(QSaveFile& file, const std::filesystem::path& full)
{
    if (::fsync(file.handle()) != 0) {
        throw FileError(CannotCreate, full, SystemReason(errno));
    }
}

// Flushes the folder, so that the rename that put the new file in place survives a power cut. A
// folder that cannot be opened for that is left to the system; one on a file system that cannot
// flush folders is not an error.
void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& full)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0 && error != EINVAL && error != EOPNOTSUPP) {
        throw FileError(CannotCreate, full, SystemReason(error));
    }
}
#else
class TOutputFile {
public:
    explicit TOutputFile(const std::filesystem::path& full)
        : full_(full),
          handle_(CreateFileW(full.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        LARGE_INTEGER size{};
        if (handle_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle_, &size)) {
            Fail();
        }
        size_ = static_cast<std::size_t>(size.QuadPart);
    }
    ~TOutputFile()
    {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    std::size_t Size() const { return size_; }

    // Room for the new length: the file grows to it, with zeros that a load reads as its end,
    // and the system allocates them; a full disk fails here. A failure leaves the earlier length.
    void Reserve(std::size_t size)
    {
        if (size > size_ && !SetLength(size)) {
            const DWORD error = GetLastError();
            SetLength(size_);
            SetLastError(error);
            Fail();
        }
    }
    void Write(std::string_view bytes, std::size_t at)
    {
        while (!bytes.empty()) {
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(at);
            where.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(at) >> 32);
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                           &where) ||
                written == 0) {
                Fail();
            }
            bytes.remove_prefix(written);
            at += written;
        }
    }
    void Cut(std::size_t size)
    {
        if (!SetLength(size)) {
            Fail();
        }
    }
    void SyncToDisk()
    {
        if (!FlushFileBuffers(handle_)) {
            Fail();
        }
    }
    void Close()
    {
        if (!CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE))) {
            Fail();
        }
    }

private:
    bool SetLength(std::size_t size)
    {
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(size);
        return SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle_);
    }
    [[noreturn]] void Fail()
    {
        throw FileError(CannotCreate, full_, WindowsReason(GetLastError()));
    }

    const std::filesystem::path& full_;
    HANDLE handle_;
    std::size_t size_ = 0;
};

void SyncToDisk(QSaveFile& file, const std::filesystem::path& full)
{
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())))) {
        throw FileError(CannotCreate, full, WindowsReason(GetLastError()));
    }
}

// Windows keeps a rename in its journal: there is no folder to flush.
void SyncFolder(const std::filesystem::path&, const std::filesystem::path&)
{}
#endif

// Writes the file in place, so that a full disk, a size limit or a kill at any instant leaves the
// earlier game whole or the new one loadable. The new length is reserved first, so that a lack of
// room fails before anything is touched. The new bytes then go over the start of the file a page
// at a time, the first page last: until it is written, the earlier game's nine lines stand whole
// in it (a game needs a second page only for a title or condition of thousands of letters; when
// both games do, a kill between two pages can leave neither). Last the file is cut to its new
// length: until then the new lines are followed by old bytes, which a load, reading nine lines,
// never looks at.
void WriteInPlace(const std::filesystem::path& full, std::string_view bytes)
{
    TOutputFile file(full);
    file.Reserve(bytes.size());
    for (std::size_t end = bytes.size(); end > 0;) {
        const std::size_t start = (end - 1) / PageBytes * PageBytes;
        file.Write(bytes.substr(start, end - start), start);
        end = start;
    }
    file.SyncToDisk();
    if (file.Size() > bytes.size()) {
        file.Cut(bytes.size());
        file.SyncToDisk();
    }
    file.Close();
}

// The folder where a rename puts the file: that of the file a link leads to, as QSaveFile follows it.
std::filesystem::path FolderOf(const std::filesystem::path& full)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(full, error);
    return (error ? full : resolved).parent_path();
}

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
        throw FileError(CannotOpen, full, LineTooLongReason());
    }
    return splitter.Lines();
}

void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path full = FileTarget(path, CannotCreate);
    QSaveFile file(QtName(full));
    // Unbuffered, with every write checked: a buffered QSaveFile whose last flush fails part-way
    // still commits, and puts the cut-off file in place of the earlier one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // Where no temporary file can be made beside the target (a folder the player may not write
        // in), an earlier file is written in place; opening it says why, if it may not be written.
        std::error_code error;
        if (std::filesystem::is_regular_file(full, error)) {
            WriteInPlace(full, bytes);
            return;
        }
        throw FileError(CannotCreate, full, Reason(file));
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
        // After a short write the next one fails and says why (a full disk, a size limit).
        const qint64 written = file.write(rest.data(), static_cast<qint64>(rest.size()));
        if (written <= 0) {
            throw FileError(CannotCreate, full, Reason(file)); // the temporary file goes with it
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    SyncToDisk(file, full);
    if (!file.commit()) {
        throw FileError(CannotCreate, full, Reason(file));
    }
    SyncFolder(FolderOf(full), full);
}

} // namespace brisvale
