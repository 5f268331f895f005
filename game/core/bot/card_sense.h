#pragma once
// What a computer player makes of its cards: whether a development card is worth its price, which
// card in hand to play now, which to give up or steal, and where the board prompts of a played card
// are answered. Pure functions of the game as one seat sees it: other players' hands are known only
// by their size; scans run in grid order and slots in hand order, so equal values pick the first.

#include "bot/hand_sense.h"
#include "model/game.h"
#include "ports/game_ui.h"
#include "rules/card_rules.h"

#include <optional>
#include <utility>

namespace kelvo::bot {

// The build the player saves for, as its planner chose it: the price, and whether it is a road or
// ship towards a place to settle.
struct TSavingFor {
    TResourceCounts Price{};
    bool Route = false;
};
using TAim = std::optional<TSavingFor>;

// What a card's play brings p now: above zero it is worth playing, zero it harms nothing, below
// zero it would be wasted or leave a prompt without an answer.
int PlayValue(const TGame& game, int p, TCard card, const TAim& aim);

// The Alchemist's sum: the one that yields p most, never a 7; an 8 when none yields more.
int AlchemistSum(const TGame& game, int p);

// The slot of the card p plays now: the one of highest value that the rules let it play, the
// first on a tie. `evenIdle` accepts a card that only harms nothing (a hand over its limit).
std::optional<int> CardToPlay(const TGame& game, int p, const TAim& aim, bool evenIdle);

// What keeping a card is worth; a hand over its limit gives up the least, a spy takes the most.
// -1 when the owner holds no card.
int LeastKeptSlot(const TPlayer& owner);
int MostKeptSlot(const TPlayer& owner);

// A development card is bought when the rules allow it and its price comes out of what the aim
// can spare, or when the hand is over the robber's limit anyway.
bool WorthBuyingCard(const TGame& game, int p, const TAim& aim);

// The one kind a card's resource dialog asks for, when the card wants other than what the aim
// lacks: the Trader the kind held most beyond the aim, the commodity monopoly the commodity of the
// improvement nearest to affordable.
std::optional<int> KindForCard(const TGame& game, int p, const TResourceRequest& request, const TAim& aim);

// What its own Trading port offers each opponent: one raw material, the one held most beyond the
// aim; none when it holds no raw material.
std::optional<int> TradingPortOffer(const TPlayer& player, const TAim& aim);

// The board prompts of played cards.
// The Inventor: the first tile and its partner whose swap raises p's yield most.
std::optional<std::pair<TPoint, TPoint>> BestSwap(const TGame& game, int p);
std::optional<TPoint> SwapPartner(const TGame& game, int p, TPoint first);
// The Diplomat: an open-ended road or ship of the player holding the longest route, not p.
std::optional<TSide> RouteToRemove(const TGame& game, int p);
// The Saboteur: the most yielding city of the leading opponent.
std::optional<TPoint> CityToSabotage(const TGame& game, int p);
// The Intrigue: the strongest opponent's knight p can reach.
std::optional<TPoint> KnightToDriveAway(const TGame& game, int p);
// The Turncoat: where p's new knight of the level stands best.
std::optional<TPoint> TurncoatCorner(const TGame& game, int p, int level);

// What the free builds of played cards still allow: a road or ship (Road building), city walls
// (Engineer) and a knight's upgrade (Blacksmith).
struct TFreeRoute {
    TSide Side;
    bool Ship = false;
};
std::optional<TFreeRoute> FreeRoute(const TGame& game, int p);
std::optional<TPoint> FreeWallCorner(const TGame& game, int p);
std::optional<TPoint> FreeUpgradeCorner(const TGame& game, int p);

} // namespace kelvo::bot
