// The Save and Load commands: ask the player for a file, then write or read the nine-line .gaz file.
#pragma once

#include "game/Game.h"

#include <filesystem>
#include <optional>

namespace brisvale {

// Asks the player for a file name; nothing when the dialog is cancelled. In the program these are
// the save and open dialogs of the main window.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;

    virtual std::optional<std::filesystem::path> ChooseFileToSave() = 0;
    virtual std::optional<std::filesystem::path> ChooseFileToLoad() = 0;
};

// Builds the nine lines from the game as it is now, then asks for the name (the clocks keep running
// while the dialog is open) and writes the file, replacing any earlier content only once the new one
// is complete. Cancel writes nothing. Returns the file written, nothing when cancelled. Raises
// EGameError ("Cannot create file ...").
std::optional<std::filesystem::path> SaveGame(const TGame& game, IFileChooser& chooser);

// Asks for the name, reads the file's nine lines and checks them all, and only then stores their
// values into the game and its displays; on any error the game is exactly as it was. Cancel
// changes nothing. Raises EGameError with the text of the first failure.
void LoadGame(TGame& game, IFileChooser& chooser);

} // namespace brisvale
