// Unit3: the about box, which names the game and its makers.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace brisvale {

class TDefaultHandler;

class TAboutBox final : public QDialog {
    Q_OBJECT

public:
    // Its OK button's handler runs in the guard, as every control's does.
    explicit TAboutBox(TDefaultHandler& guard, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override; // centred on the main window

private:
    void OKButtonClick() { accept(); }

    QFrame* Panel1 = nullptr;      // the bevelled panel around everything but the button
    QLabel* ProgramIcon = nullptr; // the program's icon, centred in its square
    QLabel* ProductName = nullptr; // "Brisvale"
    QLabel* Version = nullptr;     // "by Tarnwick"
    QLabel* WebAddress = nullptr;  // the makers' web address
    QLabel* Comments = nullptr;    // who made what
    QPushButton* OKButton = nullptr;
};

} // namespace brisvale
