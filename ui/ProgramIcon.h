// The program's icon, drawn by the project as an SVG and built into the program.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace brisvale {

// The icon at a size in device-independent pixels, sharp at the screen's pixel ratio.
QPixmap ProgramIconPixmap(int size, qreal devicePixelRatio);

// The window icon at the sizes a desktop asks for.
QIcon ProgramIcon();

} // namespace brisvale
