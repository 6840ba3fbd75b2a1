// Start-up: the main window first, then the victory-condition dialog (or the saved game named on
// the command line), the about box, and the main window on screen.
#include "Program.h"

#include "ProgramIcon.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform/DefaultHandler.h"
#include "savegame/SaveCommands.h"

#include <QApplication>

#include <utility>

namespace brisvale {
namespace {

// The saved game named on the command line, handed to the Load command in place of the open dialog.
class TNamedFile final : public IFileChooser {
public:
    explicit TNamedFile(std::filesystem::path path) : path_(std::move(path)) {}

    std::optional<std::filesystem::path> ChooseFileToSave() override { return std::nullopt; }
    std::optional<std::filesystem::path> ChooseFileToLoad() override { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

TProgram::TProgram(const TFormDependencies& dependencies) : dependencies_(dependencies)
{}

// The dialogs go first: they refer to the main window.
TProgram::~TProgram()
{
    aboutBox_.reset();
    form2_.reset();
}

bool TProgram::Start(const std::optional<std::filesystem::path>& savedGame)
{
    QApplication::setWindowIcon(ProgramIcon());
    form1_ = std::make_unique<TForm1>(dependencies_, static_cast<IGameWindows&>(*this));
    bool loaded = false;
    if (savedGame) {
        dependencies_.Guard.Run([&] {
            TNamedFile file(*savedGame);
            LoadGame(form1_->Game(), file);
            loaded = true;
        });
    }
    if (loaded) {
        form1_->Game().StartClocks(); // as the dialog's closing would
    } else {
        ShowVictoryDialog();
    }
    if (form1_->Ended()) {
        return false;
    }
    aboutBox_ = std::make_unique<TAboutBox>(dependencies_.Guard, form1_.get());
    form1_->show();
    // The player's keys reach the main window at once, also where no window manager gives it the
    // keyboard (a bare X session).
    form1_->activateWindow();
    return true;
}

// The dialog is made when it is first needed, and its creation shows it.
void TProgram::ShowVictoryDialog()
{
    if (form2_) {
        form2_->ShowModal();
        return;
    }
    form2_ = std::make_unique<TForm2>(
        TVictoryDialogDependencies{form1_->Game(), dependencies_.Guard, dependencies_.Shutdown,
                                   [this] { form1_->LoadGameCommand(); }});
}

void TProgram::ShowAboutBox()
{
    aboutBox_->exec();
}

} // namespace brisvale
