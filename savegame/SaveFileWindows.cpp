// What a save and a load ask of Windows, on its calls through TFileCalls: the new file written
// beside the earlier one, marked to go if the save is killed, and put in place with ReplaceFileW;
// the earlier file written in place, shared for reading alone; the file read through QFile.
#include "FileCallsWindows.h"
#include "SaveFileSystem.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <windows.h>

namespace brisvale::savefile {

namespace {

// Windows' own wording, in the user's display language (the C library's is English only).
std::string WindowsReason(DWORD error)
{
    return qt_error_string(static_cast<int>(error)).toStdString();
}

// On Windows a path names a file, a folder or a device, and the check of its type keeps out all but
// files. QFile opens it shared for reading and writing, and says why it cannot in Windows' words.
class TWindowsInputFile final : public TInputFile {
public:
    explicit TWindowsInputFile(const std::filesystem::path& full)
        : full_(full),
          file_(QString::fromStdWString(full.native()))
    {
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            throw FileError(CannotOpen, full_, Reason());
        }
    }

    std::size_t Read(char* into, std::size_t size) override
    {
        const qint64 got = file_.read(into, static_cast<qint64>(size));
        if (got < 0) {
            throw FileError(CannotOpen, full_, Reason());
        }
        return static_cast<std::size_t>(got);
    }

private:
    std::string Reason() const { return file_.errorString().toStdString(); }

    const std::filesystem::path& full_;
    QFile file_;
};

class TWindowsFileInPlace final : public TFileInPlace {
public:
    // The file opened for writing in place, shared for reading alone, so that another game's save
    // of it is refused while this one writes; opened to read as well where it may be read, so that
    // its first page can be looked at.
    TWindowsFileInPlace(const std::filesystem::path& full, TFileCalls& calls)
        : full_(full),
          calls_(calls)
    {
        handle_ = calls_.CreateFileW(full.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                     OPEN_EXISTING);
        readable_ = handle_ != INVALID_HANDLE_VALUE;
        if (!readable_ && GetLastError() == ERROR_ACCESS_DENIED) {
            handle_ =
                calls_.CreateFileW(full.c_str(), GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
        }
        LARGE_INTEGER size{};
        if (handle_ == INVALID_HANDLE_VALUE || !calls_.GetFileSizeEx(handle_, &size)) {
            const DWORD error = GetLastError();
            Close();
            throw FileError(CannotCreate, full_, WindowsReason(error));
        }
        size_ = static_cast<std::size_t>(size.QuadPart);
    }
    ~TWindowsFileInPlace() override { Close(); }
    TWindowsFileInPlace(const TWindowsFileInPlace&) = delete;
    TWindowsFileInPlace& operator=(const TWindowsFileInPlace&) = delete;

    std::size_t Size() const override { return size_; }

    std::optional<std::string> FirstPage() override
    {
        std::string page(std::min(size_, PageBytes), '\0');
        for (std::size_t got = 0; readable_ && got < page.size();) {
            OVERLAPPED where{};
            where.Offset = static_cast<DWORD>(got);
            DWORD read = 0;
            if (!calls_.ReadFile(handle_, page.data() + got, static_cast<DWORD>(page.size() - got),
                                 &read, &where) ||
                read == 0) {
                return std::nullopt;
            }
            got += read;
        }
        return readable_ ? std::optional(page) : std::nullopt;
    }

    // The file grows to the new length, and the system allocates the zeros: a full disk fails here.
    bool Reserve(std::size_t size) override
    {
        if (size > size_ && !SetLength(size)) {
            error_ = GetLastError();
            SetLength(size_);
            return false;
        }
        return true;
    }
    bool Write(std::string_view bytes, std::size_t at) override
    {
        for (written_ = 0; written_ < bytes.size();) {
            OVERLAPPED where{};
            const std::uint64_t offset = at + written_;
            where.Offset = static_cast<DWORD>(offset);
            where.OffsetHigh = static_cast<DWORD>(offset >> 32);
            DWORD written = 0;
            if (!calls_.WriteFile(handle_, bytes.data() + written_,
                                  static_cast<DWORD>(bytes.size() - written_), &written, &where) ||
                written == 0) {
                error_ = GetLastError();
                return false;
            }
            written_ += written;
        }
        return true;
    }
    std::size_t Written() const override { return written_; }
    bool Cut(std::size_t size) override { return Succeeds(SetLength(size)); }
    bool SyncToDisk() override { return Succeeds(calls_.FlushFileBuffers(handle_)); }
    void Close() override
    {
        if (handle_ != INVALID_HANDLE_VALUE) {
            calls_.CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
        }
    }

    std::string Reason() const override { return WindowsReason(error_); }

private:
    bool SetLength(std::size_t size)
    {
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(size);
        return calls_.SetFilePointerEx(handle_, end, FILE_BEGIN) && calls_.SetEndOfFile(handle_);
    }
    bool Succeeds(BOOL done)
    {
        error_ = done ? 0 : GetLastError();
        return done;
    }

    const std::filesystem::path& full_;
    TFileCalls& calls_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool readable_ = false;
    std::size_t size_ = 0;
    std::size_t written_ = 0;
    DWORD error_ = 0;
};

// Marks the open file to go when it is closed, or not: a kill closes it too.
void DeleteOnClose(TFileCalls& calls, HANDLE file, bool deleted)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted;
    calls.SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// A temporary file of this file's that no save holds open is what a killed save left behind, and it
// goes; one that a save is writing is held open without leave to delete it, and stays.
void RemoveLeftovers(TFileCalls& calls, const std::filesystem::path& replaced)
{
    const std::wstring prefix =
        replaced.filename().wstring() + std::filesystem::path(TemporaryMark).wstring();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(replaced.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::wstring leftover = entry->path().filename().wstring();
        if (leftover.size() == prefix.size() + TemporaryTagLetters &&
            leftover.starts_with(prefix)) {
            calls.DeleteFileW(entry->path().c_str());
        }
    }
}

} // namespace

std::string FolderReason()
{
    // What Windows says when a folder is opened as a file.
    return WindowsReason(ERROR_ACCESS_DENIED);
}

// Windows' messages have nothing like it: it is said in the language that they speak, the display
// language of the user.
std::string LineTooLongReason()
{
    if (PRIMARYLANGID(GetThreadUILanguage()) == LANG_RUSSIAN) {
        return "Строка слишком длинная";
    }
    return "Line too long";
}

std::unique_ptr<TInputFile> OpenToRead(const std::filesystem::path& full, TFileCalls&)
{
    return std::make_unique<TWindowsInputFile>(full);
}

// Windows follows a link to its target itself; the target's own path is the one to write beside.
std::filesystem::path Replaced(const std::filesystem::path& full)
{
    std::error_code error;
    const std::filesystem::path replaced = std::filesystem::weakly_canonical(full, error);
    return error ? full : replaced;
}

// ReplaceFileW keeps the earlier file's access control list and attributes (MoveFileExW puts the
// new file in place where there is none). Until it is whole and on the disk the new file is marked
// to be deleted when it is closed, so that a kill leaves nothing.
std::optional<std::string> SaveThroughNewFile(TFileCalls& calls,
                                              const std::filesystem::path& replaced,
                                              const std::filesystem::path& full,
                                              std::string_view bytes)
{
    RemoveLeftovers(calls, replaced);
    std::filesystem::path temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = replaced;
        temporary += std::filesystem::path(TemporaryTag()).native();
        file = calls.CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, CREATE_NEW);
        if (file == INVALID_HANDLE_VALUE &&
            (GetLastError() != ERROR_FILE_EXISTS || attempt == 100)) {
            return WindowsReason(GetLastError());
        }
    }
    DeleteOnClose(calls, file, true);
    const auto fail = [&](DWORD error) {
        calls.CloseHandle(file);
        calls.DeleteFileW(temporary.c_str()); // in case it was not marked
        return FileError(CannotCreate, full, WindowsReason(error));
    };
    for (std::size_t at = 0; at < bytes.size();) {
        DWORD written = 0;
        if (!calls.WriteFile(file, bytes.data() + at, static_cast<DWORD>(bytes.size() - at),
                             &written, nullptr) ||
            written == 0) {
            throw fail(GetLastError());
        }
        at += written;
    }
    // ReplaceFileW keeps the attributes too, but not every implementation of it does (Wine's not).
    const DWORD attributes = calls.GetFileAttributesW(replaced.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        FILE_BASIC_INFO basic{}; // times of zero are left as they are
        basic.FileAttributes =
            attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (basic.FileAttributes != 0 &&
            !calls.SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic)) {
            throw fail(GetLastError());
        }
    }
    if (!calls.FlushFileBuffers(file)) {
        throw fail(GetLastError());
    }
    DeleteOnClose(calls, file, false);
    calls.CloseHandle(file);
    std::error_code ignored;
    const bool replacing = std::filesystem::exists(replaced, ignored);
    // Windows keeps a rename in its journal: there is no folder to flush.
    if (!(replacing ? calls.ReplaceFileW(replaced.c_str(), temporary.c_str(),
                                         REPLACEFILE_IGNORE_MERGE_ERRORS)
                    : calls.MoveFileExW(temporary.c_str(), replaced.c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
        const DWORD error = GetLastError();
        calls.DeleteFileW(temporary.c_str()); // or the next save removes it
        throw FileError(CannotCreate, full, WindowsReason(error));
    }
    return std::nullopt;
}

std::unique_ptr<TFileInPlace> OpenInPlace(const std::filesystem::path& full, TFileCalls& calls)
{
    return std::make_unique<TWindowsFileInPlace>(full, calls);
}

} // namespace brisvale::savefile
