// The runtime folder that Qt would make of its own where the session has none.
#pragma once

#include <QByteArray>

class QString;

namespace brisvale {

// Where the session has no runtime folder (XDG_RUNTIME_DIR), Qt makes one of its own in the temp
// folder as the application opens (/tmp/runtime-USER), and leaves it there after the game. For as
// long as this lives, the temp folder (TMPDIR) is one in which no folder can be made; Qt then goes
// without, as it goes without a flatpak's files. The temp folder is as it was again afterwards.
// Nothing on Windows, where Qt makes no such folder. Needed for as long as Qt makes a runtime folder
// of its own where the session has none (Qt 6.4 and Qt 6.8 both do).
class TNoRuntimeFolderMade {
public:
    TNoRuntimeFolderMade();
    ~TNoRuntimeFolderMade();
    TNoRuntimeFolderMade(const TNoRuntimeFolderMade&) = delete;
    TNoRuntimeFolderMade& operator=(const TNoRuntimeFolderMade&) = delete;

    // Qt's warnings that it has none, which tell the player nothing.
    static bool IsWarningOfIt(const QString& text);

private:
    bool active_;
    bool hadTemp_;
    QByteArray temp_;
};

} // namespace brisvale
