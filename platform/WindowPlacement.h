// Where the game's windows, boxes and dialogs go: which window owns a box, its place on its owner,
// and the width a window needs for its title.
#pragma once

class QString;
class QWidget;

namespace brisvale {

// The program's main window once it is on the screen: its visible top-level window that is not a
// dialog; none before the first game starts.
QWidget* VisibleMainWindow();

// The window that a box or dialog belongs to, so that boxes stack on each other: the innermost open
// modal window, else the active window, else the main window; none before any window is on the
// screen (centred on the screen then). A box opens centred on its owner, and a window manager keeps
// it over its owner and minimises it with it. Without the last fallback, a box that opens while no
// window of the game has the focus (a file dialog has just closed, the player is in another
// program) would belong to no window: X11 would make it transient for the program's hidden
// client-leader window, and the window manager would put it in the middle of the screen, over other
// programs, and leave it there when the game is minimised.
QWidget* DialogParent();

// Centres a box or dialog on the window that owns it, or on the screen when it has none, at the
// size it may have (within its smallest and largest); called from its show event, once it has its
// final size. Qt's own placing, done before a message box has its size, puts its frame a title
// bar's height above the middle under an X11 window manager.
void CentreOnOwner(QWidget& window);

// The narrowest a window may be for a window manager to draw its whole title in the frame: the title
// in a bold title font, and room on each side of it for the frame's icon and buttons.
int WidthForTitle(const QString& title);

} // namespace brisvale
