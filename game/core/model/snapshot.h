#pragma once
// A whole game as one record, to save it, resume it and hand it to a player who comes back: what
// every copy shares (the board, the players, the turn and every open choice and barrier), the
// host's draw piles and where its generator stands. Versioned and checksummed; a snapshot that is
// truncated, corrupt or of another version is refused and changes nothing.

#include "model/game.h"
#include "model/verdict.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelvo {

inline constexpr std::uint8_t SnapshotVersion = 4;

// What a snapshot carries: the whole game, to save it; or what every copy shares, to hand to
// another program, which must not learn the order of the host's draw piles.
enum class TSnapshotScope { Whole, Shared };

std::vector<std::uint8_t> EncodeSnapshot(const TGame& game, TSnapshotScope scope = TSnapshotScope::Whole);
// Loads the shared game, and with Whole the draw piles and the generator's position, into `game`;
// this program's own table is left as it is. Refused (kind File) with nothing changed when the
// bytes do not hold a game of this version.
TVerdict LoadSnapshot(std::span<const std::uint8_t> bytes, TGame& game,
                      TSnapshotScope scope = TSnapshotScope::Whole);

} // namespace kelvo
