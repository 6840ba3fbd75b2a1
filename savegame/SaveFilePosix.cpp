// What a save and a load ask of a POSIX system (Linux), on its calls through TFileCalls: the file
// read without waiting, the new file made unnamed (O_TMPFILE) and linked and renamed into place
// with what the earlier one had, and the earlier file written in place under a lock.
#include "FileCallsPosix.h"
#include "SaveFileSystem.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <libintl.h>
#endif

namespace brisvale::savefile {

namespace {

std::string SystemReason(int error)
{
    return std::generic_category().message(error);
}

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

// The file opened for reading so that the open itself cannot wait (a FIFO put in place of the
// file after the check of its type), then checked again on what was opened.
class TPosixInputFile final : public TInputFile {
public:
    TPosixInputFile(const std::filesystem::path& full, TFileCalls& calls)
        : full_(full),
          calls_(calls),
          fd_(calls, calls.Open(full.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0))
    {
        if (fd_.Get() < 0) {
            throw FileError(CannotOpen, full_, SystemReason(errno));
        }
        struct stat info {};
        if (calls_.Fstat(fd_.Get(), &info) != 0) {
            throw FileError(CannotOpen, full_, SystemReason(errno));
        }
        if (!S_ISREG(info.st_mode)) {
            throw FileError(CannotOpen, full_, NotARegularFile);
        }
    }

    std::size_t Read(char* into, std::size_t size) override
    {
        for (;;) {
            const ssize_t got = calls_.Read(fd_.Get(), into, size);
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
    TFileCalls& calls_;
    TDescriptor fd_;
};

class TPosixFileInPlace final : public TFileInPlace {
public:
    // The file opened for writing in place, without cutting it, and locked against another game's
    // save of it; refused unless it is a regular file. It is opened to read as well where it may be
    // read, so that its first page can be looked at.
    TPosixFileInPlace(const std::filesystem::path& full, TFileCalls& calls)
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

    std::size_t Size() const override { return size_; }

    std::optional<std::string> FirstPage() override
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
    bool Reserve(std::size_t size) override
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
    bool Write(std::string_view bytes, std::size_t at) override
    {
        error_ = WriteAt(bytes, at);
        return error_ == 0;
    }
    std::size_t Written() const override { return written_; }
    bool Cut(std::size_t size) override
    {
        return Succeeds(calls_.Ftruncate(fd_.Get(), static_cast<off_t>(size)));
    }
    bool SyncToDisk() override { return Succeeds(calls_.Fsync(fd_.Get())); }
    void Close() override { fd_.Close(); }

    std::string Reason() const override { return SystemReason(error_); }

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

} // namespace

std::string FolderReason()
{
    return SystemReason(EISDIR);
}

// The C library's catalogue (strerror), where the other reasons come from, also holds "line too
// long" and gives it in the same language as them; it is taken from there, with a capital like
// theirs.
std::string LineTooLongReason()
{
#ifdef __GLIBC__
    QString reason = QString::fromLocal8Bit(dgettext("libc", "line too long"));
#else
    QString reason = QStringLiteral("line too long");
#endif
    reason[0] = reason[0].toUpper();
    return reason.toStdString();
}

std::unique_ptr<TInputFile> OpenToRead(const std::filesystem::path& full, TFileCalls& calls)
{
    return std::make_unique<TPosixInputFile>(full, calls);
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

std::optional<std::string> SaveThroughNewFile(TFileCalls& calls,
                                              const std::filesystem::path& replaced,
                                              const std::filesystem::path& full,
                                              std::string_view bytes)
{
    // A file that the player may not write is not replaced either, though the folder allows it.
    if (calls.Access(replaced.c_str(), W_OK) != 0 && errno != ENOENT) {
        throw FileError(CannotCreate, full, SystemReason(errno));
    }
    if (const int error = WriteThroughTemporary(calls, replaced, full, bytes, true)) {
        return SystemReason(error);
    }
    return std::nullopt;
}

std::unique_ptr<TFileInPlace> OpenInPlace(const std::filesystem::path& full, TFileCalls& calls)
{
    return std::make_unique<TPosixFileInPlace>(full, calls);
}

} // namespace brisvale::savefile
