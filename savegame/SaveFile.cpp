// File access for saved games, on QtCore: QFile to read, QSaveFile to write through a temporary file.
#include "SaveFile.h"

#include "SaveFormat.h"
#include "game/GameError.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <array>
#include <system_error>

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

EGameError FileError(std::string_view what, const std::filesystem::path& full, std::string_view reason)
{
    return EGameError(std::string(what) + " \"" + Utf8(full) + "\". " + std::string(reason));
}

std::string Reason(const QFileDevice& file)
{
    return file.errorString().toStdString();
}

constexpr std::string_view CannotOpen = "Cannot open file";
constexpr std::string_view CannotCreate = "Cannot create file";

// The full path of the file to open or create. A folder chosen as the file is refused here with the
// system's reason, like every other failure, rather than with Qt's own wording.
std::filesystem::path FileTarget(const std::filesystem::path& path, std::string_view what)
{
    const std::filesystem::path full = FullPath(path);
    std::error_code error;
    if (std::filesystem::is_directory(full, error)) {
        throw FileError(what, full, std::make_error_code(std::errc::is_a_directory).message());
    }
    return full;
}

} // namespace

std::vector<std::string> ReadSaveFile(const std::filesystem::path& path)
{
    const std::filesystem::path full = FileTarget(path, CannotOpen);
    QFile file(QtName(full));
    // Unbuffered: read in chunks of our own, none past the one that completes the ninth line.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw FileError(CannotOpen, full, Reason(file));
    }
    TLineSplitter splitter;
    std::array<char, 4096> chunk{};
    while (!splitter.Done()) {
        const qint64 got = file.read(chunk.data(), static_cast<qint64>(chunk.size()));
        if (got < 0) {
            throw FileError(CannotOpen, full, Reason(file));
        }
        if (got == 0) {
            splitter.Finish();
        } else {
            splitter.Feed({chunk.data(), static_cast<std::size_t>(got)});
        }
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
        throw FileError(CannotCreate, full, Reason(file));
    }
    std::string_view rest = bytes;
    while (!rest.empty()) {
        // After a short write the next one fails and says why (a full disk, a size limit).
        const qint64 written = file.write(rest.data(), static_cast<qint64>(rest.size()));
        if (written <= 0) {
            throw FileError(CannotCreate, full, Reason(file)); // the temporary file goes with `file`
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!file.commit()) {
        throw FileError(CannotCreate, full, Reason(file));
    }
}

} // namespace brisvale
