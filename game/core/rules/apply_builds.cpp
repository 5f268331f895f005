/*
 * Carries out build messages on this program's copy of the game. Each build function first runs a
 * check on seat and position, then looks at what stands there, and returns a refusal before
 * touching anything; after that it changes the board, the player's stock of pieces and the score,
 * and collects redraw, log, sound, highlight and prompts in a TEffect. The turn number steers much
 * of this: turns 1 and 2 are the set-up, where corners are recorded and starting resources dealt,
 * and later turns bring discovery yields and island bonuses. No function here takes the resources
 * a build costs. ResetGameState comes before seating, SetHandLimitBase after it.
 */
#include "rules/apply_builds.h"

#include "rules/build_checks.h"
#include "rules/production.h"

#include <algorithm>

namespace kelvo {

namespace {

// Texts of builds that do not fit this program's board.
constexpr const char* SideTaken = "Sync Error; there is already a road or ship here.";
constexpr const char* NoShipToLift = "Sync Error; there is no ship of this player here.";
constexpr const char* NothingToUpgrade = "Sync Error; no settlement of this player to turn into a city.";
constexpr const char* NoCityForWalls = "Sync Error; no city of this player without citywalls.";
constexpr const char* NoCityToSabotage = "Sync Error; no city to sabotage.";
constexpr const char* NoCityForMetropolis = "Sync Error; no city of this player to turn into a metropole.";
constexpr const char* InvalidTrack = "Sync Error; invalid city-development.";
constexpr const char* TrackComplete = "Sync Error; maximum level reached.";
constexpr const char* NotOwnCity = "Sync Error; this city belongs to another player.";

// Both ends count as tracks. The same number later serves as index into CityLevel and
// MetropolisOwner and is cast to a corner piece, so it has to pass here before any of those uses.
bool IsTrack(int track) {
    return track >= FirstCommodity && track <= LastCommodity;
}

// Tests the seat before the side, so a message with both wrong is reported as an unknown player.
// It says nothing about what lies on the side; CheckFreeSide and ApplyLiftShip look that up
// themselves.
TVerdict CheckSide(const TGame& game, int p, TPoint a, TPoint b) {
    if (!game.IsSeat(p))
        return TVerdict::Refuse(SyncErrorUnknownPlayer);
    if (!IsBoardSide(a, b))
        return TVerdict::Refuse(SyncErrorOffTheBoard);
    return TVerdict::Accept();
}

// A new road or ship needs a free side.
TVerdict CheckFreeSide(const TGame& game, int p, TPoint a, TPoint b) {
    if (TVerdict verdict = CheckSide(game, p, a, b); !verdict.Accepted())
        return verdict;
    // FindRoute gives the seat of the route's owner, so 0 is already a taken side and only a
    // negative result means free. Roads and ships of every player block alike.
    if (FindRoute(game.Routes, a, b) >= 0)
        return TVerdict::Refuse(SideTaken);
    return TVerdict::Accept();
}

TVerdict CheckCorner(const TGame& game, int p, TPoint c) {
    if (!game.IsSeat(p))
        return TVerdict::Refuse(SyncErrorUnknownPlayer);
    if (!IsPlayableCorner(c))
        return TVerdict::Refuse(SyncErrorOffTheBoard);
    return TVerdict::Accept();
}

// Changes the score through SetScore instead of writing the field. Negative points take away, as
// when a metropolis moves or a city is reduced.
void AddScore(TPlayer& player, int points) {
    player.SetScore(player.Score + points);
}

// The common ending: redraw, draw attention to another player's action, sound.
void Finish(TEffect& effect, const TGame& game, int p, TPoint pixel, TEventSound sound) {
    effect.Redraw();
    if (!game.IsLocal(p))
        effect.Highlight(pixel);
    effect.Sound(sound);
}

// Lays the piece and discovers the tiles at both ends; the discoveries yield only in normal play.
TEffect LayRoute(TGame& game, int p, TPoint a, TPoint b, bool ship) {
    AddRoute(game.Routes, a, b, p, ship);
    // Neighbouring corners share tiles. The first call turns the shared ones face up, so the
    // second finds them visible and does not count them again; adding the two results is therefore
    // right.
    TResourceCounts found = Discover(game, a);
    const TResourceCounts atB = Discover(game, b);
    // The sum is made in int and capped before it goes back into the 8-bit entry. The loop starts
    // at 0 so that the gold tiles of both ends are added as well.
    for (std::size_t kind = 0; kind <= LastRawMaterial; ++kind)
        found[kind] = static_cast<std::int8_t>(std::min(found[kind] + atB[kind], MaxResourceCount));
    // Entry 0 counts gold tiles, not a resource. It is moved out and cleared so that AddResources
    // books only real resources and the gold is owed as free choices.
    const int gold = found[0];
    found[0] = 0;
    TEffect outcome;
    // Only the yield depends on the rule and the turn. The tiles are face up by now in either
    // case, so a tile uncovered during set-up yields nothing later on.
    if (game.GameRules.ResourcesOnDiscover && game.TurnNumber > 2) {
        game.Player(p).AddResources(found, 1);
        outcome.FreeChoices = OweFreeChoices(game, p, gold);
    }
    return outcome;
}

// Marks the island as settled by p (by everybody when only the first settler earns the bonus).
// True when the island is new to p; a corner without an island number (0..9) settles nothing.
bool SettleIsland(TGame& game, int p, int island) {
    if (island < 0 || island >= IslandCount)
        return false;
    const auto slot = static_cast<std::size_t>(island);
    // A reference into the player's flags: the old value must be read before it is set, or no
    // island would ever be new. The loop below may write the same flag again, which does no harm.
    bool& settled = game.Player(p).IslandsSettled[slot];
    const bool isNew = !settled;
    settled = true;
    if (game.GameRules.OnlyFirstGetsIslandBonus)
        for (TPlayer& player : game.Players)
            player.IslandsSettled[slot] = true;
    return isNew;
}

// Turn 1 fills slot 0 and turn 2 slot 1; on later turns nothing is stored, which also keeps the
// index within the two set-up slots.
void RecordSetupCorner(TGame& game, int p, TPoint c) {
    if (game.TurnNumber == 1 || game.TurnNumber == 2)
        game.Player(p).SetupCorners[static_cast<std::size_t>(game.TurnNumber - 1)] = c;
}

// The second set-up building yields one of each producing tile around it; gold is a free choice,
// returned for the local player.
int TakeStartingResources(TGame& game, int p, TPoint c) {
    TPlayer& player = game.Player(p);
    int gold = 0;
    // Each tile counts by itself, so two tiles of one kind give two of that resource. For example,
    // two grain tiles and one gold tile give 2 grain and one free choice.
    for (TPoint tile : CornerTiles(c)) {
        const TTileKind kind = game.Tiles[tile].Kind;
        if (kind == tkGold)
            ++gold;
        else if (IsProducingLand(kind))
            player.AddResource(TileResource[kind], 1);
    }
    return OweFreeChoices(game, p, gold);
}

} // namespace

// Averages x and y separately in whole numbers: corners at (100, 40) and (120, 61) give (110, 50).
TPoint SidePixel(TPoint a, TPoint b) {
    const TPoint pa = CornerPixel(a);
    const TPoint pb = CornerPixel(b);
    return {(pa.X + pb.X) / 2, (pa.Y + pb.Y) / 2};
}

TResourceCounts Discover(TGame& game, TPoint c) {
    TResourceCounts found = NoResources;
    for (TPoint t : CornerTiles(c)) {
        TTile& tile = game.Tiles[t];
        // Only a tile that is still face down is counted, so a second call on the same corner
        // returns zeros. Tiles that yield nothing are turned face up too, below, without an entry.
        if (!tile.Visible && (tile.Kind == tkGold || IsProducingLand(tile.Kind))) {
            auto& entry = found[tile.Kind == tkGold ? 0 : TileResource[tile.Kind]];
            entry = static_cast<std::int8_t>(std::min(entry + 1, MaxResourceCount));
        }
        tile.Visible = true;
    }
    return found;
}

TEffect ApplyRoad(TGame& game, int p, TPoint a, TPoint b) {
    if (TVerdict verdict = CheckFreeSide(game, p, a, b); !verdict.Accepted())
        return TEffect::Refused(verdict);
    TEffect outcome = LayRoute(game, p, a, b, false);
    TPlayer& player = game.Player(p);
    // The stock is lowered but not tested here, so whether a road was left has to be settled
    // before the message arrives.
    player.RoadsLeft -= 1;
    outcome.Log(player.GetPlayerName() + " builds road.");
    Finish(outcome, game, p, SidePixel(a, b), soBuildStreet);
    return outcome;
}

TEffect ApplyShip(TGame& game, int p, TPoint a, TPoint b) {
    if (TVerdict verdict = CheckFreeSide(game, p, a, b); !verdict.Accepted())
        return TEffect::Refused(verdict);
    // A ship build may be the second half of a move, so an accepted one ends the pending state. As
    // the check comes first, a refused ship leaves the move pending.
    game.ShipMovePending = false;
    TEffect outcome = LayRoute(game, p, a, b, true);
    TPlayer& player = game.Player(p);
    // For a moved ship this cancels the one that ApplyLiftShip put back, so the stock is the same
    // after the move as before it.
    player.ShipsLeft -= 1;
    outcome.Log(player.GetPlayerName() + " builds ship.");
    player.ShipsBuiltThisTurn.push_back({a, b});
    Finish(outcome, game, p, SidePixel(a, b), soBuildShip);
    return outcome;
}

TEffect ApplyLiftShip(TGame& game, int p, TPoint a, TPoint b) {
    if (TVerdict verdict = CheckSide(game, p, a, b); !verdict.Accepted())
        return TEffect::Refused(verdict);
    // FindRoute reports the owner and, through this flag, the type of route. Both are needed: a
    // road of p on this side has the right owner but cannot be lifted.
    bool isShip = false;
    if (FindRoute(game.Routes, a, b, &isShip) != p || !isShip)
        return TEffect::Refused(TVerdict::Refuse(NoShipToLift));
    RemoveRoute(game.Routes, a, b);
    TPlayer& player = game.Player(p);
    player.ShipsLeft += 1;
    player.ShipMovedThisTurn = true;
    TEffect effect;
    effect.Redraw();
    // Every copy removes the ship and notes the move, but only the mover's own program enters the
    // mode for placing it again and remembers where it came from.
    if (game.IsLocal(p)) {
        effect.Prompt = TBoardMode::MovedShip;
        game.ShipMovePending = true;
        game.LiftedShip = {a, b};
    }
    effect.Sound(soMoveShip);
    if (!game.IsLocal(p))
        effect.Highlight(SidePixel(a, b));
    return effect;
}

// Compares the message with the board and no more: neighbouring corners, connecting roads and the
// stock of settlements are not looked at.
TVerdict CheckSettlementInStep(const TGame& game, int p, TPoint c) {
    if (TVerdict verdict = CheckCorner(game, p, c); !verdict.Accepted())
        return verdict;
    if (game.Corners[c].Piece != cpNothing)
        return TVerdict::Refuse(SyncErrorCornerTaken);
    return TVerdict::Accept();
}

TEffect ApplySettlement(TGame& game, int p, TPoint c) {
    if (TVerdict verdict = CheckSettlementInStep(game, p, c); !verdict.Accepted())
        return TEffect::Refused(verdict);
    TCorner& corner = game.Corners[c];
    TPlayer& player = game.Player(p);
    TCornerPiece piece = cpSettlement;
    int points = 1;
    // SettleIsland has to stand first in this condition. It must mark the island during set-up as
    // well, where no bonus is due; with the turn tested first, set-up islands would stay unmarked
    // and earn a bonus later.
    if (SettleIsland(game, p, CornerIsland(game.Tiles, c)) && game.TurnNumber > 2) {
        player.IslandBonuses += 1;
        if (game.GameRules.NewIslandBonus) {
            piece = cpIslandSettlement;
            // IslandBonuses has just been raised, so it already counts this island. On the second
            // bonus island with the increasing rule, points become 1 + 2 = 3; without that rule
            // each new island gives 1 + 1 = 2.
            points += game.GameRules.IncreasingIslandBonus ? player.IslandBonuses : 1;
        }
    }
    corner.Piece = piece;
    corner.Owner = static_cast<std::int8_t>(p);
    TEffect outcome;
    outcome.Redraw();
    RecordSetupCorner(game, p, c);
    if (game.TurnNumber == 2)
        outcome.FreeChoices = TakeStartingResources(game, p, c);
    player.SettlementsLeft -= 1;
    AddScore(player, points);
    outcome.Log(player.GetPlayerName() + " builds settlement.");
    Finish(outcome, game, p, CornerPixel(c), soBuildVillage);
    return outcome;
}

TEffect ApplyCity(TGame& game, int p, TPoint c) {
    if (TVerdict verdict = CheckCorner(game, p, c); !verdict.Accepted())
        return TEffect::Refused(verdict);
    TCorner& corner = game.Corners[c];
    // A sabotaged city passes here as well, because its repair arrives as a city build on the same
    // corner.
    const bool ownSettlementOrRuin =
        corner.Owner == p && (corner.Piece == cpSettlement || corner.Piece == cpIslandSettlement ||
                              corner.Piece == cpSabotagedCity);
    // Only in the set-up turns may a city go on an empty corner; from turn 3 on it needs a piece
    // of p beneath it.
    const bool setupCity = corner.Piece == cpNothing && game.TurnNumber <= 2;
    if (!ownSettlementOrRuin && !setupCity)
        return TEffect::Refused(TVerdict::Refuse(NothingToUpgrade));
    TPlayer& player = game.Player(p);
    // Must be read before the flag is cleared below; the stock, score and log text further down
    // all depend on it.
    const bool repaired = corner.Sabotaged;
    corner.Piece = cpCity;
    corner.Sabotaged = false;
    corner.Owner = static_cast<std::int8_t>(p);
    TEffect outcome;
    outcome.Redraw();
    RecordSetupCorner(game, p, c);
    if (game.TurnNumber == 2) {
        outcome.FreeChoices = TakeStartingResources(game, p, c);
        // The result is dropped because set-up earns no island bonus; the call is made for the
        // mark it leaves.
        SettleIsland(game, p, CornerIsland(game.Tiles, c));
    } else if (!repaired) {
        player.SettlementsLeft += 1;
    }
    // Sabotage takes neither the piece nor its points from the owner, so a repair must not charge
    // or score the city again.
    if (!repaired) {
        player.CitiesLeft -= 1;
        AddScore(player, 1);
    }
    // A city set on an empty corner has no settlement point beneath it, so it gets 1 above and 1
    // here, 2 in all. A later upgrade gets just the 1, on top of the settlement's point.
    if (game.TurnNumber == 1 || game.TurnNumber == 2)
        AddScore(player, 1);
    outcome.Log(player.GetPlayerName() + (repaired ? " repairs city." : " builds city."));
    Finish(outcome, game, p, CornerPixel(c), soBuildCity);
    return outcome;
}

TEffect ApplyCityWalls(TGame& game, int p, TPoint c) {
    if (TVerdict verdict = CheckCorner(game, p, c); !verdict.Accepted())
        return TEffect::Refused(verdict);
    TCorner& corner = game.Corners[c];
    // The test for existing walls allows one set per city, so a repeated message is refused and
    // cannot lower the stock twice.
    if (corner.Owner != p || !IsCity(corner.Piece) || corner.Walls)
        return TEffect::Refused(TVerdict::Refuse(NoCityForWalls));
    corner.Walls = true;
    TPlayer& player = game.Player(p);
    player.CityWallsLeft -= 1;
    TEffect effect;
    effect.Log(player.GetPlayerName() + " builds citywalls.");
    Finish(effect, game, p, CornerPixel(c), soBuildCityWalls);
    return effect;
}

TEffect ApplySabotage(TGame& game, int actor, TPoint c) {
    if (TVerdict verdict = CheckCorner(game, actor, c); !verdict.Accepted())
        return TEffect::Refused(verdict);
    TCorner& corner = game.Corners[c];
    // The owner must be a seat because the log names that player. The actor is not compared with
    // the owner.
    if (!IsPlainCity(corner.Piece) || !game.IsSeat(corner.Owner))
        return TEffect::Refused(TVerdict::Refuse(NoCityToSabotage));
    // Owner, walls, stock and score stay as they are; ApplyCity relies on this when it repairs.
    corner.Piece = cpSabotagedCity;
    corner.Sabotaged = true;
    TEffect effect;
    effect.Log("City of " + game.PlayerName(corner.Owner) + " sabotaged. (repair: 1 wood + 1 ore)");
    Finish(effect, game, actor, CornerPixel(c), soBarbariansWin);
    return effect;
}

TEffect ApplyMetropolis(TGame& game, int p, int track, TPoint c) {
    // The kind is checked before anything changes: with another kind the demotion below would
    // turn settlements or knights into cities.
    if (!IsTrack(track))
        return TEffect::Refused(TVerdict::Refuse("Invalid Metropole-kind"));
    if (TVerdict verdict = CheckCorner(game, p, c); !verdict.Accepted())
        return TEffect::Refused(verdict);
    TCorner& corner = game.Corners[c];
    // A corner that already holds this very metropolis is accepted too. The loop below first turns
    // it into a city, and the line after the loop makes it the metropolis again.
    if (corner.Owner != p || (!IsPlainCity(corner.Piece) && corner.Piece != track))
        return TEffect::Refused(TVerdict::Refuse(NoCityForMetropolis));
    // At most one metropolis of a track may stand, so the whole board is searched and any earlier
    // one falls back to a city. This has to run before the new one is placed, or it would be
    // demoted as well.
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            if (TCorner& other = game.Corners[{x, y}]; other.Piece == track)
                other.Piece = cpCity;
    corner.Piece = static_cast<TCornerPiece>(track);
    corner.Owner = static_cast<std::int8_t>(p);
    TEffect effect;
    effect.Redraw();
    const int holder = game.MetropolisOwner[track];
    // Points move only when the holder changes: the new one gains 2 and the old one loses 2. If p
    // already holds the track, the metropolis merely changes place. The seat test covers the -1
    // that stands for no holder yet.
    if (holder != p) {
        AddScore(game.Player(p), 2);
        if (game.IsSeat(holder))
            AddScore(game.Player(holder), -2);
        game.MetropolisOwner[track] = static_cast<std::int8_t>(p);
    }
    effect.Log(game.PlayerName(p) + " builds Metropole.");
    Finish(effect, game, p, CornerPixel(c), soBuildMetropole);
    return effect;
}

TEffect ApplyImprovement(TGame& game, int p, int track) {
    if (!game.IsSeat(p))
        return TEffect::Refused(TVerdict::Refuse(SyncErrorUnknownPlayer));
    if (!IsTrack(track))
        return TEffect::Refused(TVerdict::Refuse(InvalidTrack));
    TPlayer& player = game.Player(p);
    const int old = player.CityLevel[track];
    if (old >= 5)
        return TEffect::Refused(TVerdict::Refuse(TrackComplete));
    // The level rises on every copy, while the metropolis itself is placed later by
    // ApplyMetropolis, once the improver has chosen a city.
    player.SetCityLevel(track, old + 1);
    TEffect outcome;
    // Only the improver's program asks for the city; every other program hears the improvement.
    if (game.IsLocal(p) && WinsMetropolis(game, p, track, old + 1)) {
        outcome.Prompt = TBoardMode::Metropolis;
        outcome.MetropolisTrack = track;
    } else {
        outcome.Sound(soIncreaseCityLevel);
    }
    return outcome;
}

TEffect ReduceCity(TGame& game, int p, TPoint c) {
    if (TVerdict verdict = CheckCorner(game, p, c); !verdict.Accepted())
        return TEffect::Refused(verdict);
    TCorner& corner = game.Corners[c];
    if (corner.Piece < cpCity || corner.Piece > cpSabotagedCity)
        return {};
    if (corner.Owner != p)
        return TEffect::Refused(TVerdict::Refuse(NotOwnCity));
    TPlayer& player = game.Player(p);
    // Takes the city's full 2 points; if a settlement replaces it, 1 comes back below, a net loss
    // of 1. Without a settlement in stock the corner stays empty and the loss is 2.
    AddScore(player, -2);
    // The walls return to the stock before the flag is cleared; in the other order they would be
    // lost to the player.
    if (corner.Walls)
        player.CityWallsLeft += 1;
    corner.Walls = false;
    corner.Sabotaged = false;
    corner.Owner = -1;
    corner.Piece = cpNothing;
    if (player.SettlementsLeft > 0) {
        corner.Piece = cpSettlement;
        corner.Owner = static_cast<std::int8_t>(p);
        player.SettlementsLeft -= 1;
        player.CitiesLeft += 1;
        AddScore(player, 1);
    }
    TEffect effect;
    effect.Sound(soBuildVillage);
    effect.Redraw();
    if (!game.IsLocal(p))
        effect.Highlight(CornerPixel(c));
    return effect;
}

void ResetGameState(TGame& game) {
    game.BarbarianDistance = 7;
    game.PendingRelocations.clear();
    game.TurncoatVictim = -1;
    game.TurncoatCode = 0;
    game.DiceChosen = false;
    ClearRoutes(game.Routes);
    game.MetropolisOwner.Fill(-1);
    game.NetState = 2;
    game.ActivePlayer = 0;
    // Turn 1 is the first set-up turn, on which the corner recording and the set-up city depend.
    game.TurnNumber = 1;
    game.TradeInitiator = -1;
    // No turn or seat is -1, so BankTradeRefusal finds no fleet in play until one is really set.
    game.MerchantFleetTurn = {-1, -1};
    game.Players.clear();
}

void SetHandLimitBase(TGame& game) {
    const auto seated = game.Players.size();
    // Up to 4 players give 7, 5 or 6 give 9, and 7 or more give 11. Called before seating, it
    // would count no players and always give 7.
    game.HandLimitBase = seated > 6 ? 11 : seated > 4 ? 9 : 7;
}

} // namespace kelvo
