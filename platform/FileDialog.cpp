// Running an open or a save dialog.
#include "FileDialog.h"

#include "Boxes.h"
#include "Shutdown.h"

#include <QDir>
#include <QFileDialog>

#include <utility>

namespace brisvale {

TFileDialog::TFileDialog(EPurpose purpose, TFileDialogSettings settings, const TShutdown& shutdown)
    : purpose_(purpose), settings_(std::move(settings)), shutdown_(shutdown)
{
}

std::optional<QString> TFileDialog::Execute()
{
    if (shutdown_.Started()) {
        return std::nullopt;
    }
    const QString workingDirectory = QDir::currentPath();

    QFileDialog dialog(DialogParent());
    dialog.setObjectName(settings_.ObjectName);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(settings_.FilterName + QStringLiteral(" (") + settings_.FilterPattern +
                         QLatin1Char(')'));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    if (purpose_ == EPurpose::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(settings_.DefaultExtension);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    }
    if (!fileName_.isEmpty()) {
        dialog.selectFile(fileName_); // opens in its folder with its name filled in
    }

    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (QDir::currentPath() != workingDirectory) {
        QDir::setCurrent(workingDirectory);
    }
    const QStringList chosen = dialog.selectedFiles();
    if (!accepted || shutdown_.Started() || chosen.isEmpty()) {
        return std::nullopt;
    }
    fileName_ = chosen.front();
    return fileName_;
}

} // namespace brisvale
