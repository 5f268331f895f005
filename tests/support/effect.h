#pragma once
// An effect as the user meets it: the rules' events played into the game's user interface (the
// test's recording one) the way the engine plays them. A refused effect shows nothing.

#include "engine/session.h"

namespace kelvo::test {

inline TEffect Shown(TGame& game, TEffect effect) {
    if (effect.Accepted())
        Present(game, effect);
    return effect;
}

} // namespace kelvo::test
