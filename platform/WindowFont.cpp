// Asking for the windows' font by family, with its fallbacks; the built-in copy; the rasteriser.
#include "WindowFont.h"

#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>

#include <algorithm>

namespace brisvale {

QFont WindowFont()
{
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("MS Sans Serif")} + FacesWithArialWidths());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    // Hinted up and down only, at fractional advances: the widths are the font's own, the same on
    // every platform, and no glyph is squeezed or widened to whole pixels.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

const QStringList& FacesWithArialWidths()
{
    static const QStringList faces{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                   QStringLiteral("Arial")};
    return faces;
}

void ChooseFontRasteriser()
{
#ifdef _WIN32
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "windows") {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
    }
#endif
}

void UseWindowFont()
{
#ifdef BRISVALE_BUILT_IN_FONT
    const QStringList installed = QFontDatabase::families();
    const bool hasTheWidths =
        std::any_of(FacesWithArialWidths().begin(), FacesWithArialWidths().end(),
                    [&installed](const QString& face) { return installed.contains(face); });
    if (!hasTheWidths) {
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    }
#endif
    QApplication::setFont(WindowFont());
}

} // namespace brisvale
