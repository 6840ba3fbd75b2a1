// The Save and Load commands: the chooser, the format and the file, in the order the player sees them.
#include "SaveCommands.h"

#include "SaveFile.h"
#include "SaveFormat.h"

namespace brisvale {

std::optional<std::filesystem::path> SaveGame(const TGame& game, IFileChooser& chooser)
{
    // Taken before the dialog opens: the clocks keep running while it is on screen.
    const std::string bytes = FormatSavedGame(game.State());
    std::optional<std::filesystem::path> path = chooser.ChooseFileToSave();
    if (path) {
        WriteSaveFile(*path, bytes);
    }
    return path;
}

void LoadGame(TGame& game, IFileChooser& chooser)
{
    if (const std::optional<std::filesystem::path> path = chooser.ChooseFileToLoad()) {
        game.Restore(ParseSavedGame(ReadSaveFile(*path)));
    }
}

} // namespace brisvale
