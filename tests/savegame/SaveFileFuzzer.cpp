// libFuzzer target for loading a saved game: every input is written to a file and loaded into a game.
// Either the load succeeds, with satiety and joy within 0..100 and a game that saves and loads back
// to itself, or it raises one of the format's two messages and the game is exactly as it was. The
// file is always there, so "Cannot open file" comes only for a line past the limit ("Line too
// long"), exactly when splitting the same bytes in memory finds one. Reading the file in chunks
// must also agree with that splitting.
#include "GameHarness.h"
#include "GameStates.h"
#include "SavedGames.h"
#include "savegame/SaveCommands.h"
#include "savegame/SaveFile.h"
#include "savegame/SaveFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace brisvale::test {
namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "%s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

bool IsFormatMessage(std::string_view message)
{
    for (std::size_t line = 0; line < SavedLineCount; ++line) {
        if (message == "List index out of bounds (" + std::to_string(line) + ")") {
            return true;
        }
    }
    constexpr std::string_view notInteger = "' is not a valid integer value";
    return message.size() > notInteger.size() && message.starts_with('\'') &&
           message.ends_with(notInteger);
}

void Check(std::string_view bytes)
{
    static const TScratchFolder folder;
    TScriptedChooser chooser;
    chooser.Path = folder / "fuzz.gaz";
    WriteBytes(*chooser.Path, bytes);

    TGameHarness h;
    h.Game.Restore(test::Saved([](TGameState& s) {
        s.Day = 40;
        s.Knowledge = 25;
        s.HasPC = true;
        s.VictoryCondition = "Знания = 100";
    }));
    h.Game.TakeJob(2);
    h.Log.clear();
    const TGameState before = h.Game.State();

    TLineSplitter inMemory;
    inMemory.Feed(bytes);
    inMemory.Finish();
    const std::string tooLong =
        "Cannot open file \"" + chooser.Path->string() + "\". Line too long";
    if (!inMemory.TooLong() && ReadSaveFile(*chooser.Path) != inMemory.Lines()) {
        Fail("the file reader and the splitter disagree");
    }
    try {
        LoadGame(h.Game, chooser);
        if (inMemory.TooLong()) {
            Fail("a line past the limit was loaded");
        }
    } catch (const EGameError& error) {
        if (inMemory.TooLong() ? error.what() != tooLong : !IsFormatMessage(error.what())) {
            Fail("unexpected message:", error.what());
        }
        if (SavedFields(h.Game.State()) != SavedFields(before) ||
            h.Game.State().JobOfferOpen != before.JobOfferOpen || !h.Log.empty()) {
            Fail("a failed load changed the game");
        }
        return;
    }
    const TGameState& loaded = h.Game.State();
    if (loaded.Satiety < 0 || loaded.Satiety > 100 || loaded.Joy < 0 || loaded.Joy > 100) {
        Fail("satiety or joy out of 0..100");
    }
    if (h.Display.Satiety != loaded.Satiety || h.Display.Joy != loaded.Joy) {
        Fail("the gauges do not show the loaded values");
    }
    if (SavedFields(ParseSavedGame(FormatSavedGame(loaded))) != SavedFields(loaded)) {
        Fail("the loaded game does not save and load back to itself");
    }
}

} // namespace
} // namespace brisvale::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    brisvale::test::Check({reinterpret_cast<const char*>(data), size});
    return 0;
}
