// Unit2: the victory-condition dialog's buttons and the start of the clocks when it closes.
#include "Unit2.h"

#include "Controls.h"
#include "game/Game.h"
#include "game/VictoryConditions.h"
#include "platform/DefaultHandler.h"
#include "platform/Shutdown.h"
#include "platform/Text.h"
#include "platform/WindowFont.h"
#include "platform/WindowPlacement.h"

#include <QCloseEvent>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace brisvale {

using namespace VictoryDialogLayout;

TForm2::TForm2(TVictoryDialogDependencies dependencies)
    : QDialog(nullptr),
      dependencies_(std::move(dependencies))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Условия победы :"));
    // No border icons at all: only the buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(WindowFont());
    const int width = std::max(Width, WidthForTitle(windowTitle()));
    setFixedSize(width, Height);
    setModal(true);

    const int left = (width - ButtonWidth) / 2;
    const auto button = [this, left](const char* name, int top, const QString& caption) {
        return PlaceButton(this, name, left, top, ButtonWidth, ButtonHeight, caption);
    };
    const auto condition = [&button](const char* name, int top, std::size_t index) {
        return button(name, top, ToQString(VictoryConditions.at(index).Text));
    };
    Button1 = condition("Button1", ButtonTops[0], 0);
    Button2 = condition("Button2", ButtonTops[1], 1);
    Button3 = condition("Button3", ButtonTops[2], 2);
    Button5 = button("Button5", ButtonTops[3], QStringLiteral("Загрузить игру..."));
    Button4 = button("Button4", ButtonTops[4], QStringLiteral("Выход"));
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button5);

    TDefaultHandler& guard = dependencies_.Guard;
    Wire(guard, Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    Wire(guard, Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    Wire(guard, Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    Wire(guard, Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
    Wire(guard, Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    Wire(guard, this, &QDialog::finished, this, &TForm2::FormClose);

    CentreOnScreen(this);
    FormCreate();
}

void TForm2::ShowModal()
{
    // At a new game the main window is on the screen: the dialog belongs to it, so that it opens
    // centred on it and a window manager keeps it there and minimises it with it. Before the first
    // game it is the program's only window, centred on the screen.
    QWidget* owner = VisibleMainWindow();
    if (owner != nullptr && owner != parentWidget()) {
        setParent(owner, windowFlags());
    }
    Button1->setFocus();
    exec();
}

void TForm2::reject()
{}

void TForm2::closeEvent(QCloseEvent* event)
{
    if (dependencies_.Shutdown.Started()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm2::FormClose()
{
    dependencies_.Game.StartClocks();
}

void TForm2::ChooseVictoryCondition(std::size_t index)
{
    dependencies_.Game.ChooseVictoryCondition(VictoryConditions.at(index).Text);
    accept();
}

void TForm2::Button5Click()
{
    // The open dialog comes up over this one, which goes away when the load has finished, whether
    // it succeeded, failed (the error box is shown first) or was cancelled.
    dependencies_.Guard.Run(dependencies_.LoadGame);
    accept();
}

void TForm2::Button4Click()
{
    dependencies_.Game.EndGame();
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnOwner(*this);
}

} // namespace brisvale
