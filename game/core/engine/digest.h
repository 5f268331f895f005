#pragma once
// A fingerprint of the shared game: every program that has applied the same messages has the
// same one. Tests, and a debug option, compare them to catch copies that drift apart.

#include "model/game.h"

#include <cstdint>

namespace kelvo {

// 64-bit FNV-1a over the rules, the board, the routes in list order, every player's shared
// state, the turn state and the choices the game waits for. Left out: what only this program
// knows or does (the local player, per-turn flags of the local player, the host's clean-up marks,
// the board window's prompts and modes) and the decks, which only the host draws from.
std::uint64_t GameDigest(const TGame& game);

} // namespace kelvo
