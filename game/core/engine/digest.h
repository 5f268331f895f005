#pragma once
// A fingerprint of the shared game: every program that has applied the same messages has the
// same one. Tests, and a debug option, compare them to catch copies that drift apart.

#include "model/game.h"

#include <cstdint>

namespace kelvo {

// 64-bit FNV-1a over every member of the shared game, the routes in list order. Of a player it
// leaves out what only its owner's program keeps (its per-turn flags, a card's playability) and the
// host's clean-up marks.
std::uint64_t GameDigest(const TSharedGame& game);

} // namespace kelvo
