// Unit2: the victory-condition dialog, shown before every game: pick how to win, load a saved game
// instead, or leave.
#pragma once

#include <QDialog>

#include <cstddef>
#include <functional>

class QCloseEvent;
class QPushButton;

namespace brisvale {

// The dialog's layout: 169 high and 138 wide, or as wide as a window manager needs to draw its
// whole title; its buttons, one under the other, stay in the middle.
namespace VictoryDialogLayout {
inline constexpr int Width = 138;
inline constexpr int Height = 169;
inline constexpr int ButtonWidth = 121;
inline constexpr int ButtonHeight = 25;
// Button1, Button2, Button3, Button5, Button4, from the top.
inline constexpr int ButtonTops[] = {8, 40, 72, 104, 136};
} // namespace VictoryDialogLayout

class TDefaultHandler;
class TGame;
class TShutdown;

// What the dialog works on: the game whose condition it sets and whose clocks its closing starts,
// the guard its handlers run in, the end of the program (only then may it close otherwise than by
// its buttons) and the Load command of the main window.
struct TVictoryDialogDependencies {
    TGame& Game;
    TDefaultHandler& Guard;
    const TShutdown& Shutdown;
    std::function<void()> LoadGame;
};

class TForm2 final : public QDialog {
    Q_OBJECT

public:
    // Creating the dialog shows it modally at once and returns when the player has chosen.
    explicit TForm2(TVictoryDialogDependencies dependencies);

    void ShowModal();

public slots:
    void reject() override; // Escape: only the buttons close this dialog

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override; // centred on its owner or the screen

private:
    void FormCreate() { ShowModal(); }
    void FormClose();
    // By its place in VictoryConditions, the same entry that gave its button the caption: a theme
    // that adds an accelerator's "&" to the caption cannot change the condition.
    void ChooseVictoryCondition(std::size_t index);
    void Button1Click() { ChooseVictoryCondition(0); }
    void Button2Click() { ChooseVictoryCondition(1); }
    void Button3Click() { ChooseVictoryCondition(2); }
    void Button5Click();
    void Button4Click();

    TVictoryDialogDependencies dependencies_;
    QPushButton* Button1 = nullptr; // "Деньги = 10 000"
    QPushButton* Button2 = nullptr; // "Знания = 100"
    QPushButton* Button3 = nullptr; // "Работа = Директор"
    QPushButton* Button5 = nullptr; // "Загрузить игру..."
    QPushButton* Button4 = nullptr; // "Выход"
};

} // namespace brisvale
