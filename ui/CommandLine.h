// The game's command line: --help, --version, or the saved game to play. Qt never sees it, so that
// none of Qt's own options (-style, -reverse, -platform...) changes the game.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace brisvale {

struct TCommandLine {
    enum class EAction {
        Play,        // with SavedGame, if one was named
        ShowHelp,    // HelpText on standard output, status 0
        ShowVersion, // VersionText on standard output, status 0
        Refuse,      // Problem and UsageLine on standard error, status 2
    };
    EAction Action = EAction::Play;
    std::optional<std::filesystem::path> SavedGame;
    std::string Problem; // what was wrong, for Refuse
};

// The arguments after the program's name, as the system passed them: bytes in the system's
// encoding on Linux, the wide command line on Windows, so that any file name arrives whole.
std::vector<std::filesystem::path> ProgramArguments(int argc, char* argv[]);

// "--help" and "--version" each stand alone; any other argument that begins with "-" is refused,
// unless it comes after "--", which ends the options. One saved game at most, and not "".
TCommandLine ParseCommandLine(const std::vector<std::filesystem::path>& arguments);

inline constexpr std::string_view UsageLine =
    "usage: brisvale [--help | --version | [--] SAVED-GAME.gaz]";
std::string HelpText();
std::string VersionText();

// For every action but Play: writes what the command line asked for, or why it was refused, and
// gives the status that the program ends with.
int AnswerWithoutPlaying(const TCommandLine& commandLine);

} // namespace brisvale
