// What the fault tests of both systems share: a script of the calls that fail, the outcomes that a
// failed save may have, and the check of what the file holds and what the box says after one.
#pragma once

#include "SavedGames.h"
#include "savegame/SaveFile.h"
#include "savegame/SaveFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brisvale::test {

// The exit status of a saving process ended at a call, as a kill would end it.
constexpr int Killed = 86;

// One call that goes wrong: the nth of its name (0: every one) fails with the error; with no error
// the process ends there, as if killed; with a negative one a write takes that many bytes only.
struct TFault {
    std::string call;
    int nth = 1;
    int error = 0;
};

// The half of a faulty TFileCalls that is the same on every system: which calls fail, and what
// happens before each call. The system's half sets the system's error and fails the call.
class TFaultScript {
public:
    virtual ~TFaultScript() = default;

    std::vector<TFault> Faults;
    bool NoNewFile = false; // no file may be made in the folder (one that the player may not write)
    std::function<void(std::string_view call)> Before;

protected:
    virtual void SetSystemError(int error) = 0;

    // The fault of this call, if it has one (the system's error set to its error).
    const TFault* Hit(std::string_view call)
    {
        if (Before) {
            Before(call);
        }
        const int n = ++count_[std::string(call)];
        for (const TFault& fault : Faults) {
            if (fault.call == call && (fault.nth == n || fault.nth == 0)) {
                if (fault.error == 0) {
                    std::_Exit(Killed);
                }
                SetSystemError(fault.error);
                return &fault;
            }
        }
        return nullptr;
    }
    bool Fails(std::string_view call) { return Hit(call) != nullptr; }

private:
    std::map<std::string, int> count_;
};

inline TGameState NewGame()
{
    return {};
}

// What a failed save leaves, as the player learns it from the box.
enum class EOutcome {
    EarlierKept, // "Cannot create file", and the file loads as the earlier game
    Unconfirmed, // the box says the new game is saved but not known to be on the disk
    Saved,       // no box, and the file loads as the new game
};

struct TFailedCallsCase {
    const char* Name;
    bool inPlace; // a folder that the player may not write in
    TGameState (*earlier)();
    TGameState (*game)();
    std::vector<TFault> faults;
    EOutcome outcome;
};

class TSaveFaultFixture : public ::testing::Test {
protected:
    std::string Save(const TGameState& game, TFileCalls& calls)
    {
        return ErrorOf([&] { WriteSaveFile(Path, FormatSavedGame(game), calls); });
    }
    std::vector<std::string> Loaded() const
    {
        return SavedFields(ParseSavedGame(ReadSaveFile(Path)));
    }
    std::string CannotCreate() const { return "Cannot create file \"" + ShownPath(Path) + "\". "; }

    // Saves the row's game over its earlier one under its faults, through calls of that system,
    // and checks which game the file holds, that the box says so and that no other file is left.
    template <typename TFaultyCalls>
    void ExpectTheOutcome(const TFailedCallsCase& c)
    {
        WriteBytes(Path, FormatSavedGame(c.earlier()));
        TFaultyCalls calls;
        calls.Faults = c.faults;
        calls.NoNewFile = c.inPlace;
        const std::string message = Save(c.game(), calls);

        const std::vector<std::string> expected =
            SavedFields(c.outcome == EOutcome::EarlierKept ? c.earlier() : c.game());
        EXPECT_EQ(Loaded(), expected);
        EXPECT_EQ(NamesIn(Folder.Path()), std::vector<std::string>{"game.gaz"});
        switch (c.outcome) {
        case EOutcome::EarlierKept:
            EXPECT_TRUE(message.starts_with(CannotCreate())) << message;
            break;
        case EOutcome::Unconfirmed:
            EXPECT_FALSE(message.starts_with("Cannot create")) << message;
            EXPECT_NE(message.find("\"" + ShownPath(Path) + "\""), std::string::npos) << message;
            EXPECT_TRUE(EndsWithTheSystemsReason(message, c.faults.back().error)) << message;
            break;
        case EOutcome::Saved:
            EXPECT_EQ(message, "");
            break;
        }
    }

    // Saves a long game in place and, between its two pages (its writes made by the call of that
    // name), another game's save of the file, which is refused; then the other game's save again.
    template <typename TFaultyCalls>
    void ExpectASecondSaveInPlaceToBeRefused(std::string_view write)
    {
        WriteBytes(Path, FormatSavedGame(NewGame()));
        std::string second = "(never tried)";
        TFaultyCalls first;
        first.NoNewFile = true;
        int writes = 0;
        first.Before = [&](std::string_view call) {
            if (call == write && ++writes == 2) {
                TFaultyCalls other;
                other.NoNewFile = true;
                second = Save(ExampleGame(), other);
            }
        };
        EXPECT_EQ(Save(LongGame(), first), "");
        EXPECT_TRUE(second.starts_with(CannotCreate())) << second;
        EXPECT_EQ(ReadBytes(Path), FormatSavedGame(LongGame()));

        TFaultyCalls later;
        later.NoNewFile = true;
        EXPECT_EQ(Save(ExampleGame(), later), "");
        EXPECT_EQ(Loaded(), SavedFields(ExampleGame()));
    }

    TScratchFolder Folder;
    const std::filesystem::path Path = Folder / "game.gaz";

private:
    // Linux's reasons are compared exactly; Windows' by their form, a sentence after the last.
    static bool EndsWithTheSystemsReason(const std::string& message, [[maybe_unused]] int error)
    {
#ifdef _WIN32
        const std::size_t end = message.rfind(". ");
        return end != std::string::npos && end + 2 < message.size();
#else
        return message.ends_with(". " + SystemReason(error));
#endif
    }
};

} // namespace brisvale::test
