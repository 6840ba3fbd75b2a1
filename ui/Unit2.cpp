// Unit2: the victory-condition dialog's buttons and the start of the clocks when it closes.
#include "Unit2.h"

#include "Controls.h"
#include "game/Game.h"
#include "game/VictoryConditions.h"
#include "platform/DefaultHandler.h"
#include "platform/Shutdown.h"
#include "platform/Text.h"
#include "platform/WindowFont.h"

#include <QCloseEvent>
#include <QPushButton>

#include <utility>

namespace brisvale {

TForm2::TForm2(TVictoryDialogServices services) : QDialog(nullptr), services_(std::move(services))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Условия победы :"));
    // No border icons at all: only the buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(WindowFont());
    setFixedSize(138, 169);
    setModal(true);

    const auto condition = [this](const char* name, int top, std::size_t index) {
        return PlaceButton(this, name, 8, top, 121, 25,
                           ToQString(VictoryConditions.at(index).Text));
    };
    Button1 = condition("Button1", 8, 0);
    Button2 = condition("Button2", 40, 1);
    Button3 = condition("Button3", 72, 2);
    Button5 = PlaceButton(this, "Button5", 8, 104, 121, 25, QStringLiteral("Загрузить игру..."));
    Button4 = PlaceButton(this, "Button4", 8, 136, 121, 25, QStringLiteral("Выход"));
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button5);

    TDefaultHandler& guard = services_.Guard;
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
    Button1->setFocus();
    exec();
}

void TForm2::reject()
{}

void TForm2::closeEvent(QCloseEvent* event)
{
    if (services_.Shutdown.Started()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm2::FormClose()
{
    services_.Game.StartClocks();
}

void TForm2::ChooseVictoryCondition(std::size_t index)
{
    services_.Game.ChooseVictoryCondition(VictoryConditions.at(index).Text);
    accept();
}

void TForm2::Button5Click()
{
    // The open dialog comes up over this one, which goes away when the load has finished, whether
    // it succeeded, failed (the error box is shown first) or was cancelled.
    services_.Guard.Run(services_.LoadGame);
    accept();
}

void TForm2::Button4Click()
{
    services_.Game.EndGame();
}

} // namespace brisvale
