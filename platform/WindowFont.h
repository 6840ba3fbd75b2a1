// The font of the game's windows.
#pragma once

#include <QFont>

namespace brisvale {

// "MS Sans Serif" at 8 points (11 pixels high), or where it is missing "Liberation Sans", which has
// the widths of the Windows sans. The windows are laid out in pixels for these widths.
QFont WindowFont();

// Adds the fonts built into the program, once the application exists. The Windows build carries
// "Liberation Sans" (with its licence, :/fonts/): Windows has no such font, and there Qt's offscreen
// platform knows no system font at all. Elsewhere the system's font is used, and this does nothing.
void AddBuiltInFonts();

} // namespace brisvale
