// The system's calls that a save and a load make on Linux, behind one class, so that a test can
// make any of them fail (as a full disk, a failing device or a seccomp filter would) or stop the
// process there. Built on POSIX systems; FileCallsWindows.h is Windows' counterpart.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace brisvale {

// Each call does what the system's call of that name does, with its results and errno.
class TFileCalls {
public:
    virtual ~TFileCalls() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual int OpenAt(int folder, const char* name, int flags, mode_t mode);
    // faccessat with AT_EACCESS: what this process, as it is now, may do.
    virtual int Access(const char* path, int mode);
    virtual int Stat(const char* path, struct stat* info);
    virtual int Fstat(int fd, struct stat* info);
    virtual int FstatAt(int folder, const char* name, struct stat* info, int flags);
    virtual int Flock(int fd, int operation);
    virtual ssize_t Read(int fd, void* into, std::size_t size);
    virtual ssize_t Pread(int fd, void* into, std::size_t size, off_t at);
    virtual ssize_t Pwrite(int fd, const void* bytes, std::size_t size, off_t at);
    // fallocate(2) itself, not the C library's posix_fallocate, which on a file system without it
    // writes zeros by reading each block first, and so fails on a descriptor opened to write only.
    virtual int Fallocate(int fd, off_t at, off_t size);
    virtual int Ftruncate(int fd, off_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual int Fchmod(int fd, mode_t mode);
    virtual ssize_t ListXattr(const char* path, char* names, std::size_t size);
    virtual ssize_t GetXattr(const char* path, const char* name, void* value, std::size_t size);
    virtual int FsetXattr(int fd, const char* name, const void* value, std::size_t size);
    virtual int LinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    virtual int RenameAt(int fromFolder, const char* from, int toFolder, const char* to);
    virtual int UnlinkAt(int folder, const char* name, int flags);
};

} // namespace brisvale
