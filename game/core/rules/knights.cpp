#include "rules/knights.h"

#include "ports/game_ui.h"
#include "rules/board_lookup.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

namespace {

using TKnightSlots = std::array<TKnightSlot, KnightSlotCount>;

TCornerPiece KnightPiece(int level, bool active) {
    return static_cast<TCornerPiece>(cpKnight1 + 2 * (level - 1) + (active ? 1 : 0));
}

TKnightSlot& Slot(TKnightSlots& knights, int slot) {
    return knights[static_cast<std::size_t>(slot - 1)];
}
const TKnightSlot& Slot(const TKnightSlots& knights, int slot) {
    return knights[static_cast<std::size_t>(slot - 1)];
}

// Both slots of the level are on the board; a level without slots has none left either.
bool NoKnightsLeft(const TPlayer& player, int level) {
    return level < 1 || level > 3 ||
           (Slot(player.Knights, 2 * level - 1).Placed && Slot(player.Knights, 2 * level).Placed);
}

std::string NoKnightsLeftText(int level) {
    return "You have no more level " + std::to_string(level) + " knights left.";
}

TVerdict Verdict(const std::string& message) {
    return message.empty() ? TVerdict::Accept() : TVerdict::Refuse(message);
}

// The neighbours of a corner that p's pieces lead to, in neighbour order.
std::vector<TPoint> OwnWays(const TGame& game, int p, TPoint corner) {
    std::vector<TPoint> ways;
    for (TPoint next : CornerNeighbours(corner))
        if (FindRoute(game.Routes, corner, next) == p)
            ways.push_back(next);
    return ways;
}

bool TouchesOwnRoute(const TGame& game, int p, TPoint corner) {
    return !OwnWays(game, p, corner).empty();
}


// Every corner connected to `from` by p's pieces, not using the side `avoid`, `from` first.
std::vector<TPoint> ConnectedCorners(const TGame& game, int p, TPoint from,
                                     TSide avoid = {NoPoint, NoPoint}) {
    std::vector<TPoint> reached{from};
    for (std::size_t i = 0; i < reached.size(); ++i)
        for (TPoint next : OwnWays(game, p, reached[i]))
            if (!OnSide(avoid, reached[i], next) && std::ranges::find(reached, next) == reached.end())
                reached.push_back(next);
    return reached;
}

bool IsEmpty(const TGame& game, TPoint corner) {
    return CornerAt(game.Corners, corner).Piece == cpNothing;
}

// The first empty corner a depth-first walk along p's pieces arrives at, each piece used at most
// once per path. It stops at the first find, so it only wanders while the corners are all taken.
std::optional<TPoint> FirstFreeCorner(const TGame& game, int p, TPoint corner, std::vector<TSide>& walked) {
    for (TPoint next : OwnWays(game, p, corner)) {
        if (std::ranges::any_of(walked, [&](const TSide& side) { return OnSide(side, corner, next); }))
            continue;
        if (IsEmpty(game, next))
            return next;
        walked.push_back({corner, next});
        const auto found = FirstFreeCorner(game, p, next, walked);
        walked.pop_back();
        if (found)
            return found;
    }
    return std::nullopt;
}

// The knight of p on the corner: its slot 1..6, or 0 when there is none.
int OwnKnightSlot(const TGame& game, int p, TPoint corner) {
    const TCorner& c = CornerAt(game.Corners, corner);
    return c.Owner == p ? KnightSlotAt(c) : 0;
}

void FinishKnightEffect(TGame& game, int p, TPoint corner, TEventSound sound) {
    game.Ui.RedrawBoard();
    if (!game.IsLocal(p))
        game.Ui.HighlightAction(CornerPixel(corner));
    game.Ui.PlaySound(sound);
}

// Places p's knight with the slots given (the player's own, or a copy already marked by an
// upgrade); the slots and the corner change only when a slot of the level is free.
bool Place(TGame& game, int p, int level, bool active, TPoint corner, TKnightSlots knights) {
    TCorner& c = game.Corners[corner];
    bool used = false;
    bool promoted = false;
    if (c.Owner == p && c.KnightSlot != 0) {
        const int previous = KnightSlotAt(c);
        if (previous == 0)
            return false;
        used = Slot(knights, previous).UsedThisTurn;
        promoted = Slot(knights, previous).PromotedThisTurn;
        Slot(knights, previous).Placed = false;
    }
    int slot = 2 * level - 1;
    if (Slot(knights, slot).Placed)
        ++slot;
    if (Slot(knights, slot).Placed) {
        game.Ui.ShowMessage("Sync Error; no more knights left.");
        return false;
    }
    Slot(knights,
         slot) = {.Placed = true, .Active = active, .UsedThisTurn = used, .PromotedThisTurn = promoted};
    game.Player(p).Knights = knights;
    c.Piece = KnightPiece(level, active);
    c.Owner = static_cast<std::int8_t>(p);
    c.KnightSlot = static_cast<std::uint8_t>(slot);
    FinishKnightEffect(game, p, corner, soBuildKnight);
    return true;
}

} // namespace

TVerdict ValidateKnight(const TGame& game, int p, int level, TPoint corner, const TResourceCounts& price) {
    if (corner == NoPoint)
        return TVerdict::Refuse("aim better");
    const TPlayer& player = game.Player(p);
    std::string message;
    if (!game.GameRules.VeldraneRules)
        message = "This game does not allow knights.";
    if (CornerAt(game.Corners, corner).Piece != cpNothing)
        message = "Place is occupied";
    if (NoKnightsLeft(player, level))
        message = NoKnightsLeftText(level);
    if (!player.CanAfford(price))
        message = "You cannot afford to build a Knight.";
    if (!TouchesOwnRoute(game, p, corner))
        message = "Knights must connect to one of your own streets or ships.";
    return Verdict(message);
}

TVerdict ValidateUpgradeKnight(const TGame& game, int p, TPoint corner, const TResourceCounts& price) {
    if (corner == NoPoint)
        return TVerdict::Refuse("aim better");
    const TCorner& c = CornerAt(game.Corners, corner);
    const TPlayer& player = game.Player(p);
    const int slot = KnightSlotAt(c);
    std::string message;
    if (c.Owner != p)
        message = "This is not your knight";
    else if (slot == 0)
        message = "There no knight here to upgrade";
    else if (slot >= 5)
        message = "This knight cannot be upgraded anymore.";
    else if (Slot(player.Knights, slot).PromotedThisTurn)
        message = "This knight has already been upgraded this turn.";
    else if ((slot == 3 || slot == 4) && player.CityLevel[rkCoins] < 3)
        message = "You have not yet reached level 4 of Politics.";
    else if (!player.CanAfford(price))
        message = "You cannot afford to upgrade a knight";
    if (message.empty() && NoKnightsLeft(player, KnightSlotStrength(slot) + 1))
        message = NoKnightsLeftText(KnightSlotStrength(slot) + 1);
    return Verdict(message);
}

TVerdict ValidateActivateKnight(const TGame& game, int p, TPoint corner, const TResourceCounts& price) {
    if (corner == NoPoint)
        return TVerdict::Refuse("aim better");
    const TCorner& c = CornerAt(game.Corners, corner);
    const TPlayer& player = game.Player(p);
    const int slot = KnightSlotAt(c);
    // The activity looked at is p's own slot of that number, whoever's knight stands here.
    if (slot != 0 && !Slot(player.Knights, slot).Active) {
        std::string message;
        if (c.Owner != p)
            message = "This is not your Knight";
        if (!player.CanAfford(price))
            message = "You cannot afford to activate this Knight";
        return Verdict(message);
    }
    return TVerdict::Refuse("There no Knight here to activate");
}

TVerdict ValidateUseKnight(const TGame& game, int p, TPoint corner) {
    const TCorner& c = CornerAt(game.Corners, corner);
    if (c.Owner != p)
        return TVerdict::Refuse("This is not a knight of yours");
    const int slot = KnightSlotAt(c);
    if (slot == 0)
        return TVerdict::Refuse("There is no knight here");
    const TKnightSlot& knight = Slot(game.Player(p).Knights, slot);
    if (!knight.Active)
        return TVerdict::Refuse("This Knight is not active");
    if (knight.UsedThisTurn)
        return TVerdict::Refuse("You cannot use a knight which has been activated this turn.");
    return TVerdict::Accept();
}

TVerdict ValidateKnightTarget(const TGame& game, int p, TPoint from, TPoint to) {
    if (to == from)
        return TVerdict::Accept();
    if (!IsReachable(game, p, from, to))
        return TVerdict::Refuse("You cannot reach this place");
    const TCorner& target = CornerAt(game.Corners, to);
    if (IsBuilding(target.Piece))
        return TVerdict::Refuse("This place is occupied");
    const int defender = KnightSlotAt(target);
    if (defender == 0)
        return TVerdict::Accept();
    if (target.Owner == p)
        return TVerdict::Refuse("You cannot drive away your own knights");
    const int attacker = KnightSlotAt(CornerAt(game.Corners, from));
    if (KnightSlotStrength(defender) >= KnightSlotStrength(attacker))
        return TVerdict::Refuse("This knight is too strong for you");
    return TVerdict::Accept();
}

TVerdict ValidateIntrigueTarget(const TGame& game, int p, TPoint corner) {
    const TCorner& c = CornerAt(game.Corners, corner);
    if (c.Owner == p)
        return TVerdict::Refuse("You cannot drive away your own knight");
    if (KnightSlotAt(c) == 0)
        return TVerdict::Refuse("There is no knight here");
    if (!TouchesOwnRoute(game, p, corner))
        return TVerdict::Refuse("You cannot reach this knight");
    return TVerdict::Accept();
}

TVerdict ValidateChaseRobber(const TGame& game, int p, TPoint corner) {
    if (TVerdict use = ValidateUseKnight(game, p, corner); !use.Accepted)
        return use;
    const auto tiles = CornerTiles(corner);
    const bool near = std::ranges::any_of(tiles, [&](TPoint t) {
        const TTile& tile = TileAt(game.Tiles, t);
        return tile.Robber || tile.Pirate;
    });
    return near ? TVerdict::Accept() : TVerdict::Refuse("Robber or pirate is not here.");
}

bool IsReachable(const TGame& game, int p, TPoint from, TPoint to) {
    const std::vector<TPoint> reached = ConnectedCorners(game, p, from);
    return std::ranges::find(reached, to) != reached.end();
}

TCornerCount FreeReachableCorners(const TGame& game, int p, TPoint corner) {
    TCornerCount result;
    const std::vector<TPoint> reached = ConnectedCorners(game, p, corner);
    for (auto it = reached.begin() + 1; it != reached.end(); ++it)
        result.Count += IsEmpty(game, *it) ? 1 : 0;
    // The start itself is arrived at again only round a loop: one of its pieces leads back to it.
    const bool onLoop = std::ranges::any_of(OwnWays(game, p, corner), [&](TPoint next) {
        const auto around = ConnectedCorners(game, p, next, {corner, next});
        return std::ranges::find(around, corner) != around.end();
    });
    if (onLoop && IsEmpty(game, corner))
        ++result.Count;
    if (result.Count > 0) {
        std::vector<TSide> walked;
        result.First = *FirstFreeCorner(game, p, corner, walked);
    }
    return result;
}

TCornerCount FreeRouteEnds(const TGame& game, int p, TPoint except) {
    TCornerCount result;
    std::vector<TPoint> counted;
    for (const TRoutePiece& piece : game.Routes) {
        if (piece.Owner != p)
            continue;
        for (TPoint end : {piece.Corner1, piece.Corner2}) {
            const TCorner& c = CornerAt(game.Corners, end);
            if (c.Piece != cpNothing || c.KnightSlot != 0 || end == except ||
                std::ranges::find(counted, end) != counted.end())
                continue;
            counted.push_back(end);
            if (result.Count++ == 0)
                result.First = end;
        }
    }
    return result;
}

bool PlaceKnight(TGame& game, int p, int level, bool active, TPoint corner) {
    if (!game.IsSeat(p) || !TCornerGrid::Contains(corner) || level < 1 || level > 3)
        return false;
    return Place(game, p, level, active, corner, game.Player(p).Knights);
}

bool UpgradeKnight(TGame& game, int p, TPoint corner) {
    if (!game.IsSeat(p) || !TCornerGrid::Contains(corner))
        return false;
    const TCorner& c = game.Corners[corner];
    const int slot = KnightSlotAt(c);
    if (slot == 0 || slot >= 5) {
        game.Ui.ShowMessage("Sync Error; invalid knight-strength.");
        return false;
    }
    if (c.Owner != p)
        return false;
    // The old slot is marked before the knight moves up, so the new slot inherits the mark.
    TKnightSlots knights = game.Player(p).Knights;
    Slot(knights, slot).PromotedThisTurn = true;
    return Place(game, p, KnightSlotStrength(slot) + 1, Slot(knights, slot).Active, corner, knights);
}

bool ActivateKnight(TGame& game, int p, TPoint corner) {
    if (!game.IsSeat(p) || !TCornerGrid::Contains(corner))
        return false;
    const int slot = OwnKnightSlot(game, p, corner);
    if (slot == 0)
        return false;
    game.Corners[corner].Piece = KnightPiece(KnightSlotStrength(slot), true);
    TKnightSlot& knight = Slot(game.Player(p).Knights, slot);
    knight.Active = true;
    knight.UsedThisTurn = true;
    FinishKnightEffect(game, p, corner, soActivateKnight);
    return true;
}

bool MoveKnight(TGame& game, int p, TPoint from, TPoint to) {
    if (!game.IsSeat(p) || !TCornerGrid::Contains(from) || !TCornerGrid::Contains(to) || from == to)
        return false;
    const int slot = OwnKnightSlot(game, p, from);
    if (slot == 0)
        return false;
    TCorner& target = game.Corners[to];
    TCorner& origin = game.Corners[from];
    target.KnightSlot = static_cast<std::uint8_t>(slot);
    origin.KnightSlot = 0;
    TKnightSlot& knight = Slot(game.Player(p).Knights, slot);
    knight.Active = false;
    knight.UsedThisTurn = true;
    target.Piece = KnightPiece(KnightSlotStrength(slot), false);
    target.Owner = static_cast<std::int8_t>(p);
    origin.Piece = cpNothing;
    origin.Owner = -1;
    FinishKnightEffect(game, p, to, soMoveKnight);
    return true;
}

bool ChaseRobberWithKnight(TGame& game, int p, TPoint corner) {
    if (!game.IsSeat(p) || !TCornerGrid::Contains(corner))
        return false;
    const int slot = OwnKnightSlot(game, p, corner);
    if (slot == 0)
        return false;
    game.Corners[corner].Piece = KnightPiece(KnightSlotStrength(slot), false);
    TKnightSlot& knight = Slot(game.Player(p).Knights, slot);
    knight.Active = false;
    knight.UsedThisTurn = true;
    game.ChaseCorner = corner;
    FinishKnightEffect(game, p, corner, soMoveKnight);
    if (game.IsLocal(p))
        game.Ui.SetCommand("Place robber");
    return true;
}

} // namespace kelvo
