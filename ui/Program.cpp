// Start-up: the main window first, then the victory-condition dialog, the about box, and the main
// window on screen.
#include "Program.h"

#include "ProgramIcon.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>

namespace brisvale {

TProgram::TProgram(const TFormServices& services) : services_(services)
{}

// The dialogs go first: they refer to the main window.
TProgram::~TProgram()
{
    aboutBox_.reset();
    form2_.reset();
}

bool TProgram::Start()
{
    QApplication::setWindowIcon(ProgramIcon());
    form1_ = std::make_unique<TForm1>(services_, static_cast<IGameWindows&>(*this));
    form2_ = std::make_unique<TForm2>(
        TVictoryDialogServices{form1_->Game(), services_.Guard, services_.Shutdown,
                               [this] { form1_->LoadGameCommand(); }});
    if (form1_->Ended()) {
        return false;
    }
    aboutBox_ = std::make_unique<TAboutBox>(form1_.get());
    form1_->show();
    form1_->activateWindow(); // where no window manager gives it the keyboard, the program does
    return true;
}

void TProgram::ShowVictoryDialog()
{
    form2_->ShowModal();
}

void TProgram::ShowAboutBox()
{
    aboutBox_->exec();
}

} // namespace brisvale
