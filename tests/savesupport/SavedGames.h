// What the tests of saved games share, those of the files and those of the windows: a scripted file
// chooser, the byte-exact files under tests/savegame/data/, the example game they hold and the file
// errors as the player sees them.
#pragma once

#include "ScratchFolder.h"
#include "game/GameError.h"
#include "game/GameState.h"
#include "savegame/Cp1251.h"
#include "savegame/SaveCommands.h"
#include "savegame/SaveFormat.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace brisvale::test {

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

// A game whose file takes two pages: a title as long as a line may be.
inline TGameState LongGame()
{
    TGameState s = ExampleGame();
    s.JobTitle = std::string(MaxSavedLineBytes, 'W');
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

// A path as the file errors show it: absolute, with "." and ".." taken out, in UTF-8.
inline std::string ShownPath(const std::filesystem::path& path)
{
    const std::u8string text = std::filesystem::absolute(path).lexically_normal().u8string();
    return {text.begin(), text.end()};
}

// The system's reason that ends a file error. Linux's texts are compared exactly. Windows words
// them its own way (and Wine its own again), so there a file error is compared by its form:
// ComparableError puts this mark in place of whatever reason follows the path.
inline std::string SystemReason([[maybe_unused]] int error)
{
#ifdef _WIN32
    return "<the system's reason>";
#else
    return std::generic_category().message(error);
#endif
}

inline std::string ComparableError(std::string message)
{
#ifdef _WIN32
    if (message.starts_with("Cannot open file \"") ||
        message.starts_with("Cannot create file \"")) {
        const std::size_t end = message.rfind("\". ");
        if (end != std::string::npos && end + 3 < message.size()) {
            message.replace(end + 3, std::string::npos, SystemReason(0));
        }
    }
#endif
    return message;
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
