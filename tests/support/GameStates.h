// Games built for a test: the start values, or a game as it stands, with the test's changes made.
#pragma once

#include "game/GameState.h"

namespace brisvale::test {

// `Edited(h.Game.State(), [](TGameState& s) { s.Money = 0; })`
template <class TEdit>
TGameState Edited(TGameState state, TEdit edit)
{
    edit(state);
    return state;
}

// A game as a file would hold it: every other field at its start value.
template <class TEdit>
TGameState Saved(TEdit edit)
{
    return Edited(TGameState{}, edit);
}

} // namespace brisvale::test
