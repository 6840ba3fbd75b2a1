// The open and save dialogs of the saved games.
#pragma once

#include <QString>

#include <optional>

namespace brisvale {

class TShutdown;

struct TFileDialogSettings {
    QString ObjectName;
    QString FilterName;       // the one filter, as the player sees it
    QString FilterPattern;    // "*.gaz"
    QString DefaultExtension; // the save dialog adds it to a name typed without an extension
};

// One filter; resizable; the process's current directory is the same afterwards. The save dialog
// adds the default extension to a name typed without one and replaces a file without asking; the
// open dialog takes a name that does not exist (the load then reports it). Each dialog offers the
// file last chosen in it during this run.
//
// Qt's own dialog is used on every system rather than the native one: the end of the game must be
// able to close it from inside its loop. It reads and writes no settings, and renames, deletes and
// makes nothing.
class TFileDialog {
public:
    enum class EPurpose { Open, Save };

    TFileDialog(EPurpose purpose, TFileDialogSettings settings, const TShutdown& shutdown);

    // Shows the dialog modally; the chosen file, or nothing when it is cancelled or the program is
    // ending.
    std::optional<QString> Execute();

    // The file last chosen; empty at first.
    const QString& FileName() const { return fileName_; }

private:
    EPurpose purpose_;
    TFileDialogSettings settings_;
    const TShutdown& shutdown_;
    QString fileName_;
};

} // namespace brisvale
