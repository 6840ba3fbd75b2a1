// How the game runs in a Wayland session, around what Qt 6.4's Wayland plugin does.
#pragma once

namespace brisvale {

// Before the application opens. Under Wayland the game runs through XWayland where the session has
// it. Qt 6.4's Wayland plugin draws the windows' frames itself, with minimise, maximise and close
// buttons on every window whatever its flags: the victory-condition dialog, which only its buttons
// may close, and the boxes would show border icons that they do not have. Through XWayland the
// compositor's window manager frames them from the hints that the windows give, as an X11 window
// manager does (Mutter and KWin leave out the buttons that a window does not allow; Weston draws its
// own set). A platform that the player names (QT_QPA_PLATFORM) is used as named, and where the X
// server cannot be reached Qt goes on to its Wayland plugin, the next in the list; there
// TOneSizeWindows keeps a maximise from ending the game. Debian 13's Qt 6.8 runs the same way
// (tests/desktop tries both). This can be removed when the oldest Qt we build on frames its Wayland
// windows with only the buttons that they allow.
void PreferXWaylandUnderWayland();

// Whether the application runs on Qt's Wayland plugin (not through XWayland).
bool OnWaylandPlugin();

// Once the windows are gone, on Qt's Wayland plugin: ends the program at once with the status, and
// returns elsewhere. Qt 6.4's Wayland plugin at times waits for ever in its display's destructor as
// the application goes (its event thread stays in wl_display_read_events), and the game that the
// player closed would go on running unseen. With the windows gone nothing is left to do (a game is
// saved only by the Save command), so there the program ends before the application is torn down.
// Under Qt 6.8 (Debian 13) ending so does no harm either. This can be removed when Debian 12 and its
// Qt 6.4 are no longer supported and the Wayland test passes without it.
void EndHereOnWayland(int status);

} // namespace brisvale
