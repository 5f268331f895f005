#pragma once
// The rules of the cards in players' hands: which card a slot holds, whether a card may be bought
// or played now (checks never change the game), and the effects of played cards that every
// program computes alike.

#include "model/card_kinds.h"
#include "model/game.h"
#include "model/verdict.h"

#include <optional>
#include <vector>

namespace kelvo {

// A card played for one victory point. False for a card that no deck holds.
bool IsVictoryCard(TCard card);
// A card played before the dice, in place of the throw (the Alchemist), and never after it.
bool IsPlayedInsteadOfDice(TCard card);

// The card in hand (not played) at the slot, if there is one.
std::optional<TCard> CardInSlot(const TPlayer& owner, int slot);

// "B&uy Card" for player p, in its own turn.
TVerdict CheckBuyCard(const TGame& game, int p);
// Whether p may play the card now, as far as the card itself is concerned (the dice, the board,
// the other players); the turn and the one-card rule are the play command's.
TVerdict CheckCardPrecondition(const TGame& game, int p, TCard card);
// Whether p may play the card at the slot now: a card held since its turn began (or playable at
// once), its precondition, p's own turn and the one card a turn unless the rules allow more.
TVerdict CheckPlayCard(const TGame& game, int p, int slot);
// Its refusal of a second card in one turn, where the rules allow one; this program's player's play
// on its way to the host counts.
inline constexpr const char* AlreadyPlayedCard = "You already played a card this turn.";

// The players still in the game, other than p, with a knight on the board.
std::vector<int> TurncoatVictims(const TGame& game, int p);

// Whether another player has a knight on a corner where one of p's roads or ships ends.
bool HasReachableEnemyKnight(const TGame& game, int p);

// What a wedding guest gives and the Master Trader takes: two resources, or all when fewer.
int GiftCount(const TPlayer& giver);

// Whether one more Knight card played by p gives p the largest army: more knights played than
// anybody else and more than two.
bool KnightTakesLargestArmy(const TGame& game, int p);
// The Knight card played by p: the largest army moves to p when the card gives it. True when p
// holds it by this card.
bool PlayKnight(TGame& game, int p);
// The numbers the Inventor may swap: none of the most frequent and none of the rarest.
bool IsSwappable(const TTile& tile);
// Mining and Irrigation: 2 for every tile of the kind at which p has a building.
int TileYield(const TGame& game, int p, TTileKind kind);

} // namespace kelvo
