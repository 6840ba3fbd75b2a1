// Unit3: the about box's panel, texts and OK button.
#include "Unit3.h"

#include "Controls.h"
#include "ProgramIcon.h"
#include "platform/Application.h"
#include "platform/WindowFont.h"
#include "platform/WindowPlacement.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace brisvale {

TAboutBox::TAboutBox(TDefaultHandler& guard, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Справка"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setFixedSize(298, 213);
    setModal(true);

    // A lowered outer and a raised inner bevel: an etched line around the panel.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);
    Panel1->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 65);
    ProgramIcon->setAlignment(Qt::AlignCenter);
    ProgramIcon->setPixmap(ProgramIconPixmap(64, devicePixelRatio()));
    ProgramIcon->setAccessibleName(QString::fromLatin1(ApplicationTitle));

    ProductName = AutoSizeLabel(Panel1, "ProductName", 88, 16, LabelHeight,
                                QString::fromLatin1(ApplicationTitle));
    Version = AutoSizeLabel(Panel1, "Version", 88, 40, LabelHeight, QStringLiteral("by Tarnwick"));
    // The makers' web address, the project's homepage as the packages give it.
    WebAddress =
        AutoSizeLabel(Panel1, "WebAddress", 8, 80, LabelHeight, QStringLiteral(BRISVALE_HOMEPAGE));

    Comments = WrappedLabel(Panel1, "Comments", 8, 112, 248, 39);
    Comments->setText(QStringLiteral("Замысел и правила игры: Tarnwick. Программа и окна: "
                                     "Tarnwick. Значок и тексты: Tarnwick."));
    // A screen reader reads a dialog by its name and then its texts of three words or more, which
    // leaves out the program's name, its maker and its web address; Orca 48 reads none of them when
    // the box opens (Qt 6.8 shows them to it a moment later). Named with all of its texts, the box
    // is read whole on both, and each text once: a text that the name holds is not read again.
    setAccessibleName(windowTitle() + QStringLiteral(": ") + ProductName->text() +
                      QStringLiteral(", ") + Version->text() + QStringLiteral(", ") +
                      WebAddress->text() + QStringLiteral(". ") + Comments->text());

    OKButton = PlaceButton(this, "OKButton", 111, 180, 75, 25, QStringLiteral("OK"));
    OKButton->setDefault(true); // Enter presses it
    Wire(guard, OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    CentreOnScreen(this);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // The base class may place the dialog itself, so centring comes after it.
    QDialog::showEvent(event);
    CentreOnOwner(*this);
}

} // namespace brisvale
