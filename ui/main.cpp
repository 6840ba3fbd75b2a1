// Brisvale: the victory-condition dialog, then the game in its window until a victory, a death or
// the exit command.
#include "Program.h"
#include "ProgramServices.h"
#include "platform/Boxes.h"
#include "platform/StartupStyle.h"
#include "platform/WindowFont.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // On X11, Qt's shared-memory backing store waits for a round trip to the server before it
    // repaints a region whose last copy may still be in flight: at every clock tick the gauges and
    // labels repaint, and the wait wakes the program two more times. The windows are small, so
    // their pixels go through the X connection instead; other platforms ignore the setting.
    qputenv("QT_XCB_NO_MITSHM", "1");
    brisvale::ChooseFontRasteriser();
    QApplication app(argc, argv);
    QApplication::setStyle(new brisvale::TStartupStyle); // the application takes ownership
    brisvale::UseWindowFont();
    // The title is the caption of the main window and of every box. No display name is set: Qt
    // would append it to every window's caption.
    QApplication::setApplicationName(QString::fromLatin1(brisvale::ApplicationTitle));
    // Lets the desktop match the windows to the menu entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(BRISVALE_APP_ID));
    // Qt's own file dialogs speak the desktop's language, as the system's dialogs would.
#ifdef BRISVALE_BUILT_IN_TRANSLATIONS
    const QString qtTranslations = QStringLiteral(":/translations");
#else
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), qtTranslations)) {
        QApplication::installTranslator(&qtTexts);
    }

    brisvale::TProgramServices services;
    brisvale::TProgram program(services.Services());
    if (!program.Start()) {
        return 0;
    }
    return QApplication::exec();
}
