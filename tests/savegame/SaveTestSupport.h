// What the saved-game tests share: a scratch folder, a scripted file chooser, the byte-exact files
// under data/ and the example game they hold.
#pragma once

#include "game/GameError.h"
#include "game/GameState.h"
#include "savegame/Cp1251.h"
#include "savegame/SaveCommands.h"
#include "savegame/SaveFormat.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace brisvale::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TScratchFolder {
public:
    TScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisvale-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        path_ = pattern;
    }
    ~TScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Answers every dialog with Path (nothing: the player cancels), after running WhileOpen, which lets
// a test do what the clocks do while the dialog is on screen.
class TScriptedChooser final : public IFileChooser {
public:
    std::optional<std::filesystem::path> ChooseFileToSave() override { return Answer(); }
    std::optional<std::filesystem::path> ChooseFileToLoad() override { return Answer(); }

    std::optional<std::filesystem::path> Path;
    std::function<void()> WhileOpen;
    int Asked = 0;

private:
    std::optional<std::filesystem::path> Answer()
    {
        ++Asked;
        if (WhileOpen) {
            WhileOpen();
        }
        return Path;
    }
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A byte-exact file under tests/savegame/data/.
inline std::filesystem::path DataFile(std::string_view name)
{
    return std::filesystem::path(BRISVALE_SAVEGAME_DATA) / name;
}

// The game of data/example.gaz: day 12, satiety 35, money 640, knowledge 27, the salesman's job,
// joy 61, the money condition and a PC.
inline TGameState ExampleGame()
{
    TGameState s;
    s.Day = 12;
    s.Satiety = 35;
    s.Money = 640;
    s.Knowledge = 27;
    s.JobLevel = 2;
    s.JobTitle = "Продавец(100$ в день)";
    s.Joy = 61;
    s.VictoryCondition = "Деньги = 10 000";
    s.HasPC = true;
    return s;
}

// The text of the error that a command raises, or "" when it succeeds.
template <typename TCommand>
std::string ErrorOf(TCommand command)
{
    try {
        command();
    } catch (const EGameError& error) {
        return error.what();
    }
    return "";
}

// The fields that a file holds, as the lines of the file in UTF-8: comparable, and readable when a
// test fails.
inline std::vector<std::string> SavedFields(const TGameState& s)
{
    std::vector<std::string> lines = SplitSavedLines(FormatSavedGame(s));
    for (std::string& line : lines) {
        line = DecodeCp1251(line);
    }
    return lines;
}

} // namespace brisvale::test
