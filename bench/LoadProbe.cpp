// Loads one file through the game's Load command, as the open dialog would hand it over, and prints
// how long the command took to give its result (the game loaded, or its error raised) and how far
// the process's peak memory grew:
//
//   brisvale_bench_load PATH  ->  "load MS GROWTH_KIB"
//
// The peak (VmHWM) is reset just before the load, so the growth is the load's own. What the load
// gives is the tests' to judge.
#include "game/Game.h"
#include "game/GameError.h"
#include "savegame/SaveCommands.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace brisvale;

// The game's ports with nothing behind them: only the load is measured.
struct TStillClock final : IClock {
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Enabled() const override { return enabled_; }
    void SetInterval(std::int32_t ms) override { interval_ = ms; }
    std::int32_t Interval() const override { return interval_; }
    void SetOnTick(std::function<void()>) override {}
    bool enabled_ = false;
    std::int32_t interval_ = 0;
};

struct TNoDisplay final : IDisplay {
    void ShowDay(std::int32_t) override {}
    void ShowSatiety(std::int32_t) override {}
    void ShowJoy(std::int32_t) override {}
    void ShowMoney(std::int32_t) override {}
    void ShowKnowledge(std::int32_t) override {}
    void ShowJobTitle(const std::string&) override {}
    void ShowVictoryCondition(const std::string&) override {}
    void ShowPCOffer(bool) override {}
    void ShowJobOffer(std::int32_t, bool) override {}
    void ShowPauseMark(bool) override {}
};

struct TNoMessages final : IMessageBox {
    void ShowMessage(const std::string&) override {}
};

struct TNoEnding final : IGameEnding {
    void CloseGame() override {}
};

struct TChosenFile final : IFileChooser {
    std::optional<std::filesystem::path> ChooseFileToSave() override { return std::nullopt; }
    std::optional<std::filesystem::path> ChooseFileToLoad() override { return Path; }
    std::filesystem::path Path;
};

// A field of /proc/self/status, in KiB.
long StatusKib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":")) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    TStillClock day, hunger, boredom;
    TNoDisplay display;
    TNoMessages messages;
    TLinearRandom random([] { return 0u; }); // no day passes: the generator is never drawn
    TNoEnding ending;
    TGame game({{day, hunger, boredom, messages, random}, display, ending});
    game.ResetToStart();
    TChosenFile chooser;
    chooser.Path = argv[1];

    std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to the present resident size
    const long before = StatusKib("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    try {
        LoadGame(game, chooser);
    } catch (const EGameError&) {
        // a refusal is a result too: its time and memory are measured like a load's
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const long peak = StatusKib("VmHWM");
    std::printf("load %.3f %ld\n", std::chrono::duration<double, std::milli>(elapsed).count(),
                peak - before);
    return 0;
}
