// Linux's own calls behind TFileCalls.
#include "FileCallsPosix.h"
#include "SaveFileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace brisvale {

// Passes each call straight to the system, with its result and errno unchanged. SystemCalls gives
// the one shared object, made on first use, for callers that bring no TFileCalls of their own.
// Nothing is retried here: short reads and writes and interrupted calls come back to the caller,
// who has to deal with them.
TFileCalls& savefile::SystemCalls()
{
    static TFileCalls calls; // it holds nothing: the system's calls themselves
    return calls;
}

int TFileCalls::Open(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}
int TFileCalls::OpenAt(int folder, const char* name, int flags, mode_t mode)
{
    return ::openat(folder, name, flags, mode);
}
int TFileCalls::Access(const char* path, int mode)
{
    // Plain access(2) would judge by the real user and group instead. A relative path starts at
    // the current folder.
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}
int TFileCalls::Stat(const char* path, struct stat* info)
{
    return ::stat(path, info);
}
int TFileCalls::Fstat(int fd, struct stat* info)
{
    return ::fstat(fd, info);
}
int TFileCalls::FstatAt(int folder, const char* name, struct stat* info, int flags)
{
    return ::fstatat(folder, name, info, flags);
}
int TFileCalls::Flock(int fd, int operation)
{
    return ::flock(fd, operation);
}
ssize_t TFileCalls::Read(int fd, void* into, std::size_t size)
{
    return ::read(fd, into, size);
}
ssize_t TFileCalls::Pread(int fd, void* into, std::size_t size, off_t at)
{
    // Leaves the descriptor's own position alone, which Read moves on.
    return ::pread(fd, into, size, at);
}
ssize_t TFileCalls::Pwrite(int fd, const void* bytes, std::size_t size, off_t at)
{
    return ::pwrite(fd, bytes, size, at);
}
int TFileCalls::Fallocate(int fd, off_t at, off_t size)
{
    // Mode 0 also lengthens the file when the range ends past its end, so a caller that gives up
    // afterwards has to cut it back.
    return ::fallocate(fd, 0, at, size);
}
int TFileCalls::Ftruncate(int fd, off_t size)
{
    return ::ftruncate(fd, size);
}
int TFileCalls::Fsync(int fd)
{
    return ::fsync(fd);
}
int TFileCalls::Close(int fd)
{
    // On Linux the descriptor is gone even when this reports EINTR, so a second try could close a
    // file that another thread has just opened.
    return ::close(fd);
}
int TFileCalls::Fchown(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}
int TFileCalls::Fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}
ssize_t TFileCalls::ListXattr(const char* path, char* names, std::size_t size)
{
    return ::listxattr(path, names, size);
}
ssize_t TFileCalls::GetXattr(const char* path, const char* name, void* value, std::size_t size)
{
    return ::getxattr(path, name, value, size);
}
int TFileCalls::FsetXattr(int fd, const char* name, const void* value, std::size_t size)
{
    // The last 0 lets the call both create the attribute and replace one already there.
    return ::fsetxattr(fd, name, value, size, 0);
}
int TFileCalls::LinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    return ::linkat(fromFolder, from, toFolder, to, flags);
}
int TFileCalls::RenameAt(int fromFolder, const char* from, int toFolder, const char* to)
{
    return ::renameat(fromFolder, from, toFolder, to);
}
int TFileCalls::UnlinkAt(int folder, const char* name, int flags)
{
    return ::unlinkat(folder, name, flags);
}

} // namespace brisvale
