// Brisvale: the victory-condition dialog, then the game in its window until a victory, a death or
// the exit command.
#include "Program.h"
#include "ProgramServices.h"
#include "platform/ApplicationTitle.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The title is the caption of the main window and of every box. No display name is set: Qt
    // would append it to every window's caption.
    QApplication::setApplicationName(QString::fromLatin1(brisvale::ApplicationTitle));
    // Qt's own file dialogs speak the desktop's language, as the system's dialogs would.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }

    brisvale::TProgramServices services;
    brisvale::TProgram program(services.Services());
    if (!program.Start()) {
        return 0;
    }
    return QApplication::exec();
}
