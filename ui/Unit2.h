// Unit2: the victory-condition dialog, shown before every game: pick how to win, load a saved game
// instead, or leave.
#pragma once

#include <QDialog>

#include <cstddef>

class QCloseEvent;
class QPushButton;

namespace brisvale {

class TForm1;

class TForm2 final : public QDialog {
    Q_OBJECT

public:
    // Creating the dialog shows it modally at once and returns when the player has chosen.
    explicit TForm2(TForm1& form1);

    void ShowModal();

public slots:
    void reject() override; // Escape: only the buttons close this dialog

protected:
    void closeEvent(QCloseEvent* event) override;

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
    void Wire(QPushButton* button, void (TForm2::*handler)());

    TForm1& form1_;
    QPushButton* Button1 = nullptr; // "Деньги = 10 000"
    QPushButton* Button2 = nullptr; // "Знания = 100"
    QPushButton* Button3 = nullptr; // "Работа = Директор"
    QPushButton* Button5 = nullptr; // "Загрузить игру..."
    QPushButton* Button4 = nullptr; // "Выход"
};

} // namespace brisvale
