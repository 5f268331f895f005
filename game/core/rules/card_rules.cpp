/*
 * Holds the rules of the cards in one table, with a row per card kind, and applies them to buying
 * and playing. CheckPlayCard finds the card in the slot, asks CheckCardPrecondition about the dice
 * and the card's own needs, then adds the turn and the one-card limit. The needs are small
 * predicates that the table points to. The remaining functions compute card effects; of these,
 * PlayKnight alone changes the game.
 */
#include "rules/card_rules.h"

#include "rules/board_lookup.h"
#include "rules/build_checks.h"
#include "rules/knights.h"
#include "rules/production.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kelvo {

namespace {

// Leaves p out by seat number, not by position in the player list. With no other player the answer
// is false.
template <typename TTest> bool AnyOtherPlayer(const TGame& game, int p, TTest test) {
    return std::ranges::any_of(game.Players,
                               [&](const TPlayer& other) { return other.Seat != p && test(other); });
}

// Passes in only playable corners, so a test may index the corner grid directly. Stops at the
// first hit.
template <typename TTest> bool AnyPlayableCorner(TTest test) {
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            if (test(TPoint{x, y}))
                return true;
    return false;
}

// A tie is not enough: with 7 points against 7 the card is refused.
bool SomeoneScoresHigher(const TGame& game, int p) {
    const int score = game.Player(p).Score;
    return AnyOtherPlayer(game, p, [&](const TPlayer& other) { return other.Score > score; });
}

// Accepts the same targets as ValidateSabotageTarget, a plain city of another seat, so the card is
// not allowed when no choice could succeed. IsSeat leaves out corners without a valid owner.
bool HasEnemyCity(const TGame& game, int p) {
    return AnyPlayableCorner([&](TPoint c) {
        const TCorner& corner = game.Corners[c];
        return IsPlainCity(corner.Piece) && game.IsSeat(corner.Owner) && corner.Owner != p;
    });
}

// The seat is unused but keeps the signature that the table's Allowed pointer needs. Routes of all
// owners count, p's own too.
bool AnyOpenEndedRoute(const TGame& game, int) {
    return std::ranges::any_of(game.Routes,
                               [&](const TRoutePiece& piece) { return IsOpenEnded(game, piece); });
}

bool HasOwnKnightOnBoard(const TGame& game, int p) {
    return HasKnightOnBoard(game.Player(p));
}

// Uses the very list the victim is chosen from, so the card is playable exactly when that list has
// an entry.
bool HasTurncoatVictim(const TGame& game, int p) {
    return !TurncoatVictims(game, p).empty();
}

bool SomeoneHoldsCards(const TGame& game, int p) {
    return AnyOtherPlayer(game, p, [](const TPlayer& other) { return other.CountCards(true) > 0; });
}

bool HasCityWallsLeft(const TGame& game, int p) {
    return game.Player(p).CityWallsLeft > 0;
}

// What the rules say of each card kind: whether it counts a point, when in the turn it is played,
// and what it needs of the board, the other players or its player's own stock to be played at all.
struct TCardRules {
    TCard Card;
    bool Victory = false;       // played for one victory point
    bool InsteadOfDice = false; // played before the throw in its place, never after it
    bool (*Allowed)(const TGame& game, int p) = nullptr; // what the card needs; none: nothing
    std::string_view Refusal = {};                       // shown when that is not there
};

// A row that names just its card keeps the defaults: no victory point, played after the dice, and
// no further need.
constexpr auto CardRuleRows = std::to_array<TCardRules>({
    {.Card = card::Invention},
    {.Card = card::Monopoly},
    {.Card = card::RoadBuilding},
    {.Card = card::Progress, .Victory = true},
    {.Card = card::Knight},
    {.Card = card::Bishop},
    {.Card = card::Diplomat, .Allowed = AnyOpenEndedRoute, .Refusal = "There are no open-ended roads."},
    {.Card = card::FieldMarshall,
     .Allowed = HasOwnKnightOnBoard,
     .Refusal = "You have no knights to activate"},
    {.Card = card::Wedding,
     .Allowed = SomeoneScoresHigher,
     .Refusal = "Nobody has more victory points than you."},
    {.Card = card::Intrigue,
     .Allowed = HasReachableEnemyKnight,
     .Refusal = "There are no Enemy Knights you can reach."},
    {.Card = card::Saboteur, .Allowed = HasEnemyCity, .Refusal = "There are no cities to sabotage."},
    {.Card = card::Spy, .Allowed = SomeoneHoldsCards, .Refusal = "Nobody has cards to steal."},
    {.Card = card::Turncoat, .Allowed = HasTurncoatVictim, .Refusal = "There are no Enemy Knights"},
    {.Card = card::Constitution, .Victory = true},
    {.Card = card::Trader},
    {.Card = card::TradingPort},
    {.Card = card::MerchantFleet},
    {.Card = card::MasterTrader,
     .Allowed = SomeoneScoresHigher,
     .Refusal = "Nobody has more victory points than you."},
    {.Card = card::CommodityMonopoly},
    {.Card = card::RawMaterialsMonopoly},
    {.Card = card::Alchemist, .InsteadOfDice = true},
    {.Card = card::ConstructionCrane},
    {.Card = card::Mining},
    {.Card = card::Irrigation},
    {.Card = card::PrintingPress, .Victory = true},
    {.Card = card::Inventor},
    {.Card = card::Engineer, .Allowed = HasCityWallsLeft, .Refusal = "You have no more citywalls left"},
    {.Card = card::Medicine},
    {.Card = card::Blacksmith, .Allowed = HasOwnKnightOnBoard, .Refusal = "You have no knights to upgrade"},
    {.Card = card::ScienceRoadBuilding},
});
// IsVictoryCard finds a row by its position, so a row out of order would give a card the rules of
// another. This makes such a mistake stop the build.
static_assert(CoversEveryCardKind(CardRuleRows), "every card kind has its rules, in the card table's order");

} // namespace

// A player who has left removes no knight: the card would be spent for nothing.
std::vector<int> TurncoatVictims(const TGame& game, int p) {
    std::vector<int> victims;
    for (const TPlayer& other : game.Players)
        if (other.Seat != p && other.Connected && HasKnightOnBoard(other))
            victims.push_back(other.Seat);
    return victims;
}

// A card without an index gives false before the table is read.
bool IsVictoryCard(TCard card) {
    const std::optional<std::size_t> index = CardKindIndex(card);
    return index && CardRuleRows[*index].Victory;
}

// Expects a card of the table; unlike IsVictoryCard it has no answer of its own for an unknown
// one.
bool IsPlayedInsteadOfDice(TCard card) {
    return CardRow(CardRuleRows, card).InsteadOfDice;
}

// CardCount bounds the slot, so leftovers behind the hand are never read. A slot marked as played
// counts as empty.
std::optional<TCard> CardInSlot(const TPlayer& owner, int slot) {
    if (slot < 0 || slot >= owner.CardCount)
        return std::nullopt;
    const THandCard& held = owner.Cards[static_cast<std::size_t>(slot)];
    if (held.Played != 0)
        return std::nullopt;
    return TCard{held.Deck, held.Number};
}

TVerdict CheckBuyCard(const TGame& game, int p) {
    const TPlayer& player = game.Player(p);
    const int limit = game.GameRules.MaxCardsInHand;
    if (game.GameRules.VeldraneRules)
        return TVerdict::Refuse("In this game you cannot buy cards.");
    // The purchase adds one card, so holding exactly the limit already refuses: with a limit of 7,
    // the seventh card is the last.
    if (player.CountCards(true) >= limit) {
        // The text and the longest int need fewer than 64 characters, so nothing is cut off.
        char text[64];
        std::snprintf(text, sizeof text, "You cannot have more than %d cards.", limit);
        return TVerdict::Refuse(text);
    }
    if (!player.CanAfford(CostDevelopmentCard))
        return TVerdict::Refuse("You cannot afford that.");
    return TVerdict::Accept();
}

// The dice come first: before the throw only a card played in its place, after it none of those.
TVerdict CheckCardPrecondition(const TGame& game, int p, TCard card) {
    const TCardRules& rules = CardRow(CardRuleRows, card);
    // This program's player knows its own throw before it comes back; another player's is the game's.
    if (!(game.IsLocal(p) ? game.DiceThrown : game.Claims.DiceThrown))
        return rules.InsteadOfDice ? TVerdict::Accept() : TVerdict::Refuse("Throw the dice first.");
    // Before the throw the answer has already been given above, so the needs in the table are
    // tested only once the dice are thrown.
    if (rules.InsteadOfDice)
        return TVerdict::Refuse("Dice already thrown.");
    if (rules.Allowed && !rules.Allowed(game, p))
        return TVerdict::Refuse(std::string(rules.Refusal));
    return TVerdict::Accept();
}

// The first failing reason is kept: later steps speak only while the verdict is still an
// acceptance. An empty or played slot is refused without a text.
TVerdict CheckPlayCard(const TGame& game, int p, int slot) {
    const std::optional<TCard> card = CardInSlot(game.Player(p), slot);
    if (!card)
        return TVerdict::Refuse("");
    const TPlayer& player = game.Player(p);
    // CardInSlot has already checked the slot's range, which makes this direct index valid.
    if (player.Cards[static_cast<std::size_t>(slot)].Playable == 0)
        return TVerdict::Refuse("You cannot play this card yet.");
    TVerdict verdict = CheckCardPrecondition(game, p, *card);
    if (verdict.Accepted() && game.ActivePlayer != p)
        return TVerdict::Refuse("You can only play cards in your own turn.");
    // The mark holds turn number and active player, so it lapses by itself: one set in turn 5 no
    // longer matches in turn 6.
    const bool playedHere =
        game.IsLocal(p) && game.CardPlaySent == std::pair{game.TurnNumber, game.ActivePlayer};
    if (verdict.Accepted() && (player.PlayedCardThisTurn || playedHere) && !game.GameRules.PlayMoreCards)
        return TVerdict::Refuse(AlreadyPlayedCard);
    return verdict;
}

// FindRoute is asked without a type, so a road and a ship of p both reach the knight. One side at
// its corner is enough.
bool HasReachableEnemyKnight(const TGame& game, int p) {
    return AnyPlayableCorner([&](TPoint c) {
        const std::optional<TBoardKnight> knight = KnightAt(game, c);
        if (!knight || knight->Owner == p)
            return false;
        return std::ranges::any_of(CornerNeighbours(c),
                                   [&](TPoint n) { return FindRoute(game.Routes, c, n) == p; });
    });
}

// Gives 0 for an empty hand, 1 for a single resource and 2 for five.
int GiftCount(const TPlayer& giver) {
    return std::min(2, CountResources(giver.Resources));
}

// Counts the card about to be played, so call it before KnightsPlayed is raised. With 2 played, p
// reaches 3 and wins against rivals at 2, but a rival at 3 makes it a tie and p gets nothing. A
// holder who stays ahead gets true again.
bool KnightTakesLargestArmy(const TGame& game, int p) {
    int highest = 2; // nobody holds the largest army with fewer than three knights
    for (const TPlayer& other : game.Players)
        if (other.Seat != p)
            highest = std::max(highest, other.KnightsPlayed);
    return game.Player(p).KnightsPlayed + 1 > highest;
}

bool PlayKnight(TGame& game, int p) {
    // Must come before the increment, or the card would count twice: a player's second knight
    // would look like the third and take the army.
    const bool takes = KnightTakesLargestArmy(game, p);
    TPlayer& player = game.Player(p);
    player.KnightsPlayed += 1;
    if (!takes)
        return false;
    // The others lose the flag before p gets it, so there are never two holders. When the card
    // does not give the army, the flags stay as they were.
    for (TPlayer& other : game.Players)
        if (other.Seat != p)
            other.SetHasLargestArmy(false);
    player.SetHasLargestArmy(true);
    return true;
}

// Compares the low four bits only, so higher bits of Number have no influence. The numbers 2, 6,
// 7, 8 and 12 fall outside both ranges.
bool IsSwappable(const TTile& tile) {
    const int number = tile.Number & 0x0f;
    return (number >= 3 && number <= 5) || (number >= 9 && number <= 11);
}

// A tile counts once however many of the player's buildings touch it.
int TileYield(const TGame& game, int p, TTileKind kind) {
    // Two matching tiles with a building of p give 4. Three buildings at one tile still give 2,
    // and a city counts no more than a settlement.
    int total = 0;
    for (int x = 0; x < PlayableTileColumns; ++x)
        for (int y = 0; y < PlayableTileRows; ++y) {
            const TPoint tile{x, y};
            if (game.Tiles[tile].Kind != kind)
                continue;
            // Corners are read through CornerAt, so one outside the grid counts as empty.
            const auto corners = TileCorners(tile);
            if (std::ranges::any_of(corners, [&](TPoint c) {
                    const TCorner& corner = CornerAt(game.Corners, c);
                    return IsBuilding(corner.Piece) && corner.Owner == p;
                }))
                total += 2;
        }
    return total;
}

} // namespace kelvo
