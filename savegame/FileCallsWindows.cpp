// Windows' own calls behind TFileCalls.
#include "FileCallsWindows.h"
#include "SaveFileSystem.h"

namespace brisvale {

// Passes each call to the Windows function of the same name, filling in the arguments that callers
// do not choose. The leading :: matters in each of these calls: without it the name would find the
// member itself, not the system's function. SystemCalls gives the one shared object, and a failure
// is left for the caller to read from GetLastError().
TFileCalls& savefile::SystemCalls()
{
    static TFileCalls calls; // it holds nothing: the system's calls themselves
    return calls;
}

HANDLE TFileCalls::CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition)
{
    // A failure comes back as INVALID_HANDLE_VALUE, not as null.
    return ::CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
BOOL TFileCalls::GetFileSizeEx(HANDLE file, LARGE_INTEGER* size)
{
    return ::GetFileSizeEx(file, size);
}
BOOL TFileCalls::ReadFile(HANDLE file, void* into, DWORD size, DWORD* read, OVERLAPPED* at)
{
    // With at given, reading starts at the offset it holds, not at the file's current position.
    return ::ReadFile(file, into, size, read, at);
}
BOOL TFileCalls::WriteFile(HANDLE file, const void* bytes, DWORD size, DWORD* written,
                           OVERLAPPED* at)
{
    return ::WriteFile(file, bytes, size, written, at);
}
BOOL TFileCalls::SetFilePointerEx(HANDLE file, LARGE_INTEGER to, DWORD from)
{
    return ::SetFilePointerEx(file, to, nullptr, from);
}
BOOL TFileCalls::SetEndOfFile(HANDLE file)
{
    // The file ends at its current position after this, so SetFilePointerEx has to come first.
    return ::SetEndOfFile(file);
}
BOOL TFileCalls::FlushFileBuffers(HANDLE file)
{
    return ::FlushFileBuffers(file);
}
BOOL TFileCalls::CloseHandle(HANDLE file)
{
    return ::CloseHandle(file);
}
BOOL TFileCalls::SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind,
                                            void* information, DWORD size)
{
    return ::SetFileInformationByHandle(file, kind, information, size);
}
DWORD TFileCalls::GetFileAttributesW(const wchar_t* path)
{
    return ::GetFileAttributesW(path);
}
BOOL TFileCalls::ReplaceFileW(const wchar_t* replaced, const wchar_t* replacement, DWORD flags)
{
    return ::ReplaceFileW(replaced, replacement, nullptr, flags, nullptr, nullptr);
}
BOOL TFileCalls::MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags)
{
    // Without MOVEFILE_REPLACE_EXISTING in the flags, a file already at the target makes this
    // fail.
    return ::MoveFileExW(from, to, flags);
}
BOOL TFileCalls::DeleteFileW(const wchar_t* path)
{
    return ::DeleteFileW(path);
}

} // namespace brisvale
