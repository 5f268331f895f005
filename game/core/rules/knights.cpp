/*
 * Decides what knights may do and carries it out, keeping the record on a knight's corner and the
 * one in its owner's slot in agreement. The Validate functions word refusals for the player about
 * to act, while the Check functions test a message against the board. The message effects run
 * their Check first, so a refused one leaves the game unchanged. Reachability comes from a walk
 * over the player's own route pieces, shared by moves and relocations. Placing and upgrading both
 * end in Place, and a move clears its target through RemoveKnight before it writes there.
 */
#include "rules/knights.h"

#include "rules/board_lookup.h"
#include "rules/sync_errors.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

namespace {

using TKnightSlots = std::array<TKnightSlot, KnightSlotCount>;

// The knight pieces must stay in inactive and active pairs by rising level from cpKnight1 on. An
// active level 2 knight is cpKnight1 + 2 * 1 + 1, three past the first; reordering the enumerators
// would break this sum.
TCornerPiece KnightPiece(int level, bool active) {
    return static_cast<TCornerPiece>(cpKnight1 + 2 * (level - 1) + (active ? 1 : 0));
}

// Slots are numbered from 1 and 0 means no knight, so a caller must rule out 0 before coming here;
// it would wrap to an index far outside the array.
TKnightSlot& Slot(TKnightSlots& knights, int slot) {
    return knights[static_cast<std::size_t>(slot - 1)];
}
const TKnightSlot& Slot(const TKnightSlots& knights, int slot) {
    return knights[static_cast<std::size_t>(slot - 1)];
}

// Both slots of the level are on the board; a level without slots has none left either.
bool NoKnightsLeft(const TPlayer& player, int level) {
    // Level n owns slots 2n - 1 and 2n, so level 2 has slots 3 and 4. The range test has to come
    // first: level 4 would otherwise look up slots 7 and 8.
    return level < 1 || level > 3 ||
           (Slot(player.Knights, 2 * level - 1).Placed && Slot(player.Knights, 2 * level).Placed);
}

std::string NoKnightsLeftText(int level) {
    return "You have no more level " + std::to_string(level) + " knights left.";
}

// An empty text means that no rule objected, which lets the validators gather one message and
// convert it at the end.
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
    // The list is also the queue: corners appended at the end are visited later by the same loop.
    // It goes by index because push_back may move the elements, and the search for duplicates is
    // what ends the walk when the pieces form a ring.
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

// The first empty corner other than `start` that a depth-first walk along p's pieces arrives at,
// each piece used at most once per path. It stops at the first find, so it only wanders while the
// corners are all taken.
std::optional<TPoint> FirstFreeCorner(const TGame& game, int p, TPoint start, TPoint corner,
                                      std::vector<TSide>& walked) {
    for (TPoint next : OwnWays(game, p, corner)) {
        // Without this test the walk would go straight back over the piece it came by and never
        // end.
        if (std::ranges::any_of(walked, [&](const TSide& side) { return OnSide(side, corner, next); }))
            continue;
        // A neighbour is tested before the walk goes past it, but a whole branch is finished
        // before the next begins. A free corner three pieces down the first branch is therefore
        // found ahead of a free direct neighbour on the second.
        if (next != start && IsEmpty(game, next))
            return next;
        walked.push_back({corner, next});
        const auto found = FirstFreeCorner(game, p, start, next, walked);
        // The piece belongs to the current path only; taking it off lets another branch use it.
        walked.pop_back();
        if (found)
            return found;
    }
    return std::nullopt;
}

constexpr char NotHereText[] = "Robber or pirate is not here.";

bool RobberOrPirateNear(const TGame& game, TPoint corner) {
    return std::ranges::any_of(CornerTiles(corner), [&](TPoint t) {
        const TTile& tile = TileAt(game.Tiles, t);
        return tile.Robber || tile.Pirate;
    });
}

// The knight of p on the corner: its slot 1..6, or 0 when there is none.
int OwnKnightSlot(const TGame& game, int p, TPoint corner) {
    // The owner is compared first, so another player's knight gives 0 just as an empty corner
    // does.
    const TCorner& c = CornerAt(game.Corners, corner);
    return c.Owner == p ? KnightSlotAt(c) : 0;
}

constexpr char NoKnightsLeftError[] = "Sync Error; no more knights left.";
constexpr char InvalidStrengthError[] = "Sync Error; invalid knight-strength.";
constexpr char NoSuchKnightError[] = "Sync Error; there is no knight of this player here.";
constexpr char InactiveKnightError[] = "Sync Error; this knight is not active.";

void Highlight(TEffect& effect, const TGame& game, int p, TPoint corner) {
    if (!game.IsLocal(p))
        effect.Highlight(CornerPixel(corner));
}

// A player and a corner of the board; a refusal names what is not.
TVerdict CheckPlayerAndCorner(const TGame& game, int p, TPoint corner) {
    // Both tests come before any lookup by seat or corner, so code that runs after an accepted
    // verdict may use p and the corner as indices.
    if (!game.IsSeat(p))
        return TVerdict::Refuse(SyncErrorUnknownPlayer);
    if (!IsPlayableCorner(corner))
        return TVerdict::Refuse(SyncErrorOffTheBoard);
    return TVerdict::Accept();
}

// As above, and p's knight stands on the corner.
TVerdict CheckOwnKnight(const TGame& game, int p, TPoint corner) {
    if (TVerdict verdict = CheckPlayerAndCorner(game, p, corner); !verdict.Accepted())
        return verdict;
    return OwnKnightSlot(game, p, corner) == 0 ? TVerdict::Refuse(NoSuchKnightError) : TVerdict::Accept();
}

// The slot a knight of the level takes from these slots: the first free one of the level, or 0.
int FreeSlot(const TKnightSlots& knights, int level) {
    // The lower slot is tried first, so the same slots and level give the same result on every
    // program. The level must already be known to be 1 to 3.
    for (int slot : {2 * level - 1, 2 * level})
        if (!Slot(knights, slot).Placed)
            return slot;
    return 0;
}

// Places p's knight with the slots given (the player's own, or a copy in which an upgraded knight
// has already left its slot), carrying over the marks of this turn.
TEffect Place(TGame& game, int p, int slot, bool active, TPoint corner, TKnightSlots knights,
              TKnightSlot marks) {
    // The whole slot is rewritten, which also wipes marks left by a knight that stood in it
    // earlier. A new knight brings default marks, an upgraded one those of its old slot.
    Slot(knights, slot) = {.Placed = true,
                           .Active = active,
                           .UsedThisTurn = marks.UsedThisTurn,
                           .PromotedThisTurn = marks.PromotedThisTurn};
    // Storing the whole set at once also frees the old slot of an upgraded knight, which so far
    // was cleared only in the copy.
    game.Player(p).Knights = knights;
    TCorner& c = game.Corners[corner];
    // The level is read back from the slot, so corner and slot cannot disagree: slot 4 gives a
    // level 2 piece.
    c.Piece = KnightPiece(KnightSlotStrength(slot), active);
    c.Owner = static_cast<std::int8_t>(p);
    c.KnightSlot = static_cast<std::uint8_t>(slot);
    TEffect effect;
    effect.Redraw();
    Highlight(effect, game, p, corner);
    effect.Sound(soBuildKnight);
    return effect;
}

// p's slots once the knight in `slot` has left it, marked as promoted for one a level up: the mark
// goes with it to the new slot.
TKnightSlots PromotedSlots(const TGame& game, int p, int slot) {
    // Changing a copy lets CheckUpgradeKnight try the promotion on a const game; nothing reaches
    // the player until Place stores the slots.
    TKnightSlots knights = game.Player(p).Knights;
    TKnightSlot& old = Slot(knights, slot);
    old.PromotedThisTurn = true;
    old.Placed = false;
    return knights;
}

} // namespace

TVerdict ValidateKnight(const TGame& game, int p, int level, TPoint corner, const TResourceCounts& price) {
    // Without a corner there is nothing to look up, so this returns before the board is read.
    if (corner == NoPoint)
        return TVerdict::Refuse("aim better");
    const TPlayer& player = game.Player(p);
    // Each failing test below overwrites the message before it, so the last one decides the text.
    // An occupied corner that none of p's routes touches is reported as unconnected, not as
    // occupied.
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
    // Here the first failing rule decides the text, unlike in ValidateKnight. The order also
    // protects the slot lookup, which is reached only with a slot from 1 to 4.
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
    // With no message so far the slot is 1 to 4, so the level asked for is 2 or 3. A knight in
    // slot 2 needs slot 3 or 4 to be free.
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
        // When both tests fail, the price text replaces the one about the owner.
        std::string message;
        if (c.Owner != p)
            message = "This is not your Knight";
        if (!player.CanAfford(price))
            message = "You cannot afford to activate this Knight";
        return Verdict(message);
    }
    // Reached when no knight stands here, and also when the slot looked at is already active.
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
    // ActivateKnight sets this mark together with Active, so a knight activated this turn stops
    // here. One that has moved or chased the robber was made inactive and already stops at the
    // test above.
    if (knight.UsedThisTurn)
        return TVerdict::Refuse("You cannot use a knight which has been activated this turn.");
    return TVerdict::Accept();
}

TVerdict ValidateKnightTarget(const TGame& game, int p, TPoint from, TPoint to) {
    // Choosing the knight's own corner passes here, but CheckKnightMove refuses it, so this answer
    // alone does not mean that a move can follow.
    if (to == from)
        return TVerdict::Accept();
    if (!IsReachable(game, p, from, to))
        return TVerdict::Refuse("You cannot reach this place");
    const TCorner& target = CornerAt(game.Corners, to);
    // This must come before the slot test, because a building has no knight slot and would
    // otherwise pass as a free corner.
    if (IsBuilding(target.Piece))
        return TVerdict::Refuse("This place is occupied");
    const int defender = KnightSlotAt(target);
    if (defender == 0)
        return TVerdict::Accept();
    if (target.Owner == p)
        return TVerdict::Refuse("You cannot drive away your own knights");
    const int attacker = KnightSlotAt(CornerAt(game.Corners, from));
    // Equal strength is not enough: a level 2 knight in slot 3 drives away one in slot 1 or 2, but
    // not one in slot 4.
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
    // No strength is compared and no knight of p is needed; a single route piece of p ending at
    // the corner is enough.
    if (!TouchesOwnRoute(game, p, corner))
        return TVerdict::Refuse("You cannot reach this knight");
    return TVerdict::Accept();
}

TVerdict ValidateRelocation(const TGame& game, int p, TPoint origin, TPoint to) {
    if (to == origin)
        return TVerdict::Refuse("You must move it to a different locaion");
    // The corner is tested for being on the board before the walk and before IsEmpty reads it.
    if (!IsPlayableCorner(to) || !IsReachable(game, p, origin, to))
        return TVerdict::Refuse("You cannot reach this place");
    if (!IsEmpty(game, to))
        return TVerdict::Refuse("This place is occupied");
    return TVerdict::Accept();
}

TVerdict ValidateChaseRobber(const TGame& game, int p, TPoint corner) {
    // Ownership, activity and the mark of this turn are settled first, so the text about the
    // robber appears only for a knight that could act.
    if (TVerdict use = ValidateUseKnight(game, p, corner); !use.Accepted())
        return use;
    return RobberOrPirateNear(game, corner) ? TVerdict::Accept() : TVerdict::Refuse(NotHereText);
}

bool IsReachable(const TGame& game, int p, TPoint from, TPoint to) {
    // The walk lists its start first, so a corner always counts as reachable from itself; callers
    // that need a real move must compare the two corners.
    const std::vector<TPoint> reached = ConnectedCorners(game, p, from);
    return std::ranges::find(reached, to) != reached.end();
}

// The knight that left the start is not to come back there, so the start never counts.
TCornerCount FreeReachableCorners(const TGame& game, int p, TPoint corner) {
    TCornerCount result;
    const std::vector<TPoint> reached = ConnectedCorners(game, p, corner);
    // The list always holds the start as its first element, so skipping one is valid even when p
    // has no piece here.
    result.Count = static_cast<int>(
        std::count_if(reached.begin() + 1, reached.end(), [&](TPoint c) { return IsEmpty(game, c); }));
    if (result.Count > 0) {
        std::vector<TSide> walked;
        // A count above zero guarantees that the depth-first walk finds a corner, so the result
        // may be dereferenced. With a count of zero, First stays NoPoint.
        result.First = *FirstFreeCorner(game, p, corner, corner, walked);
    }
    return result;
}

TCornerCount FreeRouteEnds(const TGame& game, int p, TPoint except) {
    TCornerCount result;
    // Pieces that meet share a corner, so the ends already counted are remembered. Two pieces A-B
    // and B-C with all corners empty give 3, not 4.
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
            // Only the first end counted is kept, so First follows the order of the route list.
            if (result.Count++ == 0)
                result.First = end;
        }
    }
    return result;
}

bool HasKnightOnBoard(const TPlayer& player) {
    return std::ranges::any_of(player.Knights, [](const TKnightSlot& slot) { return slot.Placed; });
}

TEffect SetKnightsActive(TGame& game, int owner, bool active) {
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y) {
            TCorner& corner = game.Corners[{x, y}];
            const int slot = KnightSlotAt(corner);
            // The seat test guards the player lookup below, and asking for the slot as well as the
            // piece keeps slot - 1 from going below zero.
            if (!IsKnight(corner.Piece) || slot == 0 || !game.IsSeat(corner.Owner) ||
                (owner != AllOwners && corner.Owner != owner))
                continue;
            TKnightSlot& knight = game.Player(corner.Owner).Knights[static_cast<std::size_t>(slot - 1)];
            knight.Active = active;
            // Knights activated here count as used, so ValidateUseKnight holds them back until the
            // mark is cleared; making them inactive clears it.
            knight.UsedThisTurn = active;
            corner.Piece = KnightPiece(KnightSlotStrength(slot), active);
        }
    TEffect effect;
    effect.Redraw();
    return effect;
}

std::optional<TBoardKnight> KnightAt(const TGame& game, TPoint corner) {
    const TCorner& c = CornerAt(game.Corners, corner);
    const int slot = KnightSlotAt(c);
    // The owner is used as an index on the next line, so a corner whose owner is not a seat gives
    // no knight.
    if (slot == 0 || !game.IsSeat(c.Owner))
        return std::nullopt;
    return TBoardKnight{c.Owner, slot, Slot(game.Player(c.Owner).Knights, slot).Active};
}

TVerdict CheckPlaceKnight(const TGame& game, int p, int level, TPoint corner) {
    if (TVerdict verdict = CheckPlayerAndCorner(game, p, corner); !verdict.Accepted())
        return verdict;
    // FreeSlot computes slot numbers from the level without testing it, so the range has to be
    // settled before it is called.
    if (level < 1 || level > 3)
        return TVerdict::Refuse(InvalidStrengthError);
    // A knight never takes the place of a building or of another knight, which would be lost.
    if (!IsEmpty(game, corner))
        return TVerdict::Refuse(SyncErrorCornerTaken);
    if (FreeSlot(game.Player(p).Knights, level) == 0)
        return TVerdict::Refuse(NoKnightsLeftError);
    return TVerdict::Accept();
}

TEffect PlaceKnight(TGame& game, int p, int level, bool active, TPoint corner) {
    if (TVerdict verdict = CheckPlaceKnight(game, p, level, corner); !verdict.Accepted())
        return TEffect::Refused(verdict);
    // The slots are passed by value: Place changes its own copy and then stores it over the
    // player's.
    return Place(game, p, FreeSlot(game.Player(p).Knights, level), active, corner, game.Player(p).Knights, {});
}

TVerdict CheckUpgradeKnight(const TGame& game, int p, TPoint corner) {
    if (TVerdict verdict = CheckPlayerAndCorner(game, p, corner); !verdict.Accepted())
        return verdict;
    const int slot = KnightSlotAt(game.Corners[corner]);
    if (slot == 0 || slot >= 5)
        return TVerdict::Refuse(InvalidStrengthError);
    if (game.Corners[corner].Owner != p)
        return TVerdict::Refuse(NoSuchKnightError);
    // The slot being left belongs to the level below, so it never makes room for the upgraded
    // knight; one of the two slots a level up must be free already.
    if (FreeSlot(PromotedSlots(game, p, slot), KnightSlotStrength(slot) + 1) == 0)
        return TVerdict::Refuse(NoKnightsLeftError);
    return TVerdict::Accept();
}

TEffect UpgradeKnight(TGame& game, int p, TPoint corner) {
    if (TVerdict verdict = CheckUpgradeKnight(game, p, corner); !verdict.Accepted())
        return TEffect::Refused(verdict);
    const int slot = KnightSlotAt(game.Corners[corner]);
    const TKnightSlots knights = PromotedSlots(game, p, slot);
    // This refers to the copy, where the knight is already marked as promoted, so the mark travels
    // to the new slot. An active knight in slot 1 with slot 3 free ends in slot 3, active and
    // promoted, while slot 1 is no longer placed.
    const TKnightSlot& old = Slot(knights, slot);
    return Place(game, p, FreeSlot(knights, KnightSlotStrength(slot) + 1), old.Active, corner, knights, old);
}

TVerdict CheckActivateKnight(const TGame& game, int p, TPoint corner) {
    return CheckOwnKnight(game, p, corner);
}

TEffect ActivateKnight(TGame& game, int p, TPoint corner) {
    if (TVerdict verdict = CheckActivateKnight(game, p, corner); !verdict.Accepted())
        return TEffect::Refused(verdict);
    const int slot = OwnKnightSlot(game, p, corner);
    // Corner and slot both record the activity and must change together: the piece is what the
    // board holds, the slot is what the checks read.
    game.Corners[corner].Piece = KnightPiece(KnightSlotStrength(slot), true);
    TKnightSlot& knight = Slot(game.Player(p).Knights, slot);
    knight.Active = true;
    knight.UsedThisTurn = true;
    TEffect effect;
    effect.Redraw();
    Highlight(effect, game, p, corner);
    effect.Sound(soActivateKnight);
    return effect;
}

TVerdict CheckKnightMove(const TGame& game, int p, TPoint from, TPoint to) {
    if (TVerdict verdict = CheckOwnKnight(game, p, from); !verdict.Accepted())
        return verdict;
    // ValidateKnightTarget accepts the knight's own corner, so that case has to be refused here.
    // MoveKnight would otherwise remove the knight it is about to move.
    if (!IsPlayableCorner(to) || to == from)
        return TVerdict::Refuse(SyncErrorOffTheBoard);
    if (!Slot(game.Player(p).Knights, OwnKnightSlot(game, p, from)).Active)
        return TVerdict::Refuse(InactiveKnightError);
    if (TVerdict target = ValidateKnightTarget(game, p, from, to); !target.Accepted())
        return TVerdict::Refuse("Sync Error; " + target.Message);
    return TVerdict::Accept();
}

TEffect MoveKnight(TGame& game, int p, TPoint from, TPoint to) {
    if (TVerdict verdict = CheckKnightMove(game, p, from, to); !verdict.Accepted())
        return TEffect::Refused(verdict);
    // A defender's slot is found through the corner, so it must be freed before the corner is
    // overwritten; otherwise it would stay placed with no knight on the board. On an empty corner
    // this does nothing. The result is dropped, so a caller that needs the driven knight must read
    // it with KnightAt beforehand.
    RemoveKnight(game, to);
    const int slot = OwnKnightSlot(game, p, from);
    TCorner& target = game.Corners[to];
    TCorner& origin = game.Corners[from];
    target.KnightSlot = static_cast<std::uint8_t>(slot);
    origin.KnightSlot = 0;
    TKnightSlot& knight = Slot(game.Player(p).Knights, slot);
    // The knight keeps its slot and so its level; what the move costs is its activity, and it has
    // to be activated again before it can act.
    knight.Active = false;
    knight.UsedThisTurn = true;
    target.Piece = KnightPiece(KnightSlotStrength(slot), false);
    target.Owner = static_cast<std::int8_t>(p);
    origin.Piece = cpNothing;
    origin.Owner = -1;
    TEffect effect;
    effect.Redraw();
    effect.Sound(soMoveKnight);
    return effect;
}

TVerdict CheckChaseRobber(const TGame& game, int p, TPoint corner) {
    if (TVerdict verdict = CheckOwnKnight(game, p, corner); !verdict.Accepted())
        return verdict;
    // CheckOwnKnight has made sure that the slot is not 0, so it can be looked up here.
    if (!Slot(game.Player(p).Knights, OwnKnightSlot(game, p, corner)).Active)
        return TVerdict::Refuse(InactiveKnightError);
    if (!RobberOrPirateNear(game, corner))
        return TVerdict::Refuse(std::string("Sync Error; ") + NotHereText);
    return TVerdict::Accept();
}

TEffect ChaseRobberWithKnight(TGame& game, int p, TPoint corner) {
    if (TVerdict verdict = CheckChaseRobber(game, p, corner); !verdict.Accepted())
        return TEffect::Refused(verdict);
    const int slot = OwnKnightSlot(game, p, corner);
    TKnightSlot& knight = Slot(game.Player(p).Knights, slot);
    game.Corners[corner].Piece = KnightPiece(KnightSlotStrength(slot), false);
    knight.Active = false;
    knight.UsedThisTurn = true;
    // The corner is stored on every program, while the prompt below goes only to the one whose
    // player owns the knight.
    game.ChaseCorner = corner;
    TEffect effect;
    if (game.IsLocal(p))
        effect.Prompt = TBoardMode::Robber;
    return effect;
}

std::optional<TBoardKnight> RemoveKnight(TGame& game, TPoint corner) {
    const std::optional<TBoardKnight> knight = KnightAt(game, corner);
    if (!knight)
        return knight;
    // Only Placed is cleared; the other marks stay until Place rewrites the slot. The returned
    // copy was taken beforehand, so it still tells the owner, slot and activity.
    Slot(game.Player(knight->Owner).Knights, knight->Slot).Placed = false;
    TCorner& c = game.Corners[corner];
    c.Owner = -1;
    c.Piece = cpNothing;
    c.KnightSlot = 0;
    return knight;
}

} // namespace kelvo
