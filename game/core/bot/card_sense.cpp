/*
 * Turns the state of the game into a number for each card and then into a slot, a tile, a corner
 * or a side. CardSenseRows is the hub: CardToPlay drops the slots the rules refuse and ranks the
 * rest through PlayValue, while LeastKeptSlot and MostKeptSlot rank a hand by the separate Keep
 * column. Several play values run the same search that later answers the card's board prompt, such
 * as RouteToRemove for the Diplomat, so a card is not valued for a place that cannot be found
 * again. Nothing is remembered between the two calls; they agree because both derive the answer
 * from the same game.
 */
#include "bot/card_sense.h"

#include "bot/board_sense.h"
#include "rules/bank.h"
#include "rules/board_lookup.h"
#include "rules/build_checks.h"
#include "rules/knights.h"
#include "rules/production.h"
#include "rules/resource_requests.h"

#include <algorithm>
#include <numeric>

namespace kelvo::bot {

namespace {

std::size_t At(int kind) {
    return static_cast<std::size_t>(kind);
}

// The first corner of the grid with the highest score above zero.
template <typename TScore> std::optional<TPoint> HighestCorner(TScore score) {
    // A score of zero means "refused", because only a value above the starting 0 is taken. The
    // strict comparison keeps the earlier corner on a tie, going through x first and y within it.
    std::optional<TPoint> best;
    int bestScore = 0;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            if (const int value = score(TPoint{x, y}); value > bestScore) {
                best = TPoint{x, y};
                bestScore = value;
            }
    return best;
}

// What the buildings around a tile yield from it, those of p (`own`) or of everybody else.
int TileShare(const TGame& game, int p, TPoint tile, bool own) {
    // The number on the tile plays no part here, so callers multiply by TilePips or test it
    // themselves. A tile with one settlement and one city of p gives the sum of both corner yields
    // for `own`, and nothing of them otherwise.
    int share = 0;
    for (const TPoint corner : TileCorners(tile)) {
        const TCorner& record = game.Corners[corner];
        if (!IsBuilding(record.Piece) || (record.Owner == p) != own)
            continue;
        const TResourceCounts yield = CornerYield(game.GameRules, record.Piece, game.Tiles[tile].Kind);
        share += std::accumulate(yield.begin(), yield.end(), 0);
    }
    return share;
}

// A tile without pips is passed over, since a robber there blocks no production and moving it away
// would free nothing.
bool RobberOnOwnTile(const TGame& game, int p) {
    return std::ranges::any_of(PlayableTiles(), [&](TPoint tile) {
        return game.Tiles[tile].Robber && TilePips(game.Tiles[tile]) > 0 &&
               TileShare(game, p, tile, true) > 0;
    });
}

// A robber moved by p's card: worth most when it frees p's own production, something when the best
// tile takes production from the others only, harmful when the robber could only go where p loses.
int RobberMoveValue(const TGame& game, int p) {
    const auto tile = BestRobberTile(game, p);
    // BestRobberTile falls back to the first tile the rules accept when it finds none that spares
    // p, so its result has to be tested against p's own buildings again. The -1 keeps the card in
    // hand even when CardToPlay accepts idle cards.
    if (!tile || TileShare(game, p, *tile, true) > 0)
        return -1;
    if (RobberOnOwnTile(game, p))
        return 50;
    return TileShare(game, p, *tile, false) * TilePips(game.Tiles[*tile]) > 0 ? 15 : 0;
}

// The resource cards the others hold together: a public count, unlike their kinds.
int OthersHandSize(const TGame& game, int p) {
    int cards = 0;
    for (const TPlayer& other : game.Players)
        if (other.Seat != p)
            cards += other.ResourceCount();
    return cards;
}

// A monopoly pays when the aim lacks a raw material and the others hold two cards each on average.
int MonopolyValue(const TGame& game, int p, const TAim& aim, int value) {
    // Leaving here without an aim is also what makes `aim->Price` valid in the same condition.
    if (!aim || Shortfall(game.Player(p).Resources, aim->Price) == 0)
        return 0;
    // With four players there are three others, so they must hold at least 6 cards together.
    const int others = static_cast<int>(game.Players.size()) - 1;
    return OthersHandSize(game, p) >= 2 * others ? value : 0;
}

// The commodity track whose next level lacks least, but something; none when none lacks.
std::optional<int> WantedCommodity(const TPlayer& player) {
    std::optional<int> wanted;
    int fewest = 0;
    for (int track = FirstCommodity; track <= LastCommodity; ++track) {
        // The track number serves as the resource kind too, so one index reads both the price and
        // the hand. A track whose next level asks for none of its commodity gives zero or less and
        // is skipped below.
        const int missing = ImprovementPrice(player, track)[At(track)] - player.Resources[At(track)];
        if (missing > 0 && (!wanted || missing < fewest)) {
            wanted = track;
            fewest = missing;
        }
    }
    return wanted;
}

// The raw material held most beyond what the aim costs, the first on a tie.
int SpareRawMaterial(const TPlayer& player, const TAim& aim) {
    // The result can be negative when the aim costs more than is held. A kind is returned even for
    // an empty hand, so callers must check what is really there before they count on it.
    const auto spare = [&](int kind) {
        return player.Resources[At(kind)] - (aim ? aim->Price[At(kind)] : 0);
    };
    int best = FirstRawMaterial;
    for (int kind = FirstRawMaterial + 1; kind <= LastRawMaterial; ++kind)
        if (spare(kind) > spare(best))
            best = kind;
    return best;
}

// The Merchant fleet pays when the aim lacks something and two spare cards of the raw material
// it would be played for buy more than the bank gives for them now.
bool FleetHelps(const TGame& game, int p, const TAim& aim) {
    const TPlayer& player = game.Player(p);
    if (!aim || Shortfall(player.Resources, aim->Price) == 0)
        return false;
    const int kind = SpareRawMaterial(player, aim);
    // A bank ratio of 2 already gives what the fleet would, so the card needs a worse one. With 4
    // held, 2 of them in the aim's price and a ratio of 4, the spare 2 make it pay; with 3 held
    // only 1 is spare and it does not.
    return BankRatios(game, p)[At(kind)] > 2 && player.Resources[At(kind)] - aim->Price[At(kind)] >= 2;
}

bool CraneHelps(const TGame& game, int p) {
    const TPlayer& player = game.Player(p);
    if (player.CraneActive)
        return false;
    for (int track = FirstCommodity; track <= LastCommodity; ++track) {
        TResourceCounts price = ImprovementPrice(player, track);
        // A track that costs nothing more is skipped before the discount, which would otherwise
        // make its price -1.
        if (price[At(track)] == 0)
            continue;
        price[At(track)] -= 1;
        // The rules are asked with the price already lowered by one, for instance 2 instead of 3,
        // so the answer is the one p would get with the crane in force.
        if (ValidateImprovement(game, p, track, price).Accepted())
            return true;
    }
    return false;
}

bool MedicineHelps(const TGame& game, int p) {
    const TPlayer& player = game.Player(p);
    // The card counts only where it makes the difference: the reduced price is within reach and
    // the normal one is not. The place is then checked with NoResources, because the cost has been
    // settled here.
    return !player.MedicineActive && player.CanAfford(CostMedicineCity) && !player.CanAfford(CostCity) &&
           BestCorner(game, [&](TPoint c) { return ValidateCity(game, p, c, NoResources).Accepted(); });
}

// Where city walls would stand best if they were free, and which knight a free upgrade would raise.
std::optional<TPoint> WallsPlace(const TGame& game, int p) {
    return BestCorner(game, [&](TPoint c) { return ValidateCityWalls(game, p, c, NoResources).Accepted(); });
}
// The Blacksmith's play value and FreeUpgradeCorner both use this search, so the upgrade is
// offered at the corner for which the card was valued.
std::optional<TPoint> KnightToUpgrade(const TGame& game, int p) {
    return BestCorner(game,
                      [&](TPoint c) { return ValidateUpgradeKnight(game, p, c, NoResources).Accepted(); });
}

bool HasInactiveKnight(const TPlayer& player) {
    // `Placed` matters because a knight still off the board is not active either and would be
    // counted without it.
    return std::ranges::any_of(player.Knights, [](const TKnightSlot& k) { return k.Placed && !k.Active; });
}

// What p's yield gains when the numbers of the two tiles change places.
int SwapGain(const TGame& game, int p, TPoint a, TPoint b) {
    const int pipsA = TilePips(game.Tiles[a]);
    const int pipsB = TilePips(game.Tiles[b]);
    // Before the swap p gets pipsA * shareA + pipsB * shareB, afterwards the pips are exchanged,
    // and the difference factors into this product. With pips 2 and 5 and shares 3 and 1 the yield
    // goes from 11 to 17, and (5 - 2) * (3 - 1) gives the same 6. Exchanging a and b leaves the
    // result unchanged.
    return (pipsB - pipsA) * (TileShare(game, p, a, true) - TileShare(game, p, b, true));
}

bool MaySwap(const TGame& game, TPoint tile) {
    return IsSwappable(game.Tiles[tile]) && TilePips(game.Tiles[tile]) > 0;
}

int SwapValue(const TGame& game, int p) {
    const auto swap = BestSwap(game, p);
    const int gain = swap ? SwapGain(game, p, swap->first, swap->second) : 0;
    // A gain of 1 is treated like no swap at all. The result is -1 rather than 0 so that the card
    // is not played merely to get a hand under its limit; a gain of 6 gives 16.
    return gain >= 2 ? 10 + gain : -1;
}

int AlchemistValue(const TGame& game, int p) {
    // A yield of 2 means one city or two settlements next to tiles with the chosen sum.
    return SumYield(game, p, AlchemistSum(game, p)) >= 2 ? 50 : 0;
}

int KnightValue(const TGame& game, int p, const TAim&) {
    const int robber = RobberMoveValue(game, p);
    const bool army = !game.Player(p).HasLargestArmy && KnightTakesLargestArmy(game, p);
    // A harmful robber move overrides the army: -1 stays -1 even if the knight would take it.
    // Otherwise the better reason counts, so 15 with the army becomes 45, while 50 stays 50.
    return robber < 0 ? robber : std::max(robber, army ? 45 : 0);
}

int RoadBuildingValue(const TGame& game, int p, const TAim& aim) {
    // An aim that is not a road or ship gives 0, even if a free route could be built. FreeRoute is
    // asked last because it searches the board.
    return aim && aim->Route && FreeRoute(game, p) ? 20 : 0;
}

// Gives a fixed value the same signature as the computed ones, so that it fits the table's
// function pointer.
template <int Value> int Always(const TGame&, int, const TAim&) {
    return Value;
}

// What the computer makes of each card kind: what keeping it is worth (a hand over its limit gives
// up the card worth least, a spy takes the one worth most; a victory card is played, never given
// up), and what playing it brings now (`PlayValue`).
struct TCardSense {
    TCard Card;
    // Compared only with other Keep values, never with what Play returns. The two scales are
    // independent: the Wedding is kept at 50 and played at 100.
    int Keep;                                               // holding it
    // A plain function pointer, so the lambdas in the table must not capture anything; all they
    // need has to come through the three parameters.
    int (*Play)(const TGame& game, int p, const TAim& aim); // playing it now
};

// The results of Play compete directly in CardToPlay, so changing one number changes the order in
// which cards leave the hand. The Diplomat, the Intrigue and the Saboteur give -1 without a
// target, because their prompt would have no answer.
constexpr auto CardSenseRows = std::to_array<TCardSense>({
    {card::Invention, 30,
     [](const TGame& game, int p, const TAim& aim) {
         const int missing = aim ? Shortfall(game.Player(p).Resources, aim->Price) : 0;
         return missing >= 1 && missing <= 2 ? 30 : 0;
     }},
    {card::Monopoly, 30,
     [](const TGame& game, int p, const TAim& aim) { return MonopolyValue(game, p, aim, 25); }},
    {card::RoadBuilding, 25, RoadBuildingValue},
    {card::Progress, 100, Always<100>},
    {card::Knight, 30, KnightValue},
    {card::Bishop, 20, [](const TGame& game, int p, const TAim&) { return RobberMoveValue(game, p); }},
    {card::Diplomat, 10,
     [](const TGame& game, int p, const TAim&) { return RouteToRemove(game, p) ? 15 : -1; }},
    {card::FieldMarshall, 10,
     [](const TGame& game, int p, const TAim&) { return HasInactiveKnight(game.Player(p)) ? 20 : 0; }},
    {card::Wedding, 50, Always<100>},
    {card::Intrigue, 15,
     [](const TGame& game, int p, const TAim&) { return KnightToDriveAway(game, p) ? 20 : -1; }},
    {card::Saboteur, 30,
     [](const TGame& game, int p, const TAim&) { return CityToSabotage(game, p) ? 30 : -1; }},
    {card::Spy, 35, Always<30>},
    {card::Turncoat, 25,
     [](const TGame& game, int p, const TAim&) {
         // Without a free route end the value drops to 10 but stays above zero, so the card is
         // still played in an ordinary turn.
         return FreeRouteEnds(game, p, NoPoint).Count > 0 ? 30 : 10;
     }},
    {card::Constitution, 100, Always<100>},
    {card::Trader, 10,
     [](const TGame& game, int p, const TAim&) { return game.Player(p).OwnsTrader ? 0 : 5; }},
    // Whoever holds a commodity pays one for a raw material; with nobody the card is gone for nothing.
    {card::TradingPort, 10,
     [](const TGame& game, int p, const TAim& aim) {
         return TradingPortOffer(game.Player(p), aim) ? 10 : 0;
     }},
    {card::MerchantFleet, 15,
     [](const TGame& game, int p, const TAim& aim) { return FleetHelps(game, p, aim) ? 15 : 0; }},
    {card::MasterTrader, 45, Always<40>},
    {card::CommodityMonopoly, 15,
     [](const TGame& game, int p, const TAim&) { return WantedCommodity(game.Player(p)) ? 10 : 0; }},
    {card::RawMaterialsMonopoly, 30,
     [](const TGame& game, int p, const TAim& aim) { return MonopolyValue(game, p, aim, 20); }},
    {card::Alchemist, 60, [](const TGame& game, int p, const TAim&) { return AlchemistValue(game, p); }},
    {card::ConstructionCrane, 35,
     [](const TGame& game, int p, const TAim&) { return CraneHelps(game, p) ? 25 : 0; }},
    {card::Mining, 20,
     [](const TGame& game, int p, const TAim&) { return 5 * kelvo::TileYield(game, p, tkMountains); }},
    {card::Irrigation, 20,
     [](const TGame& game, int p, const TAim&) { return 5 * kelvo::TileYield(game, p, tkPlains); }},
    {card::PrintingPress, 100, Always<100>},
    {card::Inventor, 25, [](const TGame& game, int p, const TAim&) { return SwapValue(game, p); }},
    {card::Engineer, 15, [](const TGame& game, int p, const TAim&) { return WallsPlace(game, p) ? 15 : 0; }},
    {card::Medicine, 40,
     [](const TGame& game, int p, const TAim&) { return MedicineHelps(game, p) ? 35 : 0; }},
    {card::Blacksmith, 15,
     [](const TGame& game, int p, const TAim&) { return KnightToUpgrade(game, p) ? 15 : 0; }},
    {card::ScienceRoadBuilding, 25, RoadBuildingValue},
});
static_assert(CoversEveryCardKind(CardSenseRows), "every card kind has its value, in the card table's order");

const TCardSense& SenseOf(TCard card) {
    return CardRow(CardSenseRows, card);
}

// The slot whose card `better` prefers, the first on a tie; -1 for an empty hand.
template <typename TBetter> int PickSlot(const TPlayer& owner, TBetter better) {
    int picked = -1;
    for (int slot = 0; slot < owner.CardCount; ++slot) {
        const std::optional<TCard> card = CardInSlot(owner, slot);
        // `picked < 0` is tested first, so the second lookup always reads a slot already found to
        // hold a card. With Keep values 30, 10 and 10 the least kept is slot 1 and the most kept
        // slot 0.
        if (card && (picked < 0 || better(SenseOf(*card).Keep, SenseOf(*CardInSlot(owner, picked)).Keep)))
            picked = slot;
    }
    return picked;
}

} // namespace

int AlchemistSum(const TGame& game, int p) {
    // Starting from 8 means another sum must yield strictly more to replace it. If 5 and 9 both
    // yield 3 and 8 yields 2, the result is 5. It stays within 2 to 12, which ChooseDice needs to
    // split it into two dice.
    int best = 8;
    for (int sum = 2; sum <= 12; ++sum)
        if (sum != 7 && SumYield(game, p, sum) > SumYield(game, p, best))
            best = sum;
    return best;
}

// Does not ask whether the rules allow the play; CardToPlay does that before it calls this.
int PlayValue(const TGame& game, int p, TCard card, const TAim& aim) {
    return SenseOf(card).Play(game, p, aim);
}

std::optional<int> CardToPlay(const TGame& game, int p, const TAim& aim, bool evenIdle) {
    const TPlayer& player = game.Player(p);
    std::optional<int> chosen;
    // The strict comparison below turns this start into the threshold: from 0 only useful cards
    // pass, from -1 those worth 0 as well. For values 0, -1 and 15 slot 2 is chosen either way;
    // without the last card slot 0 is chosen only with `evenIdle`. The computer player asks once
    // to decide on opening the hand and again in ChooseCard, so the result must depend on nothing
    // but the arguments.
    int chosenValue = evenIdle ? -1 : 0;
    for (int slot = 0; slot < player.CardCount; ++slot) {
        const std::optional<TCard> card = CardInSlot(player, slot);
        if (!card || !CheckPlayCard(game, p, slot).Accepted())
            continue;
        if (const int value = PlayValue(game, p, *card, aim); value > chosenValue) {
            chosen = slot;
            chosenValue = value;
        }
    }
    return chosen;
}

int LeastKeptSlot(const TPlayer& owner) {
    return PickSlot(owner, [](int value, int picked) { return value < picked; });
}

int MostKeptSlot(const TPlayer& owner) {
    return PickSlot(owner, [](int value, int picked) { return value > picked; });
}

bool WorthBuyingCard(const TGame& game, int p, const TAim& aim) {
    const TPlayer& player = game.Player(p);
    if (!CheckBuyCard(game, p).Accepted() || game.Decks[dkDevelopment].Count == 0)
        return false;
    if (!aim)
        return true;
    // The purchase is tried on a copy of the hand. If the aim needs 2 of a kind that the card
    // costs 1 of, holding 3 leaves the shortfall as it was, while holding 2 raises it by 1 and the
    // card is bought only if the hand is over its limit.
    TResourceCounts after = player.Resources;
    for (int kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
        after[At(kind)] = static_cast<std::int8_t>(after[At(kind)] - CostDevelopmentCard[At(kind)]);
    return Shortfall(after, aim->Price) <= Shortfall(player.Resources, aim->Price) ||
           player.ResourceCount() > player.HandLimit(game.Corners, game.HandLimitBase);
}

std::optional<int> KindForCard(const TGame& game, int p, const TResourceRequest& request, const TAim& aim) {
    const TPlayer& player = game.Player(p);
    if (request == TraderRequest() || request == MerchantFleetRequest())
        return SpareRawMaterial(player, aim);
    if (request == MonopolyRequest(true))
        return WantedCommodity(player);
    // An empty result, here or from WantedCommodity, sends ChooseResources on to its general
    // choice by what the target lacks.
    return std::nullopt;
}

std::optional<int> TradingPortOffer(const TPlayer& player, const TAim& aim) {
    const int kind = SpareRawMaterial(player, aim);
    // The test is on what is held, not on what is spare. Holding 1 of a kind the aim needs 2 of
    // makes it -1, so a kind with nothing held and no price, at 0, wins above; the loop below then
    // finds the card that is there.
    if (player.Resources[At(kind)] > 0)
        return kind;
    // Nothing spare: any raw material held, the first.
    for (int raw = FirstRawMaterial; raw <= LastRawMaterial; ++raw)
        if (player.Resources[At(raw)] > 0)
            return raw;
    return std::nullopt;
}

std::optional<std::pair<TPoint, TPoint>> BestSwap(const TGame& game, int p) {
    std::optional<std::pair<TPoint, TPoint>> best;
    int bestGain = 0;
    const std::vector<TPoint> tiles = PlayableTiles();
    for (const TPoint a : tiles) {
        if (!MaySwap(game, a))
            continue;
        const auto partner = SwapPartner(game, p, a);
        // SwapPartner may return a partner that lowers p's yield, so the gain is worked out again
        // and must beat 0. The prompt for the second tile calls SwapPartner with the tile clicked
        // first and gets the same partner.
        if (const int gain = partner ? SwapGain(game, p, a, *partner) : 0; gain > bestGain) {
            best = std::pair{a, *partner};
            bestGain = gain;
        }
    }
    return best;
}

// Any swappable tile other than the first: the second click must be answered.
std::optional<TPoint> SwapPartner(const TGame& game, int p, TPoint first) {
    std::optional<TPoint> best;
    int bestGain = 0;
    for (const TPoint b : PlayableTiles()) {
        if (b == first || !MaySwap(game, b))
            continue;
        // `!best` lets the first candidate in even at a loss, after which the least bad one wins:
        // gains of -3, -1 and -1 pick the second tile.
        if (const int gain = SwapGain(game, p, first, b); !best || gain > bestGain) {
            best = b;
            bestGain = gain;
        }
    }
    return best;
}

std::optional<TSide> RouteToRemove(const TGame& game, int p) {
    const auto holder =
        std::ranges::find_if(game.Players, [](const TPlayer& other) { return other.HasLongestRoute; });
    // With nobody holding the longest route there is no one to weaken, and p's own is left alone.
    if (holder == game.Players.end() || holder->Seat == p)
        return std::nullopt;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y) {
            const TPoint a{x, y};
            // Each side is reached from both its ends; `a < b` looks at it from one of them only.
            for (const TPoint b : CornerNeighbours(a))
                if (IsPlayableCorner(b) && a < b && FindRoute(game.Routes, a, b) == holder->Seat &&
                    ValidateRemoveRoute(game, a, b).Accepted())
                    return TSide{a, b};
        }
    return std::nullopt;
}

std::optional<TPoint> CityToSabotage(const TGame& game, int p) {
    return HighestCorner([&](TPoint c) {
        // The owner is checked to be a seat before it is used to look up a player in the score.
        if (!ValidateSabotageTarget(game, p, c).Accepted() || !game.IsSeat(game.Corners[c].Owner))
            return 0;
        // The opponent's score decides and the pips only separate cities of equal rank: a score of
        // 4 with 3 pips gives 503, a score of 3 with 12 pips 412. The added 1 keeps a city above
        // zero, and so eligible, when its owner has no points and its tiles no pips.
        return 100 * (game.Player(game.Corners[c].Owner).Score + 1) + CornerPips(game, c);
    });
}

std::optional<TPoint> KnightToDriveAway(const TGame& game, int p) {
    return HighestCorner([&](TPoint c) {
        // The slot number itself is the score, so the knight in the higher slot is preferred.
        return ValidateIntrigueTarget(game, p, c).Accepted() ? KnightSlotAt(game.Corners[c]) : 0;
    });
}

std::optional<TPoint> TurncoatCorner(const TGame& game, int p, int level) {
    // The knight comes from the card, so the place is checked without a price. With no corner left
    // the caller ends the turn instead of clicking.
    return BestCorner(game,
                      [&](TPoint c) { return ValidateKnight(game, p, level, c, NoResources).Accepted(); });
}

std::optional<TFreeRoute> FreeRoute(const TGame& game, int p) {
    const auto side = BestRoute(game, p, game.GameRules.ShipsAllowed, [&](TPoint a, TPoint b) {
        return ValidateRoad(game, p, a, b, NoResources).Accepted() ||
               ValidateShip(game, p, a, b, NoResources).Accepted();
    });
    if (!side)
        return std::nullopt;
    // The search accepts a side for either kind, so the road check is repeated to tell which one
    // it was. Where both are allowed, the road is taken.
    return TFreeRoute{*side, !ValidateRoad(game, p, side->Corner1, side->Corner2, NoResources).Accepted()};
}

std::optional<TPoint> FreeWallCorner(const TGame& game, int p) {
    // Without the flag a place may still exist, but walls there would have to be paid for, so none
    // is reported.
    return game.Player(p).EngineerActive ? WallsPlace(game, p) : std::nullopt;
}

std::optional<TPoint> FreeUpgradeCorner(const TGame& game, int p) {
    // The count of upgrades left is the gate, so the answer becomes empty once they are used up.
    return game.Player(p).FreeKnightUpgrades > 0 ? KnightToUpgrade(game, p) : std::nullopt;
}

} // namespace kelvo::bot
