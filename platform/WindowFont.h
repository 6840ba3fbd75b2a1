// The font of the game's windows.
#pragma once

#include <QFont>

namespace brisvale {

// "MS Sans Serif" at 8 points (11 pixels high), or where it is missing "Liberation Sans", which has
// the widths of the Windows sans. The windows are laid out in pixels for these widths.
QFont WindowFont();

} // namespace brisvale
