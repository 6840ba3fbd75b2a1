// Asking for the windows' font by family, with its fallback.
#include "WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace brisvale {

QFont WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void AddBuiltInFonts()
{
#ifdef BRISVALE_BUILT_IN_FONT
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
#endif
}

} // namespace brisvale
