// File access for saved games: the system's calls to read (QFile on Windows) and to write, through a
// temporary file or in place.
#include "SaveFile.h"

#include "SaveFormat.h"
#include "game/GameError.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include "FileCalls.h"

#include <fcntl.h>
#include <sys/file.h>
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

#ifdef _WIN32
QString QtName(const std::filesystem::path& path)
{
    return QString::fromStdWString(path.native());
}
#endif

EGameError FileError(std::string_view what, const std::filesystem::path& full,
                     std::string_view reason)
{
    return EGameError(std::string(what) + " \"" + Utf8(full) + "\". " + std::string(reason));
}

#ifdef _WIN32
std::string Reason(const QFileDevice& file)
{
    return file.errorString().toStdString();
}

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

// A game of more than a page over an earlier one whose nine lines go past the first page: no order
// of page writes in place keeps one of the two whole if the save stops between two of them.
constexpr std::string_view TooLongInPlace =
    "Both games are too long to be written over one another in place";
// The first page written in part: the file may hold the start of one game and the end of another.
constexpr std::string_view NeitherGame = "The file may now hold neither game";

// A failure after the new game is whole in the file: the save is not undone, and the box says what
// is not known.
EGameError NotConfirmed(const std::filesystem::path& full, std::string_view reason)
{
    return EGameError("The game is saved in file \"" + Utf8(full) +
                      "\", but the system could not confirm that it is on the disk. " +
                      std::string(reason));
}

// The temporary files of a save are named after the file and marked so, for the player who finds
// one: "game.gaz.saving-Ab3xYz".
constexpr std::string_view TemporaryMark = ".saving-";
constexpr std::size_t TemporaryTagLetters = 6;

// What follows the file's name in a temporary file's: the mark and letters chosen at random.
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

#ifndef _WIN32
// Another game of the player's is saving this very file in place.
constexpr std::string_view InUse = "Another program is saving this file";

class TDescriptor {
public:
    TDescriptor(TFileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    ~TDescriptor() { Close(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    int Get() const { return fd_; }
    void Reset(int fd)
    {
        Close();
        fd_ = fd;
    }
    // What close says changes nothing once the file is on the disk, and nothing is kept unsaved.
    void Close()
    {
        if (fd_ >= 0) {
            calls_.Close(std::exchange(fd_, -1));
        }
    }

private:
    TFileCalls& calls_;
    int fd_;
};

class TOutputFile {
public:
    // The file opened for writing in place, without cutting it, and locked against another game's
    // save of it; refused unless it is a regular file. It is opened to read as well where it may be
    // read, so that its first page can be looked at.
    TOutputFile(const std::filesystem::path& full, TFileCalls& calls)
        : full_(full),
          calls_(calls),
          fd_(calls, calls.Open(full.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0))
    {
        readable_ = fd_.Get() >= 0;
        if (!readable_ && errno == EACCES) {
            fd_.Reset(calls.Open(full.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
        }
        if (fd_.Get() < 0) {
            Fail(errno);
        }
        // Two saves of one file take turns: the second is refused while the first writes. Where
        // the file system has no locks, the save goes on without.
        if (calls_.Flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                throw FileError(CannotCreate, full_, InUse);
            }
            if (errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) {
                Fail(errno);
            }
        }
        struct stat info {};
        if (calls_.Fstat(fd_.Get(), &info) != 0) {
            Fail(errno);
        }
        if (!S_ISREG(info.st_mode)) {
            throw FileError(CannotCreate, full_, NotARegularFile);
        }
        size_ = static_cast<std::size_t>(info.st_size);
    }

    std::size_t Size() const { return size_; }

    // The first page as it is now, or nothing where it cannot be read.
    std::optional<std::string> FirstPage()
    {
        std::string page(std::min(size_, PageBytes), '\0');
        for (std::size_t got = 0; readable_ && got < page.size();) {
            const ssize_t read = calls_.Pread(fd_.Get(), page.data() + got, page.size() - got,
                                              static_cast<off_t>(got));
            if (read <= 0 && !(read < 0 && errno == EINTR)) {
                return std::nullopt;
            }
            got += static_cast<std::size_t>(std::max<ssize_t>(read, 0));
        }
        return readable_ ? std::optional(page) : std::nullopt;
    }

    // Room for the file to grow to this length before a byte of the game is written: above the
    // size limit of the process, which no reservation checks within the earlier length, it fails;
    // else the system reserves it, or, where the file system cannot, zeros are written past the
    // old end, which a load reads as the end of the file. A failure leaves the earlier length.
    bool Reserve(std::size_t size)
    {
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            size > limit.rlim_cur) {
            error_ = EFBIG;
            return false;
        }
        int error = 0;
        while (size > 0 && calls_.Fallocate(fd_.Get(), 0, static_cast<off_t>(size)) != 0) {
            if (errno != EINTR) {
                error = errno;
                break;
            }
        }
        if (error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) {
            error = 0;
            const std::string zeros(PageBytes, '\0');
            for (std::size_t at = size_; at < size && error == 0; at += PageBytes) {
                error =
                    WriteAt(std::string_view(zeros).substr(0, std::min(PageBytes, size - at)), at);
            }
        }
        if (error != 0) {
            calls_.Ftruncate(fd_.Get(), static_cast<off_t>(size_));
            error_ = error;
        }
        return error == 0;
    }
    // All the bytes at that offset; Written() says how many went when it fails.
    bool Write(std::string_view bytes, std::size_t at)
    {
        error_ = WriteAt(bytes, at);
        return error_ == 0;
    }
    std::size_t Written() const { return written_; }
    bool Cut(std::size_t size)
    {
        return Succeeds(calls_.Ftruncate(fd_.Get(), static_cast<off_t>(size)));
    }
    bool SyncToDisk() { return Succeeds(calls_.Fsync(fd_.Get())); }
    void Close() { fd_.Close(); }

    std::string Reason() const { return SystemReason(error_); }

private:
    int WriteAt(std::string_view bytes, std::size_t at)
    {
        written_ = 0;
        while (written_ < bytes.size()) {
            const ssize_t written =
                calls_.Pwrite(fd_.Get(), bytes.data() + written_, bytes.size() - written_,
                              static_cast<off_t>(at + written_));
            if (written < 0 && errno != EINTR) {
                return errno;
            }
            if (written == 0) {
                return EIO; // no regular file takes nothing; a loop for ever would be worse
            }
            written_ += static_cast<std::size_t>(std::max<ssize_t>(written, 0));
        }
        return 0;
    }
    bool Succeeds(int result)
    {
        error_ = result == 0 ? 0 : errno;
        return result == 0;
    }
    [[noreturn]] void Fail(int error) { throw FileError(CannotCreate, full_, SystemReason(error)); }

    const std::filesystem::path& full_;
    TFileCalls& calls_;
    TDescriptor fd_;
    bool readable_ = false;
    std::size_t size_ = 0;
    std::size_t written_ = 0;
    int error_ = 0;
};

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A save holds its temporary file locked until it is renamed into place. One of this file's that
// no save holds, of the player's own, is what a killed save left behind, and it goes.
void RemoveLeftovers(TFileCalls& calls, int folder, const std::filesystem::path& folderPath,
                     const std::string& name)
{
    const std::string prefix = name + std::string(TemporaryMark);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folderPath, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string leftover = entry->path().filename().string();
        if (leftover.size() != prefix.size() + TemporaryTagLetters ||
            !leftover.starts_with(prefix)) {
            continue;
        }
        constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        TDescriptor fd(calls, calls.OpenAt(folder, leftover.c_str(), O_RDONLY | Flags, 0));
        if (fd.Get() < 0 && errno == EACCES) {
            fd.Reset(calls.OpenAt(folder, leftover.c_str(), O_WRONLY | Flags, 0));
        }
        struct stat held {
        }, named{};
        if (fd.Get() >= 0 && calls.Fstat(fd.Get(), &held) == 0 && S_ISREG(held.st_mode) &&
            held.st_uid == ::geteuid() && held.st_nlink == 1 &&
            calls.Flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 &&
            calls.FstatAt(folder, leftover.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(held, named)) {
            calls.UnlinkAt(folder, leftover.c_str(), 0);
        }
    }
}

// A temporary file of a new name, locked at once and then checked to be still the file of that
// name (another save may have taken it for a leftover before the lock). -1 with errno if none.
int OpenNamedTemporary(TFileCalls& calls, int folder, const std::string& name,
                       std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = name + TemporaryTag();
        const int fd = calls.OpenAt(folder, candidate.c_str(),
                                    O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return -1;
        }
        struct stat held {
        }, named{};
        const bool locked = calls.Flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (locked && calls.Fstat(fd, &held) == 0 &&
            calls.FstatAt(folder, candidate.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(held, named)) {
            temporary = candidate;
            return fd;
        }
        calls.Close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Copies one extended attribute of the earlier file to the new one: 0, or the system's error.
// One that the earlier file has not, or that its file system does not keep, is no error; one that
// the player may not read (a user attribute of a file he may not read) is not copied, if optional.
int CopyAttribute(TFileCalls& calls, const char* earlier, int fd, const char* name, bool optional)
{
    std::string value;
    for (;;) {
        const ssize_t size = calls.GetXattr(earlier, name, nullptr, 0);
        if (size >= 0) {
            value.resize(static_cast<std::size_t>(size));
            const ssize_t got = calls.GetXattr(earlier, name, value.data(), value.size());
            if (got >= 0) {
                value.resize(static_cast<std::size_t>(got));
                break;
            }
        }
        if (errno == ERANGE) {
            continue; // it grew in between
        }
        if (errno == ENODATA || errno == EOPNOTSUPP || (optional && errno == EACCES)) {
            return 0;
        }
        return errno;
    }
    return calls.FsetXattr(fd, name, value.data(), value.size()) == 0 ? 0 : errno;
}

// The name under which the file system keeps a file's access control list.
constexpr const char* AclAttribute = "system.posix_acl_access";

// Gives the new file what the earlier one had besides its bytes, as editors that replace files do:
// its owner where the player may set it (root), its group where he may (a group of his), its
// permissions, its access control list and its user attributes. Where the group cannot be kept the
// group gets no more than everyone else had, since it is another group. Where the earlier file
// cannot be looked at (there is none, or stat fails as under a filter that refuses it), the new
// file keeps the permissions of a new file: a mode that cannot be read is never applied.
// 0, or the system's error.
int KeepWhatTheFileHad(TFileCalls& calls, const char* earlier, int fd)
{
    struct stat was {
    }, made{};
    if (calls.Stat(earlier, &was) != 0) {
        return 0;
    }
    if (calls.Fstat(fd, &made) != 0) {
        return errno;
    }
    if (was.st_uid != made.st_uid) {
        calls.Fchown(fd, was.st_uid, static_cast<gid_t>(-1)); // only root may give a file away
    }
    mode_t mode = was.st_mode & 0777;
    const bool groupKept =
        was.st_gid == made.st_gid || calls.Fchown(fd, static_cast<uid_t>(-1), was.st_gid) == 0;
    if (!groupKept) {
        mode = (mode & ~mode_t{070}) | ((mode & 07) << 3);
    }
    if (calls.Fchmod(fd, mode) != 0) {
        return errno;
    }
    // The list's entries name the group as the file's group: it goes with the group alone.
    if (const int error = groupKept ? CopyAttribute(calls, earlier, fd, AclAttribute, false) : 0) {
        return error;
    }
    std::string names;
    for (ssize_t size = 0;;) {
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = calls.ListXattr(earlier, names.data(), names.size());
        if (got >= 0 && static_cast<std::size_t>(got) <= names.size()) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (got < 0 && errno != ERANGE) {
            return 0; // attributes that cannot be listed cannot be kept
        }
        size = got < 0 ? static_cast<ssize_t>(names.size()) * 2 + 256 : got;
    }
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (name.starts_with("user.")) {
            if (const int error = CopyAttribute(calls, earlier, fd, name.c_str(), true)) {
                return error;
            }
        }
    }
    return 0;
}

int WriteAll(TFileCalls& calls, int fd, std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t written =
            calls.Pwrite(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (written < 0 && errno != EINTR) {
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        at += static_cast<std::size_t>(std::max<ssize_t>(written, 0));
    }
    return 0;
}

// Flushes the folder, so that the rename that put the new file in place survives a power cut. A
// folder that cannot be opened for that is left to the system; one on a file system that cannot
// flush folders is not an error.
void SyncFolder(TFileCalls& calls, const std::filesystem::path& folder,
                const std::filesystem::path& full)
{
    const TDescriptor fd(calls, calls.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (fd.Get() < 0) {
        return;
    }
    if (calls.Fsync(fd.Get()) != 0 && errno != EINVAL && errno != EOPNOTSUPP) {
        throw NotConfirmed(full, SystemReason(errno));
    }
}

// Writes the new file beside the earlier one and renames it into place, so that a failed or
// interrupted save leaves the earlier file whole. The new file has no name until it is whole and on
// the disk, where the file system allows it (O_TMPFILE), so that a kill leaves nothing; it then
// takes a temporary name for the rename, held locked until then. Returns the system's error when
// no file can be made in the folder, 0 when the game is saved.
int WriteThroughTemporary(TFileCalls& calls, const std::filesystem::path& replaced,
                          const std::filesystem::path& full, std::string_view bytes, bool unnamed)
{
    const std::filesystem::path folderPath = replaced.parent_path();
    const std::string name = replaced.filename().string();
    const TDescriptor folder(calls,
                             calls.Open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (folder.Get() < 0) {
        return errno;
    }
    RemoveLeftovers(calls, folder.Get(), folderPath, name);
    std::string temporary; // its name, empty while it has none
    TDescriptor file(calls,
                     unnamed ? calls.OpenAt(folder.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666)
                             : -1);
    if (file.Get() < 0) {
        if (unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return errno;
        }
        file.Reset(OpenNamedTemporary(calls, folder.Get(), name, temporary));
        if (file.Get() < 0) {
            return errno;
        }
    }
    const auto discard = [&](int error) {
        if (!temporary.empty()) {
            calls.UnlinkAt(folder.Get(), temporary.c_str(), 0); // or the next save removes it
        }
        return FileError(CannotCreate, full, SystemReason(error));
    };
    if (const int error = WriteAll(calls, file.Get(), bytes)) {
        throw discard(error);
    }
    if (const int error = KeepWhatTheFileHad(calls, replaced.c_str(), file.Get())) {
        throw discard(error);
    }
    if (calls.Fsync(file.Get()) != 0) {
        throw discard(errno);
    }
    if (temporary.empty()) {
        calls.Flock(file.Get(), LOCK_EX); // no one else has it yet: this cannot wait
        const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
        for (int attempt = 0; temporary.empty(); ++attempt) {
            const std::string candidate = name + TemporaryTag();
            if (calls.LinkAt(AT_FDCWD, self.c_str(), folder.Get(), candidate.c_str(),
                             AT_SYMLINK_FOLLOW) == 0) {
                temporary = candidate;
            } else if (errno == ENOENT) {
                // No /proc to name it through (a bare chroot): a named file from the start.
                return WriteThroughTemporary(calls, replaced, full, bytes, false);
            } else if (errno != EEXIST || attempt == 100) {
                throw discard(errno);
            }
        }
    }
    if (calls.RenameAt(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        throw discard(errno);
    }
    file.Close();
    SyncFolder(calls, folderPath, full);
    return 0;
}

// The file that a save replaces: the one a link leads to, also where it leads to nothing yet, so
// that the link stays a link.
std::filesystem::path Replaced(const std::filesystem::path& full)
{
    std::filesystem::path at = full;
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(at, error); ++hops) {
        const std::filesystem::path to = std::filesystem::read_symlink(at, error);
        if (error) {
            break;
        }
        at = (at.parent_path() / to).lexically_normal();
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(at, error);
    return error ? at : resolved;
}
#else
class TOutputFile {
public:
    // The file opened for writing in place, shared for reading alone, so that another game's save
    // of it is refused while this one writes; opened to read as well where it may be read, so that
    // its first page can be looked at.
    explicit TOutputFile(const std::filesystem::path& full) : full_(full)
    {
        handle_ = CreateFileW(full.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        readable_ = handle_ != INVALID_HANDLE_VALUE;
        if (!readable_ && GetLastError() == ERROR_ACCESS_DENIED) {
            handle_ = CreateFileW(full.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        LARGE_INTEGER size{};
        if (handle_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle_, &size)) {
            throw FileError(CannotCreate, full_, WindowsReason(GetLastError()));
        }
        size_ = static_cast<std::size_t>(size.QuadPart);
    }
    ~TOutputFile() { Close(); }
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    std::size_t Size() const { return size_; }

    std::optional<std::string> FirstPage()
    {
        std::string page(std::min(size_, PageBytes), '\0');
        for (std::size_t got = 0; readable_ && got < page.size();) {
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(got);
            DWORD read = 0;
            if (!ReadFile(handle_, page.data() + got, static_cast<DWORD>(page.size() - got), &read,
                          &where) ||
                read == 0) {
                return std::nullopt;
            }
            got += read;
        }
        return readable_ ? std::optional(page) : std::nullopt;
    }

    // Room for the new length: the file grows to it, with zeros that a load reads as its end,
    // and the system allocates them; a full disk fails here. A failure leaves the earlier length.
    bool Reserve(std::size_t size)
    {
        if (size > size_ && !SetLength(size)) {
            error_ = GetLastError();
            SetLength(size_);
            return false;
        }
        return true;
    }
    bool Write(std::string_view bytes, std::size_t at)
    {
        for (written_ = 0; written_ < bytes.size();) {
            OVERLAPPED where{};
            const std::uint64_t offset = at + written_;
            where.Offset = static_cast<DWORD>(offset);
            where.OffsetHigh = static_cast<DWORD>(offset >> 32);
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data() + written_,
                           static_cast<DWORD>(bytes.size() - written_), &written, &where) ||
                written == 0) {
                error_ = GetLastError();
                return false;
            }
            written_ += written;
        }
        return true;
    }
    std::size_t Written() const { return written_; }
    bool Cut(std::size_t size) { return Succeeds(SetLength(size)); }
    bool SyncToDisk() { return Succeeds(FlushFileBuffers(handle_)); }
    // What closing says changes nothing once the file is on the disk.
    void Close()
    {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
        }
    }

    std::string Reason() const { return WindowsReason(error_); }

private:
    bool SetLength(std::size_t size)
    {
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(size);
        return SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle_);
    }
    bool Succeeds(BOOL done)
    {
        error_ = done ? 0 : GetLastError();
        return done;
    }

    const std::filesystem::path& full_;
    HANDLE handle_;
    bool readable_ = false;
    std::size_t size_ = 0;
    std::size_t written_ = 0;
    DWORD error_ = 0;
};

// Marks the open file to go when it is closed, or not: a kill closes it too.
void DeleteOnClose(HANDLE file, bool deleted)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted;
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// A temporary file of this file's that no save holds open is what a killed save left behind, and it
// goes; one that a save is writing is held open without leave to delete it, and stays.
void RemoveLeftovers(const std::filesystem::path& replaced)
{
    const std::wstring prefix =
        replaced.filename().wstring() + std::filesystem::path(TemporaryMark).wstring();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(replaced.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::wstring leftover = entry->path().filename().wstring();
        if (leftover.size() == prefix.size() + TemporaryTagLetters &&
            leftover.starts_with(prefix)) {
            DeleteFileW(entry->path().c_str());
        }
    }
}

// Writes the new file beside the earlier one and puts it in place with ReplaceFileW, which keeps
// the earlier file's access control list and attributes (MoveFileExW where there is none). Until
// it is whole and on the disk the new file is marked to be deleted when it is closed, so that a
// kill leaves nothing. Returns the system's error when no file can be made in the folder, 0 when
// the game is saved.
DWORD WriteThroughTemporary(const std::filesystem::path& replaced,
                            const std::filesystem::path& full, std::string_view bytes)
{
    RemoveLeftovers(replaced);
    std::filesystem::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = replaced;
        temporary += std::filesystem::path(TemporaryTag()).native();
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE &&
            (GetLastError() != ERROR_FILE_EXISTS || attempt == 100)) {
            return GetLastError();
        }
    }
    DeleteOnClose(file, true);
    const auto fail = [&](DWORD error) {
        CloseHandle(file);
        DeleteFileW(temporary.c_str()); // in case it was not marked
        return FileError(CannotCreate, full, WindowsReason(error));
    };
    for (std::size_t at = 0; at < bytes.size();) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &written,
                       nullptr) ||
            written == 0) {
            throw fail(GetLastError());
        }
        at += written;
    }
    // ReplaceFileW keeps the attributes too, but not every implementation of it does (Wine's not).
    const DWORD attributes = GetFileAttributesW(replaced.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        FILE_BASIC_INFO basic{}; // times of zero are left as they are
        basic.FileAttributes =
            attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (basic.FileAttributes != 0 &&
            !SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic)) {
            throw fail(GetLastError());
        }
    }
    if (!FlushFileBuffers(file)) {
        throw fail(GetLastError());
    }
    DeleteOnClose(file, false);
    CloseHandle(file);
    std::error_code ignored;
    const bool replacing = std::filesystem::exists(replaced, ignored);
    // Windows keeps a rename in its journal: there is no folder to flush.
    if (!(replacing ? ReplaceFileW(replaced.c_str(), temporary.c_str(), nullptr,
                                   REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                    : MoveFileExW(temporary.c_str(), replaced.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str()); // or the next save removes it
        throw FileError(CannotCreate, full, WindowsReason(error));
    }
    return 0;
}
#endif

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
void WriteInPlace(const std::filesystem::path& full, std::string_view bytes, TOutputFile& file)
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

#ifndef _WIN32
void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes)
{
    TFileCalls calls;
    WriteSaveFile(path, bytes, calls);
}

void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes, TFileCalls& calls)
{
    const std::filesystem::path full = FileTarget(path, CannotCreate);
    const std::filesystem::path replaced = Replaced(full);
    // A file that the player may not write is not replaced either, though the folder allows it.
    if (calls.Access(replaced.c_str(), W_OK) != 0 && errno != ENOENT) {
        throw FileError(CannotCreate, full, SystemReason(errno));
    }
    const int error = WriteThroughTemporary(calls, replaced, full, bytes, true);
    if (error == 0) {
        return;
    }
    // Where no file can be made beside the target (a folder the player may not write in), an
    // earlier file is written in place; opening it says why, if it may not be written.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(full, ignored)) {
        throw FileError(CannotCreate, full, SystemReason(error));
    }
    TOutputFile file(full, calls);
    WriteInPlace(full, bytes, file);
}
#else
void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path full = FileTarget(path, CannotCreate);
    std::error_code ignored;
    const std::filesystem::path replaced = std::filesystem::weakly_canonical(full, ignored);
    const DWORD error = WriteThroughTemporary(ignored ? full : replaced, full, bytes);
    if (error == 0) {
        return;
    }
    // Where no file can be made beside the target (a folder the player may not write in), an
    // earlier file is written in place; opening it says why, if it may not be written.
    if (!std::filesystem::is_regular_file(full, ignored)) {
        throw FileError(CannotCreate, full, WindowsReason(error));
    }
    TOutputFile file(full);
    WriteInPlace(full, bytes, file);
}
#endif

} // namespace brisvale
