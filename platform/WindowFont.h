// The font of the game's windows, where it comes from, and what draws it.
#pragma once

#include <QFont>
#include <QStringList>

namespace brisvale {

// "MS Sans Serif" at 8 points (11 pixels high), or where it is missing one of the faces with the
// widths of Arial, the Windows sans (FacesWithArialWidths). The windows are laid out in pixels for
// these widths.
QFont WindowFont();

// The faces that have Arial's widths, glyph for glyph: Liberation Sans, made to match them, Arimo,
// and Arial itself.
const QStringList& FacesWithArialWidths();

// Before the application exists: on Windows, Qt's own FreeType draws the text, as on Linux, rather
// than GDI. GDI draws the font at 11 pixels as its hinting table asks, black and white and snapped
// to the grid; under Wine that grid-fitting leaves the glyphs as wide as their integer advances or
// wider, so that neighbouring letters and digits touch ("1000", "Деньги"). Only a platform given by
// name alone ("windows") or none gets this; one given with options is left as it is.
void ChooseFontRasteriser();

// Once the application exists: the built-in Liberation Sans (where the build carries it, with its
// licence, :/fonts/) is added where the system has no face of those widths, and the windows' font
// becomes the font of every widget, the message boxes and the file dialogs included, so that none
// of them depends on the system's dialog font.
void UseWindowFont();

} // namespace brisvale
