// Running an open or a save dialog.
#include "FileDialog.h"

#include "Shutdown.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTreeView>
#include <QtGlobal>
#if QT_CONFIG(settings)
#include <QSettings>
#endif

#include <utility>

namespace brisvale {
namespace {

// Qt's file dialog reads its last folder, history, sidebar and column state from the user's
// QtProject.conf when it is made, and writes them back when it goes, in a file that every Qt program
// shares. The game reads no configuration and writes nothing but the saved games, and Qt has no
// switch for this, so the settings of both scopes are pointed into /dev/null, which is not a folder:
// nothing can be read from there, nor written (the game has no settings of its own). Done once,
// before the first dialog is made. On Windows these settings live in the registry, which no path
// redirects; the game's Windows build has Qt's settings turned off.
void KeepNoDialogSettings()
{
#if QT_CONFIG(settings) && !defined(Q_OS_WIN)
    [[maybe_unused]] static const bool pointedAway = [] {
        const QString nowhere = QStringLiteral("/dev/null/brisvale-reads-and-writes-no-settings");
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, nowhere);
            QSettings::setPath(format, QSettings::SystemScope, nowhere);
        }
        return true;
    }();
#endif
}

} // namespace

TFileDialog::TFileDialog(EPurpose purpose, TFileDialogSettings settings, const TShutdown& shutdown)
    : purpose_(purpose),
      settings_(std::move(settings)),
      shutdown_(shutdown)
{
    KeepNoDialogSettings();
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
    // Read-only: F2 (the game's pause key) and Delete inside the dialog would rename or delete the
    // selected file. It makes no new folder either.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                      QFileDialog::ReadOnly);
    dialog.setNameFilter(settings_.FilterName + QStringLiteral(" (") + settings_.FilterPattern +
                         QLatin1Char(')'));
    dialog.setFileMode(QFileDialog::AnyFile);
    // The detail view's Size, Type and Date columns as wide as what they show, the name taking the
    // rest: Qt's fixed widths cut "plain text document" and a date with its time short.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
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
    } else if (dialog.directory() == QDir(QCoreApplication::applicationDirPath())) {
        // Qt opens it in the last folder visited, at first the current directory: started in its
        // own folder (the unpacked .zip's program opened in Explorer, a shortcut without a working
        // folder), the game would offer the folder of its DLLs, which an uninstall removes. The
        // player's Documents folder is where a save goes then.
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && QDir(documents).exists()) {
            dialog.setDirectory(documents);
        }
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
