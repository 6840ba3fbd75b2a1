// Start-up: the main window first, then the victory-condition dialog, the about box, and the main
// window on screen.
#include "Program.h"

#include "ProgramIcon.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>

namespace brisvale {

TProgram::TProgram(const TFormServices& services) : services_(services) {}

// The dialogs go first: they refer to the main window.
TProgram::~TProgram()
{
    aboutBox_.reset();
    form2_.reset();
}

bool TProgram::Start()
{
    QApplication::setWindowIcon(ProgramIcon());
    form1_ = std::make_unique<TForm1>(services_);
    form2_ = std::make_unique<TForm2>(*form1_);
    if (form1_->Ended()) {
        return false;
    }
    aboutBox_ = std::make_unique<TAboutBox>(form1_.get());
    form1_->Attach(*form2_, *aboutBox_);
    form1_->show();
    form1_->activateWindow(); // where no window manager gives it the keyboard, the program does
    return true;
}

} // namespace brisvale
