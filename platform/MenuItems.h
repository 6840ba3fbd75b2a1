// The menu's items as a screen reader reads them: with their shortcuts as they get the focus.
#pragma once

namespace brisvale {

// Orca says a menu item's shortcut as the item gets the focus only when it finds it where it looks
// for one ("<mnemonic>;<full sequence>;<shortcut>"); Qt 6 hands it the bare shortcut ("Ctrl+N"),
// which Orca 43 reads only in its Where Am I and Orca 48 only with Ctrl in it. Once this is
// installed, every menu item that has a shortcut hands it over in that form. Call it before the
// menus are first read. This can be removed when the oldest Orca we support says a bare shortcut as
// the item gets the focus, or Qt hands it over in that form itself (the Orca test tells).
void SpeakMenuShortcuts();

} // namespace brisvale
