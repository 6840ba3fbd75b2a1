// The program's windows and the order in which they come up.
#pragma once

#include "FormServices.h"
#include "Unit1.h"

#include <memory>

namespace brisvale {

class TAboutBox;
class TForm2;

class TProgram final : private IGameWindows {
public:
    explicit TProgram(const TFormServices& services);
    ~TProgram() override;

    // Gives every window the program's icon; creates the main window (start values, clocks stopped,
    // not shown), then the victory-condition dialog, which shows itself modally and returns when the
    // player has chosen; then the about box; then shows the main window. False when the player left
    // in the dialog: no window is shown then and the program ends.
    bool Start();

    TForm1& Form1() { return *form1_; }
    TForm2& Form2() { return *form2_; }
    TAboutBox& AboutBox() { return *aboutBox_; }

private:
    void ShowVictoryDialog() override;
    void ShowAboutBox() override;

    TFormServices services_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TAboutBox> aboutBox_;
};

} // namespace brisvale
