// The system's calls that a save makes on Windows, behind one class as FileCallsPosix.h has Linux's,
// so that a test can make any of them fail (as a full disk or a failing device would).
#pragma once

#include <windows.h>

namespace brisvale {

// Each call does what Windows' function of that name does, with its results and GetLastError().
class TFileCalls {
public:
    virtual ~TFileCalls() = default;

    // With no security attributes, FILE_ATTRIBUTE_NORMAL and no template.
    virtual HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition);
    virtual BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
    virtual BOOL ReadFile(HANDLE file, void* into, DWORD size, DWORD* read, OVERLAPPED* at);
    virtual BOOL WriteFile(HANDLE file, const void* bytes, DWORD size, DWORD* written,
                           OVERLAPPED* at);
    virtual BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER to, DWORD from);
    virtual BOOL SetEndOfFile(HANDLE file);
    virtual BOOL FlushFileBuffers(HANDLE file);
    virtual BOOL CloseHandle(HANDLE file);
    virtual BOOL SetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind,
                                            void* information, DWORD size);
    virtual DWORD GetFileAttributesW(const wchar_t* path);
    // With no backup file.
    virtual BOOL ReplaceFileW(const wchar_t* replaced, const wchar_t* replacement, DWORD flags);
    virtual BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags);
    virtual BOOL DeleteFileW(const wchar_t* path);
};

} // namespace brisvale
