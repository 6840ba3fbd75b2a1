// The order in which the process and Qt are made ready for the windows.
#include "Application.h"

#include "NoOverflowIconStyle.h"
#include "OneSizeWindows.h"
#include "SessionBus.h"
#include "StartUpMessages.h"
#include "Wayland.h"
#include "WindowFont.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

namespace brisvale {
namespace {

// On X11, Qt's shared-memory backing store waits for a round trip to the server before it repaints
// a region whose last copy may still be in flight: at every clock tick the gauges and labels
// repaint, and the wait wakes the program two more times. The windows are small, so their pixels go
// through the X connection instead; other platforms ignore the setting. Not a workaround: it stays
// for as long as the windows are this small.
void PaintThroughTheXConnection()
{
    qputenv("QT_XCB_NO_MITSHM", "1");
}

// Qt's own file dialogs speak the desktop's language, as the system's dialogs would: Qt's
// translations of its own texts, where the system keeps them, or built into the program (Windows).
std::unique_ptr<QTranslator> QtTexts()
{
#ifdef BRISVALE_BUILT_IN_TRANSLATIONS
    const QString folder = QStringLiteral(":/translations");
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        return nullptr;
    }
    QApplication::installTranslator(texts.get());
    return texts;
}

} // namespace

TApplication::TApplication(int argc, char* argv[], const char* desktopFileName)
{
    KeepOffAnyBusOfItsOwn();
    PreferXWaylandUnderWayland();
    PaintThroughTheXConnection();
    ChooseFontRasteriser();
    TStartUpMessages::Install();
    // A program may be started with no name at all (an empty argv).
    static char fallbackName[] = "brisvale";
    application_ = TStartUpMessages::OpenApplication(argc > 0 ? argv[0] : fallbackName);
    QApplication::setStyle(new TNoOverflowIconStyle); // the application takes ownership
    oneSize_ = std::make_unique<TOneSizeWindows>();
    UseWindowFont();
    // The title is the caption of the main window and of every box. No display name is set: Qt
    // would append it to every window's caption.
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    qtTexts_ = QtTexts();
}

TApplication::~TApplication() = default;

int TApplication::Close(int status)
{
    EndHereOnWayland(status);
    return status;
}

} // namespace brisvale
