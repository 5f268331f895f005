#pragma once
// What a dice throw yields: resources and commodities for every hand, free choices for the local
// player, and the progress cards the event die deals in a Veldrane game.

#include "model/board.h"
#include "model/game.h"
#include "model/game_rules.h"
#include "model/vocabulary.h"

#include <string>
#include <vector>

namespace kelvo {

// Entry 0 of a yield counts free choices (gold); entries 1..8 count resources.
TResourceCounts CornerYield(const TGameRules& rules, TCornerPiece piece, TTileKind kind);

// Hands the yield of a thrown sum to every player of this program's copy and owes each its free
// choices (gold fields, the aqueduct); a 7 yields nothing. Returns the local player's free choices,
// which the caller settles with ChooseGold (engine/questions.h).
int Produce(TGame& game, int sum);

// The bank owes p `count` resources of its choice, on every copy alike (the host lets p take no more);
// returns how many this program's own player is to choose now: `count` when p is it, else none.
int OweFreeChoices(TGame& game, int p, int count);

struct TProgressCardDeal {
    int Seat = 0;
    TDeckKind Deck = dkNone;
    int Card = 0;
    bool operator==(const TProgressCardDeal&) const = default;
};

// On the host: the progress cards the event die deals for the red die, drawn from the decks in
// seat order. Each is to be sent as a "received" card message.
std::vector<TProgressCardDeal> DealProgressCards(TGame& game, int red, int event);

// Sum of the absolute counts of kinds 1..8.
int CountResources(const TResourceCounts& counts);
// Whether any entry is counted: a positive one when `gains`, a negative one when `losses`.
bool AnyResources(const TResourceCounts& counts, bool gains, bool losses);
// "2 wood, 1 ore": the positive entries when `gains`, the negative ones when `losses`, or "nothing".
std::string ResourcesText(const TResourceCounts& counts, bool gains, bool losses);

} // namespace kelvo
