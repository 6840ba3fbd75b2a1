// The game's command line, read before Qt starts.
#include "CommandLine.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

#include <cstdio>
#include <string>
#include <utility>

namespace brisvale {
namespace {

// An argument as the player typed it, for the message that refuses it.
std::string Shown(const std::filesystem::path& argument)
{
    // The text comes out as UTF-8 on either platform, whether paths are held as wide characters or
    // bytes; char8_t elements are copied one by one because the two string types don't convert.
    const std::u8string text = argument.u8string();
    return {text.begin(), text.end()};
}

} // namespace

// The program's own name, argument 0, is left out on both branches, so a plain start gives an
// empty list.
std::vector<std::filesystem::path> ProgramArguments([[maybe_unused]] int argc,
                                                    [[maybe_unused]] char* argv[])
{
    std::vector<std::filesystem::path> arguments;
#ifdef _WIN32
    // The narrow argv holds the ANSI code page's version of each name: letters beyond it are lost.
    int count = 0;
    // A null result leaves the list empty, as if nothing had been typed. Each name is copied into
    // a path before LocalFree releases the block that holds them all.
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            arguments.emplace_back(std::wstring(wide[i]));
        }
        LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(std::string(argv[i]));
    }
#endif
    return arguments;
}

// Reads from left to right and stops at the first problem, so a refusal names only that one.
TCommandLine ParseCommandLine(const std::vector<std::filesystem::path>& arguments)
{
    using EAction = TCommandLine::EAction;
    const auto refuse = [](std::string problem) {
        TCommandLine refused;
        refused.Action = EAction::Refuse;
        refused.Problem = std::move(problem);
        return refused;
    };
    TCommandLine line;
    bool optionsEnded = false;
    for (const std::filesystem::path& argument : arguments) {
        const auto& text = argument.native();
        // The empty check must come before front(). A lone "-" counts as an option here; after
        // "--" it is a file name, as is a second "--".
        if (!optionsEnded && !text.empty() && text.front() == '-') {
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            const bool help = argument == "--help";
            if (!help && argument != "--version") {
                return refuse("unknown option " + Shown(argument));
            }
            // Counts the whole list, so {"--version", "--help"} is refused at "--version", and
            // {"a.gaz", "--help"} at "--help".
            if (arguments.size() != 1) {
                return refuse(Shown(argument) + " takes nothing beside it");
            }
            line.Action = help ? EAction::ShowHelp : EAction::ShowVersion;
            return line;
        }
        if (text.empty()) {
            return refuse("an empty name is no saved game");
        }
        if (line.SavedGame) {
            return refuse("only one saved game can be played at a time");
        }
        line.SavedGame = argument;
    }
    // With no arguments, or just "--", SavedGame stays unset.
    return line;
}

std::string HelpText()
{
    return std::string(UsageLine) +
           "\n"
           "Brisvale, a small life-simulation game with a Russian-language interface.\n"
           "\n"
           "  SAVED-GAME.gaz  play this saved game at once, instead of choosing a victory\n"
           "                  condition first; if it cannot be loaded, the error is shown and\n"
           "                  the game starts as usual\n"
           "  --              what follows is the saved game, even if its name begins with \"-\"\n"
           "  --help          show this help and leave\n"
           "  --version       show the version and leave\n";
}

std::string VersionText()
{
    // The literals join at compile time, so BRISVALE_VERSION must be a string literal.
    return "brisvale " BRISVALE_VERSION "\n";
}

// Returns the exit status. Play also gives 0, so the caller must look at Action to tell it from an
// answered option.
int AnswerWithoutPlaying(const TCommandLine& commandLine)
{
    using EAction = TCommandLine::EAction;
    switch (commandLine.Action) {
    case EAction::ShowHelp:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case EAction::ShowVersion:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case EAction::Refuse:
        // For "-reverse" this prints "brisvale: unknown option -reverse; " and then the usage.
        std::fprintf(stderr, "brisvale: %s; %s\n", commandLine.Problem.c_str(),
                     std::string(UsageLine).c_str());
        return 2;
    case EAction::Play:
        break;
    }
    return 0;
}

} // namespace brisvale
