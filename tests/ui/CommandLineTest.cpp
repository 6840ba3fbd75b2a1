// The game's command line: what each form of it does, before Qt sees any of it.
#include "ui/CommandLine.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisvale::test {
namespace {

using EAction = TCommandLine::EAction;

// "Игра" and, where names are bytes, one that is no UTF-8 at all.
#ifdef _WIN32
#define ODD_NAME "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0.gaz"
#else
#define ODD_NAME "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0 \xff.gaz"
#endif

struct TCommandLineCase {
    const char* Name;
    std::vector<std::filesystem::path> arguments;
    EAction action;
    std::optional<std::filesystem::path> savedGame = std::nullopt;
    const char* problem = "";
};

using test::PrintTo;

struct CommandLine : ::testing::TestWithParam<TCommandLineCase> {};

// Each command line leads to its action: the game, with or without a saved game, the help, the
// version, or a refusal that says what was wrong. Qt's own options are refused like any other.
TEST_P(CommandLine, LeadsToItsAction)
{
    const TCommandLineCase& c = GetParam();
    const TCommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.Action, c.action);
    EXPECT_EQ(line.SavedGame, c.savedGame);
    EXPECT_EQ(line.Problem, c.problem);
}

// clang-format off
const TCommandLineCase Cases[] = {
    {.Name = "Nothing", .arguments = {}, .action = EAction::Play},
    {.Name = "ASavedGame", .arguments = {"game.gaz"}, .action = EAction::Play, .savedGame = "game.gaz"},
    // The name's bytes go through untouched, whatever letters they spell.
    {.Name = "ANonAsciiName",                   .arguments = {ODD_NAME},         .action = EAction::Play, .savedGame = ODD_NAME},
    {.Name = "ANameAfterTheEndOfOptions",       .arguments = {"--", "-odd.gaz"}, .action = EAction::Play, .savedGame = "-odd.gaz"},
    {.Name = "HelpAfterTheEndOfOptionsIsAName", .arguments = {"--", "--help"},   .action = EAction::Play, .savedGame = "--help"},
    {.Name = "TheEndOfOptionsAlone", .arguments = {"--"},        .action = EAction::Play},
    {.Name = "Help",                 .arguments = {"--help"},    .action = EAction::ShowHelp},
    {.Name = "Version",              .arguments = {"--version"}, .action = EAction::ShowVersion},
    {.Name = "HelpWithAName",         .arguments = {"--help", "game.gaz"},                 .action = EAction::Refuse, .problem = "--help takes nothing beside it"},
    {.Name = "AnUnknownOption",       .arguments = {"--fullscreen"},                       .action = EAction::Refuse, .problem = "unknown option --fullscreen"},
    {.Name = "QtsReverse",            .arguments = {"-reverse"},                           .action = EAction::Refuse, .problem = "unknown option -reverse"},
    {.Name = "QtsStyle",              .arguments = {"-style", "fusion"},                   .action = EAction::Refuse, .problem = "unknown option -style"},
    {.Name = "QtsPlatformAfterAName", .arguments = {"game.gaz", "-platform", "offscreen"}, .action = EAction::Refuse, .problem = "unknown option -platform"},
    {.Name = "AStandAloneDash",       .arguments = {"-"},                                  .action = EAction::Refuse, .problem = "unknown option -"},
    {.Name = "TwoSavedGames",         .arguments = {"a.gaz", "b.gaz"},                     .action = EAction::Refuse, .problem = "only one saved game can be played at a time"},
    {.Name = "AnEmptyName",           .arguments = {""},                                   .action = EAction::Refuse, .problem = "an empty name is no saved game"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Forms, CommandLine, ::testing::ValuesIn(Cases), TRowName());

} // namespace
} // namespace brisvale::test
