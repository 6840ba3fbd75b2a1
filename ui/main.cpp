// Brisvale: the victory-condition dialog, then the game in its window until a victory, a death or
// the exit command.
#include "CommandLine.h"
#include "Program.h"
#include "RealDependencies.h"
#include "platform/Application.h"
#include "platform/FileSizeSignal.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    brisvale::IgnoreFileSizeSignal();
    const brisvale::TCommandLine commandLine =
        brisvale::ParseCommandLine(brisvale::ProgramArguments(argc, argv));
    if (commandLine.Action != brisvale::TCommandLine::EAction::Play) {
        return brisvale::AnswerWithoutPlaying(commandLine);
    }

    brisvale::TApplication application(argc, argv, BRISVALE_APP_ID);
    int status = 0;
    {
        brisvale::TRealDependencies real;
        brisvale::TProgram program(real.Dependencies());
        if (program.Start(commandLine.SavedGame)) {
            status = QApplication::exec();
        }
    }
    return application.Close(status);
}
