/*
 * Decides whether placing, moving, upgrading, repairing or removing something on the board is
 * legal, and gives the refusal text if it is not. Small predicates answer the board questions (own
 * building, own piece on a side, sea, pirate), and the checks combine them. Most checks turn away
 * a position off the board first, because later steps index the corner and tile grids directly.
 * Many then collect a message in one string, which Answer turns into the verdict. Prices are
 * passed in by the caller; CityPrice and ImprovementPrice compute the two that depend on the
 * player's cards or levels.
 */
#include "rules/build_checks.h"

#include "rules/board_lookup.h"
#include "rules/routes.h"

#include <algorithm>

namespace kelvo {

namespace {

// Reads through CornerAt, so a neighbour that falls outside the grid counts as no building. A
// knight is no building here either.
bool HasBuildingOf(const TGame& game, int p, TPoint c) {
    const TCorner& corner = CornerAt(game.Corners, c);
    return IsBuilding(corner.Piece) && corner.Owner == p;
}

// FindRoute returns the owner and reports the type through isShip. The owner is compared first, so
// the type counts only for a piece of p.
bool HasPieceOf(const TGame& game, int p, TPoint a, TPoint b, bool ship) {
    bool isShip = false;
    return FindRoute(game.Routes, a, b, &isShip) == p && isShip == ship;
}

// One of the sides at c other than c–exclude carries a piece of p of the asked type.
bool OtherSideCarries(const TGame& game, int p, TPoint c, TPoint exclude, bool ship) {
    // Skipping `exclude` leaves out the side being asked about, so a piece lying there cannot
    // count as its own connection.
    return std::ranges::any_of(CornerNeighbours(c),
                               [&](TPoint n) { return n != exclude && HasPieceOf(game, p, c, n, ship); });
}

// Indexes the tile grid without a range check. The callers pass tiles from SideTiles after
// IsBoardSide has accepted the side.
bool IsSea(const TGame& game, TPoint tile) {
    return game.Tiles[tile].Kind == tkSea;
}

// Either of the two tiles along the side is enough. As with IsSea, the side must have passed
// IsBoardSide.
bool PirateAlongside(const TGame& game, TPoint a, TPoint b) {
    return std::ranges::any_of(SideTiles(a, b), [&](TPoint t) { return game.Tiles[t].Pirate; });
}

// Index 1 is the second set-up settlement. The side may be given in either direction, so both
// corners are compared.
bool TouchesSecondSetupCorner(const TPlayer& player, TPoint a, TPoint b) {
    return a == player.SetupCorners[1] || b == player.SetupCorners[1];
}

// Takes the piece test as a function pointer, so one scan serves both "some city" and "a plain
// city" in ValidateImprovement. It stops at the first match.
bool OwnsCorner(const TGame& game, int p, bool (*holds)(TCornerPiece)) {
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            if (const TCorner& corner = game.Corners[{x, y}]; corner.Owner == p && holds(corner.Piece))
                return true;
    return false;
}

// A corner without an island number (0..9) counts as an island nobody has settled.
bool IslandSettled(const TPlayer& player, int island) {
    // The range tests come before the index, so a number such as -1 or 10 yields false and never
    // reaches the array.
    return island >= 0 && island < IslandCount && player.IslandsSettled[static_cast<std::size_t>(island)];
}

// An empty string means that no step failed. A step that refuses must therefore set a text that is
// not empty, or its refusal is lost.
TVerdict Answer(const std::string& message) {
    return message.empty() ? TVerdict::Accept() : TVerdict::Refuse(message);
}

// This program's own player's free roads and lifted ship; another player's favours are the
// shared game's, which the caller prices in.
bool OwnRouteFavour(const TGame& game, int p, bool ship) {
    // Free roads cover ships as well, while a lifted ship excuses the price of a ship but not of a
    // road.
    return game.IsLocal(p) && (game.FreeRoadsLeft > 0 || (ship && game.ShipMovePending));
}

} // namespace

// The range of both corners is settled before their adjacency. The side checks rely on this to
// make direct tile lookups valid.
bool IsBoardSide(TPoint a, TPoint b) {
    return IsPlayableCorner(a) && IsPlayableCorner(b) && AreNeighbours(a, b);
}

// Counts p's pieces of the asked type at c: one piece means the line stops there, two or more mean
// it goes on. It does not itself require a piece at c, so a blocked corner answers true even
// without one; ask it about the ends of a piece p owns.
bool IsOpenEnd(const TGame& game, int p, TPoint c, bool ships) {
    const TCorner& corner = CornerAt(game.Corners, c);
    // p's own building or knight holds the end, so this must come before the count. The raw slot
    // is tested, so a knight with an unknown slot number holds it too.
    if (corner.Owner == p && (IsBuilding(corner.Piece) || corner.KnightSlot != 0))
        return false;
    // Where the corner is blocked for p the line cannot continue, so it ends here however many of
    // p's pieces meet.
    if (CornerBlocksRoute(game, p, c))
        return true;
    return std::ranges::count_if(CornerNeighbours(c),
                                 [&](TPoint n) { return HasPieceOf(game, p, c, n, ships); }) == 1;
}

// Takes the owner from the piece and not from the acting seat, so it works for any player's road
// or ship.
bool IsOpenEnded(const TGame& game, const TRoutePiece& piece) {
    return IsOpenEnd(game, piece.Owner, piece.Corner1, piece.IsShip) ||
           IsOpenEnd(game, piece.Owner, piece.Corner2, piece.IsShip);
}

// Level 4 wins a metropolis nobody holds. Level 5 takes it from another player still at level 4:
// if seat 2 holds it at level 4, p wins by reaching 5, but not if seat 2 is at 5 already. A holder
// going from 4 to 5 wins nothing new. IsSeat must be tested before Player(holder) is read.
bool WinsMetropolis(const TGame& game, int p, int track, int newLevel) {
    const int holder = game.MetropolisOwner[track];
    if (newLevel == 4)
        return holder == -1;
    return newLevel == 5 && holder != p && game.IsSeat(holder) && game.Player(holder).CityLevel[track] == 4;
}

TVerdict ValidateRoad(const TGame& game, int p, TPoint a, TPoint b, const TResourceCounts& price) {
    // This step returns at once, because the sea test below reads the tiles beside the side.
    if (!IsBoardSide(a, b))
        return TVerdict::Refuse("Aim better");
    const TPlayer& player = game.Player(p);
    std::string message;
    if (player.RoadsLeft < 1)
        message = "No more roads left.";
    // The owner does not matter: any road or ship already on the side occupies it.
    if (FindRoute(game.Routes, a, b) >= 0)
        message = "There is already a road here";
    const auto sides = SideTiles(a, b);
    // Both tiles must be sea for a refusal, so a coastal road is legal even without bridges.
    if (!game.GameRules.AllowBridges && IsSea(game, sides[0]) && IsSea(game, sides[1]))
        message = "Not in the sea.";
    // A building of p at the end connects by itself. Otherwise the corner must not be blocked for
    // p, and another road of p must meet it; a ship there does not count.
    const auto connected = [&](TPoint end, TPoint other) {
        return HasBuildingOf(game, p, end) ||
               (!CornerBlocksRoute(game, p, end) && OtherSideCarries(game, p, end, other, false));
    };
    if (!connected(a, b) && !connected(b, a))
        message = "Road needs to connect to another road or settlement of yours.";
    // In turn 2 a road at the first settlement would pass the connection test above, so the second
    // settlement is demanded separately.
    if (game.TurnNumber == 2 && !TouchesSecondSetupCorner(player, a, b))
        message = "You must connect to your second settlement.";
    // Roads of turns 1 and 2 are free, and so is one covered by a favour of the local player. For
    // another seat the price passed in must already reflect its favours.
    if (!OwnRouteFavour(game, p, false) && game.TurnNumber > 2 && !player.CanAfford(price))
        message = "You cannot afford to build a road.";
    return Answer(message);
}

TVerdict ValidateShip(const TGame& game, int p, TPoint a, TPoint b, const TResourceCounts& price) {
    // Comes before the aim test, so a game without ships gives this reason wherever the mouse
    // points.
    if (!game.GameRules.ShipsAllowed)
        return TVerdict::Refuse("This game does not allow ships.");
    if (!IsBoardSide(a, b))
        return TVerdict::Refuse("Aim better");
    const TPlayer& player = game.Player(p);
    std::string message;
    if (player.ShipsLeft <= 0)
        message = "No more ships left.";
    if (FindRoute(game.Routes, a, b) >= 0)
        message = "There is already a ship here";
    const auto sides = SideTiles(a, b);
    // One sea tile is enough, so a ship may run along a coast. Such a side is open to roads and
    // ships alike.
    if (!IsSea(game, sides[0]) && !IsSea(game, sides[1]))
        message = "Not on land";
    // Enemy pieces never cut a shipping lane.
    if (!HasBuildingOf(game, p, a) && !HasBuildingOf(game, p, b) && !OtherSideCarries(game, p, a, b, true) &&
        !OtherSideCarries(game, p, b, a, true))
        message = "Ship needs to connect to another ship or settlement of yours.";
    if (game.TurnNumber == 2 && !TouchesSecondSetupCorner(player, a, b))
        message = "You must connect to your second settlement.";
    if (!OwnRouteFavour(game, p, true) && game.TurnNumber > 2 && !player.CanAfford(price))
        message = "You cannot afford to build a ship.";
    // As the last step, the pirate's text replaces a missing connection or an unaffordable price.
    if (PirateAlongside(game, a, b))
        message = "Not when pirate is nearby.";
    return Answer(message);
}

// The first two steps compare turn records and read no grid, so they can run before the aim test.
// That test still returns at once, and its text wins over theirs.
TVerdict ValidateMoveShip(const TGame& game, int p, TPoint a, TPoint b) {
    const TPlayer& local = game.Player(p);
    std::string message;
    if (local.ShipMovedThisTurn)
        message = "You have already moved a ship this turn";
    // The stored side may name its corners in the opposite order to the click, so both orders are
    // compared.
    if (std::ranges::any_of(local.ShipsBuiltThisTurn, [&](const TSide& side) {
            return (side.Corner1 == a && side.Corner2 == b) || (side.Corner1 == b && side.Corner2 == a);
        }))
        message = "You just build this ship; you cannot move it this turn.";
    if (!IsBoardSide(a, b))
        return TVerdict::Refuse("Aim better");
    if (!HasPieceOf(game, p, a, b, true))
        message = "There is no ship of yours here.";
    // One open end is enough. A ship with its line continuing or held at both corners would leave
    // a gap, so it stays.
    if (!IsOpenEnd(game, p, a, true) && !IsOpenEnd(game, p, b, true))
        message = "Ship is not open-ended.";
    if (PirateAlongside(game, a, b))
        message = "Not when pirate is nearby.";
    return Answer(message);
}

// Takes no seat, because a piece of any owner qualifies. Each step returns at once, since the next
// needs its result: the index found here is used to read the piece.
TVerdict ValidateRemoveRoute(const TGame& game, TPoint a, TPoint b) {
    if (!IsBoardSide(a, b))
        return TVerdict::Refuse("Aim better");
    const int index = FindRouteIndex(game.Routes, a, b);
    if (index < 0)
        return TVerdict::Refuse("There is no road or ship here.");
    if (!IsOpenEnded(game, game.Routes[static_cast<std::size_t>(index)]))
        return TVerdict::Refuse("This one is not open-ended.");
    return TVerdict::Accept();
}

TVerdict ValidateSettlement(const TGame& game, int p, TPoint a, const TResourceCounts& price) {
    if (!IsPlayableCorner(a))
        return TVerdict::Refuse("aim better");
    const TPlayer& player = game.Player(p);
    const auto tiles = CornerTiles(a);
    const int island = CornerIsland(game.Tiles, a);
    std::string message;
    if (game.Corners[a].Piece != cpNothing)
        message = "Place is occupied";
    if (player.SettlementsLeft <= 0)
        message = "No more settlements left.";
    // Neighbouring corners may lie outside the grid, hence CornerAt. Buildings of every owner keep
    // their distance, p's own included, but knights do not.
    if (std::ranges::any_of(CornerNeighbours(a),
                            [&](TPoint n) { return IsBuilding(CornerAt(game.Corners, n).Piece); }))
        message = "Too close to other settlements or cities.";
    // Relies on the order of the tile kinds: a kind after tkSea counts as land, and one such tile
    // at the corner is enough.
    if (std::ranges::none_of(tiles, [&](TPoint t) { return game.Tiles[t].Kind > tkSea; }))
        message = "Not in the sea.";
    if (game.TurnNumber > 2 && !player.CanAfford(price))
        message = "You cannot afford to build a settlement.";
    // Set-up settlements need no connection; later ones need a road or a ship of p at the corner.
    if (game.TurnNumber > 2 && std::ranges::none_of(CornerNeighbours(a), [&](TPoint n) {
            return HasPieceOf(game, p, a, n, false) || HasPieceOf(game, p, a, n, true);
        }))
        message = "Settlements must connect to one of your own streets or ships.";
    // Set-up placements must stay off the islands numbered above 3; from turn 3 on this limit is
    // gone.
    if ((game.TurnNumber == 1 || game.TurnNumber == 2) && island > 3)
        message = "Not on this island.";
    if (game.TurnNumber == 2 && game.GameRules.FirstTwoOnSameIsland && !IslandSettled(player, island))
        message = "You must build your second settlement on the same island as your first.";
    // Comes last, so a corner at a hidden tile gives this text whatever else is wrong with it.
    if (std::ranges::any_of(tiles, [&](TPoint t) { return !game.Tiles[t].Visible; }))
        message = "Not here; all tiles must be visible.";
    return Answer(message);
}

// Has no exception for the set-up turns: the price must be affordable in every turn. Both kinds of
// settlement can be upgraded.
TVerdict ValidateCity(const TGame& game, int p, TPoint a, const TResourceCounts& price) {
    if (!IsPlayableCorner(a))
        return TVerdict::Refuse("aim better");
    const TPlayer& player = game.Player(p);
    const TCorner& corner = game.Corners[a];
    std::string message;
    if (player.CitiesLeft <= 0)
        message = "No more cities left.";
    if ((corner.Piece != cpSettlement && corner.Piece != cpIslandSettlement) || corner.Owner != p)
        message = "You can only turn one of your own settlements into a city.";
    if (!player.CanAfford(price))
        message = "You cannot afford to build a city.";
    return Answer(message);
}

TVerdict ValidateCityWalls(const TGame& game, int p, TPoint a, const TResourceCounts& price) {
    if (!IsPlayableCorner(a))
        return TVerdict::Refuse("aim better");
    const TCorner& corner = game.Corners[a];
    std::string message;
    if (!game.GameRules.VeldraneRules)
        message = "This game does not allow citywalls.";
    if (corner.Walls)
        message = "This city already has citywalls.";
    // The owner is looked at only when the corner holds a city, so an empty corner is not reported
    // as somebody else's city.
    if (!IsCity(corner.Piece))
        message = "You can only build citywalls in a city.";
    else if (corner.Owner != p)
        message = "You can only build citywalls in your own city.";
    if (!game.Player(p).CanAfford(price))
        message = "You cannot afford to build citywalls.";
    if (game.Player(p).CityWallsLeft <= 0)
        message = "You have no more citywalls left.";
    return Answer(message);
}

TResourceCounts CityPrice(const TPlayer& player) {
    return player.MedicineActive ? CostMedicineCity : CostCity;
}

// With level 2 reached, the next level costs 3, or 2 with the Crane; from level 0 the Crane makes
// it free. The range test guards both array lookups, so an invalid track gives an empty price.
TResourceCounts ImprovementPrice(const TPlayer& player, int track) {
    TResourceCounts price = NoResources;
    if (track >= FirstCommodity && track <= LastCommodity)
        price[static_cast<std::size_t>(track)] =
            static_cast<std::int8_t>(player.CityLevel[track] + (player.CraneActive ? 0 : 1));
    return price;
}

// The track indexes CityLevel unchecked and must be a valid commodity. The level limit is tested
// early, so the level passed to WinsMetropolis is never above 5.
TVerdict ValidateImprovement(const TGame& game, int p, int track, const TResourceCounts& price) {
    if (!game.GameRules.VeldraneRules)
        return TVerdict::Refuse("This game does not allow city-developments.");
    const TPlayer& player = game.Player(p);
    if (player.CityLevel[track] >= 5)
        return TVerdict::Refuse("maximum level reached");
    if (!player.CanAfford(price))
        return TVerdict::Refuse("You cannot afford to improve your city.");
    std::string message;
    if (!OwnsCorner(game, p, IsCity))
        message = "You need to have at least one city";
    // Applies only when this step would win the metropolis. At level 3 with no holder, level 4
    // wins it, so p must have a plain city to convert.
    if (WinsMetropolis(game, p, track, player.CityLevel[track] + 1) && !OwnsCorner(game, p, IsPlainCity))
        message = "You first need a city to turn into a metropole";
    return Answer(message);
}

TVerdict ValidateRepair(const TGame& game, int p, TPoint a, const TResourceCounts& price) {
    if (!IsPlayableCorner(a))
        return TVerdict::Refuse("aim better");
    const TCorner& corner = game.Corners[a];
    std::string message;
    if (corner.Piece != cpSabotagedCity)
        message = "This city does not need repairs.";
    if (corner.Owner != p)
        message = "This city is not yours.";
    if (!game.Player(p).CanAfford(price))
        message = "You cannot afford to repair this city.";
    return Answer(message);
}

// Each step returns, so the first failure is shown. A sabotaged city is caught before the general
// piece test and gets the advice to repair it.
TVerdict ValidateMetropolisCity(const TGame& game, int p, TPoint a) {
    if (!IsPlayableCorner(a))
        return TVerdict::Refuse("aim better");
    const TCorner& corner = game.Corners[a];
    if (corner.Owner != p)
        return TVerdict::Refuse("Select one of your own cities.");
    if (corner.Sabotaged)
        return TVerdict::Refuse("This city is sabotaged. You need to repair it first.");
    if (!IsPlainCity(corner.Piece))
        return TVerdict::Refuse("You must select a city.");
    return TVerdict::Accept();
}

// Needs no aim test: a stray point reads as an empty corner and ends in "Select a city.". The
// metropolis test relies on the three metropolis pieces being consecutive. The owner test comes
// last, so p's own metropolis is refused for its owner.
TVerdict ValidateSabotageTarget(const TGame& game, int p, TPoint a) {
    const TCorner& corner = CornerAt(game.Corners, a);
    std::string message;
    if (corner.Piece >= cpScienceMetropolis && corner.Piece <= cpPoliticsMetropolis)
        message = "You cannot pillage a metropole.";
    else if (!IsPlainCity(corner.Piece))
        message = "Select a city.";
    if (corner.Owner == p)
        message = "Select another player's city.";
    return Answer(message);
}

// The range relies on the order of the piece kinds and includes both ends, so a sabotaged city may
// be given up too.
TVerdict ValidateBarbarianCity(const TGame& game, int p, TPoint a) {
    const TCorner& corner = CornerAt(game.Corners, a);
    if (corner.Piece < cpCity || corner.Piece > cpSabotagedCity)
        return TVerdict::Refuse("You need to select a city");
    if (corner.Owner != p)
        return TVerdict::Refuse("You need to select one of your own cities");
    return TVerdict::Accept();
}

} // namespace kelvo
