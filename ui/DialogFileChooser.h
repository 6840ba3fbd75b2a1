// The Save and Load commands' file chooser in the program: the main window's save and open dialogs.
#pragma once

#include "platform/FileDialog.h"
#include "savegame/SaveCommands.h"

#include <filesystem>
#include <optional>

namespace brisvale {

class TShutdown;

class TDialogFileChooser final : public IFileChooser {
public:
    explicit TDialogFileChooser(const TShutdown& shutdown);

    std::optional<std::filesystem::path> ChooseFileToSave() override;
    std::optional<std::filesystem::path> ChooseFileToLoad() override;

private:
    TFileDialog OpenDialog1;
    TFileDialog SaveDialog1;
};

} // namespace brisvale
