// Asking for the windows' font by family, with its fallback.
#include "WindowFont.h"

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

} // namespace brisvale
