// Asking the save and open dialogs for a file.
#include "DialogFileChooser.h"

#include <QString>

namespace brisvale {
namespace {

// What both dialogs offer: the one filter, and the extension that the save dialog adds to a name
// typed without one. The save dialog replaces an existing file without asking.
TFileDialogSettings Settings(const char* objectName)
{
    return {QString::fromLatin1(objectName), QStringLiteral("Файлы сохранений"),
            QStringLiteral("*.gaz"), QStringLiteral("gaz")};
}

std::optional<std::filesystem::path> AsPath(const std::optional<QString>& file)
{
    if (!file) {
        return std::nullopt;
    }
    return std::filesystem::path(file->toStdU16String());
}

} // namespace

TDialogFileChooser::TDialogFileChooser(const TShutdown& shutdown)
    : OpenDialog1(TFileDialog::EPurpose::Open, Settings("OpenDialog1"), shutdown),
      SaveDialog1(TFileDialog::EPurpose::Save, Settings("SaveDialog1"), shutdown)
{}

std::optional<std::filesystem::path> TDialogFileChooser::ChooseFileToSave()
{
    return AsPath(SaveDialog1.Execute());
}

std::optional<std::filesystem::path> TDialogFileChooser::ChooseFileToLoad()
{
    return AsPath(OpenDialog1.Execute());
}

} // namespace brisvale
