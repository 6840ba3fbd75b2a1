// The program's windows and the order in which they come up.
#pragma once

#include "FormDependencies.h"
#include "Unit1.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace brisvale {

class TAboutBox;
class TForm2;

class TProgram final : private IGameWindows {
public:
    explicit TProgram(const TFormDependencies& dependencies);
    ~TProgram() override;

    // Gives every window the program's icon; creates the main window (start values, clocks stopped,
    // not shown), then the victory-condition dialog, which shows itself modally and returns when the
    // player has chosen; then the about box; then shows the main window. False when the player left
    // in the dialog: no window is shown then and the program ends.
    // With a saved game, that game is loaded first as the Load command loads it: once loaded, it is
    // played at once with its own condition, and the dialog waits for the first New game; if the
    // load fails, its error box comes first and then the dialog, as without a saved game.
    bool Start(const std::optional<std::filesystem::path>& savedGame = std::nullopt);

    TForm1& Form1() { return *form1_; }
    TForm2& Form2() { return *form2_; } // only once it has been shown
    TAboutBox& AboutBox() { return *aboutBox_; }

private:
    void ShowVictoryDialog() override;
    void ShowAboutBox() override;

    TFormDependencies dependencies_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TAboutBox> aboutBox_;
};

} // namespace brisvale
