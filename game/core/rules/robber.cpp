/*
 * Decides where the robber and pirate may be put, moves them, and works out who can be robbed and
 * how many cards a 7 costs. Checking and moving are separate: MoveRobberOrPirate checks nothing,
 * so ValidateRobberPlace has to come first, along with the answer to its question. Both victim
 * lists go through AddVictim, which holds the conditions for being robbed. The discard count rests
 * on SevenMovesRobber, so a quiet turn spares the hands as well.
 */
#include "rules/robber.h"

#include <algorithm>

namespace kelvo {

namespace {

constexpr std::size_t MaxTileVictims = 3;
constexpr int LastQuietTurn = 3;

// Whether a tile next to the chasing knight carries the given piece (robber or pirate).
bool NearChaseCorner(const TGame& game, bool TTile::*piece) {
    const std::array<TPoint, 3> tiles = CornerTiles(game.ChaseCorner);
    // Corners at the rim can have tiles outside the grid, so Contains must be tested before the
    // tile is read.
    return std::any_of(tiles.begin(), tiles.end(),
                       [&](TPoint t) { return TTileGrid::Contains(t) && game.Tiles[t].*piece; });
}

TRobberPlaceVerdict Refused(const char* message, bool errorSound = false) {
    return {TVerdict::Refuse(message), errorSound, {}};
}
TRobberPlaceVerdict Confirm(const char* question) {
    // The verdict already accepts; only the question that is not empty tells the caller to wait
    // for a yes.
    return {TVerdict::Accept(), false, question};
}

// A player who has left is never offered: nobody would be there to lose the card.
void AddVictim(std::vector<int>& victims, const TGame& game, int seat, int thief) {
    // IsSeat comes first because the owner is then used to look up a player. The final search
    // keeps someone with two buildings on the tile from being listed twice.
    if (game.IsSeat(seat) && seat != thief && game.Player(seat).Connected &&
        game.Player(seat).ResourceCount() > 0 &&
        std::find(victims.begin(), victims.end(), seat) == victims.end())
        victims.push_back(seat);
}

void AddBuildingOwners(std::vector<int>& victims, const TGame& game, TPoint tile, int thief) {
    for (TPoint c : TileCorners(tile)) {
        const TCorner& corner = game.Corners[c];
        if (IsBuilding(corner.Piece))
            AddVictim(victims, game, corner.Owner, thief);
    }
}

} // namespace

TRobberPlaceVerdict ValidateRobberPlace(const TGame& game, TPoint tile) {
    if (!IsPlayableTile(tile))
        return Refused("Aim better", true);
    const TTile& target = game.Tiles[tile];
    // Tested before the kind is looked at, so the refusal does not give away whether a hidden tile
    // is land or sea.
    if (!target.Visible)
        return Refused("You cannot place the robber or pirate in an unknown cell.");
    const bool sea = target.Kind == tkSea;
    if (sea && !game.GameRules.ShipsAllowed)
        return Refused("You must place the robber on land.", true);
    // During a chase, the piece that may move is one standing next to the knight's corner. With
    // only the robber there, sea tiles are refused; with both pieces there, either kind of tile
    // passes.
    if (game.ChaseCorner != NoPoint) {
        if (sea && !NearChaseCorner(game, &TTile::Pirate))
            return Refused("You must place the robber");
        if (!sea && !NearChaseCorner(game, &TTile::Robber))
            return Refused("You must place the pirate");
    }
    if (game.GameRules.MustMoveRobber && (target.Robber || target.Pirate))
        return Refused("You must move it to a different location!");
    // The desert question comes before the look at the buildings, so a desert tile beside the
    // player's own settlement asks only this one.
    if (target.Kind == tkDesert)
        return Confirm("Are you sure you want to place the robber in the desert?");
    if (sea)
        return {};
    bool self = false;
    bool others = false;
    for (TPoint c : TileCorners(tile)) {
        const TCorner& corner = game.Corners[c];
        if (!IsBuilding(corner.Piece))
            continue;
        if (game.IsLocal(corner.Owner))
            self = true;
        else
            others = true;
    }
    // The player's own building decides even when others are there too, so a mixed tile still
    // asks.
    if (self)
        return Confirm("This includes yourself. Are you sure?");
    if (others)
        return {};
    return Confirm("There is nobody here. Are you sure?");
}

void MoveRobberOrPirate(TGame& game, TPoint tile) {
    // The tile's kind picks which flag the loop rewrites; the other piece stays where it is. One
    // pass both sets the new place and clears the old, so `tile` must be playable or the piece
    // vanishes from the board.
    bool TTile::*piece = game.Tiles[tile].Kind == tkSea ? &TTile::Pirate : &TTile::Robber;
    for (TPoint t : PlayableTiles())
        game.Tiles[t].*piece = t == tile;
}

std::vector<int> TileVictims(const TGame& game, TPoint tile) {
    std::vector<int> victims;
    if (!IsPlayableTile(tile))
        return victims;
    // No seat is meant by -1, so the local player's own buildings count here too.
    AddBuildingOwners(victims, game, tile, -1);
    if (victims.size() > MaxTileVictims)
        victims.resize(MaxTileVictims);
    return victims;
}

std::vector<int> VictimCandidates(const TGame& game, int thief, TPoint tile) {
    std::vector<int> victims;
    if (!IsPlayableTile(tile))
        return victims;
    AddBuildingOwners(victims, game, tile, thief);
    if (game.Tiles[tile].Kind != tkSea)
        return victims;
    // Ships come after buildings, and AddVictim skips owners already listed. This list is not cut
    // to three, unlike that of TileVictims.
    for (const TSide& side : TileSides(tile)) {
        bool isShip = false;
        const int owner = FindRoute(game.Routes, side.Corner1, side.Corner2, &isShip);
        if (owner >= 0 && isShip)
            AddVictim(victims, game, owner, thief);
    }
    return victims;
}

bool IsQuietTurn(const TGame& game) {
    return game.GameRules.NoRobberTurn3 && game.TurnNumber <= LastQuietTurn;
}

bool SevenMovesRobber(const TGame& game, int sum) {
    return sum == 7 && !IsQuietTurn(game);
}

int RobberDiscardCount(const TGame& game, int sum, int seat) {
    if (!SevenMovesRobber(game, sum) || !game.IsSeat(seat))
        return 0;
    const TPlayer& player = game.Player(seat);
    const int cards = player.ResourceCount();
    // Halves are rounded down: with a limit of 7, a hand of 7 loses nothing and a hand of 9 loses
    // 4.
    return cards > player.HandLimit(game.Corners, game.HandLimitBase) ? cards / 2 : 0;
}

} // namespace kelvo
