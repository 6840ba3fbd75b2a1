// What a write past the file-size limit does to the game.
#pragma once

namespace brisvale {

// Past the file-size limit (ulimit -f) a save then fails with its reason in the error box, instead
// of the signal ending the game. Called first thing, before anything is written.
void IgnoreFileSizeSignal();

} // namespace brisvale
