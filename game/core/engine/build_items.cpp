/*
 * Describes every purchase and piece action as one row of a table, and checks and runs them all by
 * the same path. A row gives the place it needs, its price, its rule check, any bonus, a local
 * preparation and the message to send. CheckBuild only judges, for the menu, while RunBuild judges
 * again and then carries the action out. An empty price means nothing is paid, either because a
 * bonus holds or because the action has no cost.
 */
#include "engine/build_items.h"

#include "engine/commands.h"
#include "ports/game_ui.h"
#include "rules/build_checks.h"
#include "rules/card_rules.h"
#include "rules/knights.h"

#include <utility>

namespace kelvo {

namespace {

// Looks the player up by the local seat, so a program without a seat must be stopped before this
// is called, as CheckRow does.
const TPlayer& LocalSeat(const TGame& game) {
    return game.Player(game.LocalPlayer);
}

// The favours of played cards that builds spend.
constexpr TBuildBonus FreeRoutes{
    .Holds = [](const TGame& game) { return game.FreeRoadsLeft > 0; },
    .Spend = [](TGame& game) { game.FreeRoadsLeft -= 1; },
};
// The player's own favours are shared: every copy spends them as it applies the build (referee.h).
constexpr TBuildBonus Medicine{
    .Holds = [](const TGame& game) { return LocalSeat(game).MedicineActive; },
};
// Without a Spend of its own, RunBuild leaves this favour untouched; it is used up when the build
// is applied.
constexpr TBuildBonus Engineer{
    .Holds = [](const TGame& game) { return LocalSeat(game).EngineerActive; },
};
// A count and not a flag, so the favour can cover more than one upgrade.
constexpr TBuildBonus FreeUpgrades{
    .Holds = [](const TGame& game) { return LocalSeat(game).FreeKnightUpgrades > 0; },
};

// The price, or nothing while `bonus` makes the build free.
TBuildPrice UnlessFree(const TBuildBonus& bonus, const TGame& game, const TResourceCounts& price) {
    // Free gives an empty price and not a price of zeros. RunBuild then makes no payment at all.
    return bonus.Holds(game) ? TBuildPrice{} : TBuildPrice{price};
}

// The build message 750 of the query's piece, on its corner or its side.
TMessagePayload PieceMessage(const TBuildQuery& q, int piece, std::uint8_t operation = boBuild) {
    return BuildMessage(q.Player, piece, q.A, q.B, operation);
}

// The knight actions sent from this table name one corner only, so the second point stays NoPoint.
TMessagePayload KnightMessage(const TBuildQuery& q, std::uint8_t subAction) {
    return TKnightMessage{SeatField(q.Player), subAction, 0, q.A, NoPoint};
}

TMessagePayload ImprovementMessage(const TBuildQuery& q, int track) {
    return TCityImprovementMessage{SeatField(q.Player), ByteField(track)};
}

// A missed side is refused without words, a missed corner with a hint. Rows placed Anywhere always
// pass, so they can be run wherever the mouse is.
TVerdict Aim(TBuildPlace place, const THover& at) {
    if (place == TBuildPlace::Side && !at.OnSide())
        return TVerdict::Refuse("");
    if (place == TBuildPlace::Corner && !at.OnOneCorner())
        return TVerdict::Refuse("aim better");
    return TVerdict::Accept();
}

// For a corner row A is the corner, and its check does not look at B. An empty price becomes
// NoResources, so a free build is checked as costing nothing.
TBuildQuery QueryOf(const TGame& game, const THover& at, const TBuildPrice& price) {
    return {game, game.LocalPlayer, at.Corners[0], at.Corners[1], price.value_or(NoResources)};
}

// The row's own check, where the mouse is aimed well.
TBuildCost CheckRow(const TGame& game, const TBuildRow& row, const THover& at) {
    // This comes before the price, because several price functions read the local player's own
    // record.
    if (!game.IsSeat(game.LocalPlayer))
        return {TVerdict::Refuse(""), {}};
    // Moving a ship, moving a knight and chasing the robber have no price function and get an
    // empty price.
    const TBuildPrice price = row.Price ? row.Price(game) : TBuildPrice{};
    return {row.Check(QueryOf(game, at, price)), price};
}

} // namespace

const TBuildRow& BuildRow(TBuildItem item) {
    using I = TBuildItem;
    using P = TBuildPlace;
    using S = TBuildShown;
    using Q = const TBuildQuery&;
    // A field left out of a row is empty, and RunBuild tests for that before using Bonus, Prepare
    // or Message. The city row differs from the other rows with a bonus: Medicine only chooses its
    // caption here, while CityPrice sets what is paid.
    static constexpr std::array<TBuildRow, BuildItemCount> Rows{{
        {.Item = I::Road,
         .Place = P::Side,
         .Shown = S::Always,
         .Caption = "Build road",
         .Bonus = &FreeRoutes,
         .BonusCaption = "Build road (FREE)",
         .Price = [](const TGame& g) { return UnlessFree(FreeRoutes, g, CostRoad); },
         .Check = [](Q q) { return ValidateRoad(q.Game, q.Player, q.A, q.B, q.Price); },
         .Message = [](Q q) { return PieceMessage(q, cpRoad); }},
        {.Item = I::Ship,
         .Place = P::Side,
         .Shown = S::WithShips,
         .Caption = "Build ship",
         .Bonus = &FreeRoutes,
         .BonusCaption = "Build ship (FREE)",
         .Price = [](const TGame& g) { return UnlessFree(FreeRoutes, g, CostShip); },
         .Check = [](Q q) { return ValidateShip(q.Game, q.Player, q.A, q.B, q.Price); },
         .Message = [](Q q) { return PieceMessage(q, cpShip); }},
        // Applying the lift asks the mover's program for the ship's new place.
        {.Item = I::MoveShip,
         .Place = P::Side,
         .Shown = S::WithShips,
         .Caption = "Move ship",
         .Check = [](Q q) { return ValidateMoveShip(q.Game, q.Player, q.A, q.B); },
         .Message = [](Q q) { return PieceMessage(q, cpShip, boLift); }},
        {.Item = I::Settlement,
         .Place = P::Corner,
         .Shown = S::Always,
         .Caption = "Build settlement",
         .Price = [](const TGame&) -> TBuildPrice { return CostSettlement; },
         .Check = [](Q q) { return ValidateSettlement(q.Game, q.Player, q.A, q.Price); },
         .Message = [](Q q) { return PieceMessage(q, cpSettlement); }},
        {.Item = I::City,
         .Place = P::Corner,
         .Shown = S::Always,
         .Caption = "Build city",
         .Bonus = &Medicine,
         .BonusCaption = "Build city (Medicine)",
         .Price = [](const TGame& g) -> TBuildPrice { return CityPrice(LocalSeat(g)); },
         .Check = [](Q q) { return ValidateCity(q.Game, q.Player, q.A, q.Price); },
         .Message = [](Q q) { return PieceMessage(q, cpCity); }},
        {.Item = I::CityWalls,
         .Place = P::Corner,
         .Shown = S::Veldrane,
         .Caption = "Build citywalls",
         .Bonus = &Engineer,
         .BonusCaption = "Build citywalls (FREE)",
         .Price = [](const TGame& g) { return UnlessFree(Engineer, g, CostCityWall); },
         .Check = [](Q q) { return ValidateCityWalls(q.Game, q.Player, q.A, q.Price); },
         .Message = [](Q q) { return PieceMessage(q, cpCityWalls); }},
        {.Item = I::Science,
         .Place = P::Anywhere,
         .Shown = S::Veldrane,
         .Caption = "Science (%d x paper)",
         .Price = [](const TGame& g) -> TBuildPrice { return ImprovementPrice(LocalSeat(g), rkPaper); },
         .Check = [](Q q) { return ValidateImprovement(q.Game, q.Player, rkPaper, q.Price); },
         .Message = [](Q q) { return ImprovementMessage(q, rkPaper); }},
        {.Item = I::Trade,
         .Place = P::Anywhere,
         .Shown = S::Veldrane,
         .Caption = "Trade (%d x cloth)",
         .Price = [](const TGame& g) -> TBuildPrice { return ImprovementPrice(LocalSeat(g), rkCloth); },
         .Check = [](Q q) { return ValidateImprovement(q.Game, q.Player, rkCloth, q.Price); },
         .Message = [](Q q) { return ImprovementMessage(q, rkCloth); }},
        {.Item = I::Politics,
         .Place = P::Anywhere,
         .Shown = S::Veldrane,
         .Caption = "Politics (%d x money)",
         .Price = [](const TGame& g) -> TBuildPrice { return ImprovementPrice(LocalSeat(g), rkCoins); },
         .Check = [](Q q) { return ValidateImprovement(q.Game, q.Player, rkCoins, q.Price); },
         .Message = [](Q q) { return ImprovementMessage(q, rkCoins); }},
        // A city built on a sabotaged city repairs it.
        {.Item = I::RepairCity,
         .Place = P::Corner,
         .Shown = S::Veldrane,
         .Caption = "Repair city",
         .Price = [](const TGame&) -> TBuildPrice { return CostRepairCity; },
         .Check = [](Q q) { return ValidateRepair(q.Game, q.Player, q.A, q.Price); },
         .Message = [](Q q) { return PieceMessage(q, cpCity); }},
        {.Item = I::Knight,
         .Place = P::Corner,
         .Shown = S::Veldrane,
         .Caption = "Build knight",
         .Price = [](const TGame&) -> TBuildPrice { return CostKnight; },
         .Check = [](Q q) { return ValidateKnight(q.Game, q.Player, 1, q.A, q.Price); },
         .Message = [](Q q) { return KnightMessage(q, ksBuild); }},
        {.Item = I::UpgradeKnight,
         .Place = P::Corner,
         .Shown = S::Veldrane,
         .Caption = "Upgrade knight",
         .Bonus = &FreeUpgrades,
         .BonusCaption = "Upgrade knight (FREE)",
         .Price = [](const TGame& g) { return UnlessFree(FreeUpgrades, g, CostKnight); },
         .Check = [](Q q) { return ValidateUpgradeKnight(q.Game, q.Player, q.A, q.Price); },
         .Message = [](Q q) { return KnightMessage(q, ksUpgrade); }},
        {.Item = I::ActivateKnight,
         .Place = P::Corner,
         .Shown = S::Veldrane,
         .Caption = "Activate knight",
         .Price = [](const TGame&) -> TBuildPrice { return CostActivateKnight; },
         .Check = [](Q q) { return ValidateActivateKnight(q.Game, q.Player, q.A, q.Price); },
         .Message = [](Q q) { return KnightMessage(q, ksActivate); }},
        // Nothing is sent yet: the next click names the knight's new corner.
        {.Item = I::MoveKnight,
         .Place = P::Corner,
         .Shown = S::Veldrane,
         .Caption = "Move knight",
         .Check = [](Q q) { return ValidateUseKnight(q.Game, q.Player, q.A); },
         .Prepare =
             [](TGame& g, TPoint corner) {
                 // Kept because the next click carries only the new corner. Escape clears it again
                 // when the player changes their mind.
                 g.KnightOrigin = corner;
                 g.SetMode(TBoardMode::MoveKnight);
             }},
        // Applying the chase asks the chaser's program where the robber goes.
        {.Item = I::ChaseRobber,
         .Place = P::Corner,
         .Shown = S::Veldrane,
         .Caption = "Chase robber",
         .Check = [](Q q) { return ValidateChaseRobber(q.Game, q.Player, q.A); },
         .Prepare = [](TGame& g, TPoint) { g.ChaseCorner = NoPoint; },
         .Message = [](Q q) { return KnightMessage(q, ksChaseRobber); }},
        // The host draws the card; the button stays off until it arrives.
        {.Item = I::DevelopmentCard,
         .Place = P::Anywhere,
         .Shown = S::Never,
         .Price = [](const TGame&) -> TBuildPrice { return CostDevelopmentCard; },
         .Check =
             [](Q q) {
                 // Out of turn the refusal has no text, and CheckBuyCard is not asked.
                 return q.Game.IsLocal(q.Game.ActivePlayer) ? CheckBuyCard(q.Game, q.Player)
                                                            : TVerdict::Refuse("");
             },
         .Prepare = [](TGame& g, TPoint) { g.SetButtons(g.ButtonMask & ~cbBuyCard); },
         .Message = [](Q q) -> TMessagePayload {
             return TCardMessage{SeatField(q.Player), Nobody, csBuy, dkDevelopment, 0, CardToBeDrawn};
         }},
    }};
    // BuildRow uses the item's number as the index, and the build menu walks the first
    // BuildMenuItemCount rows. CheckRow calls Check without testing it for null. A row that breaks
    // one of these rules stops the build.
    static_assert(
        [] {
            for (int i = 0; i < BuildItemCount; ++i) {
                const TBuildRow& row = Rows[static_cast<std::size_t>(i)];
                const bool onMenu = row.Shown != TBuildShown::Never;
                if (static_cast<int>(row.Item) != i || onMenu != (i < BuildMenuItemCount) || !row.Check)
                    return false;
            }
            return true;
        }(),
        "the rows follow the order of TBuildItem, the menu's items first, and each has its check");
    return Rows[static_cast<std::size_t>(item)];
}

// Empty both for a build that is free now and for an action that never costs anything; a caller
// cannot tell the two apart from this value.
TBuildPrice BuildPrice(const TGame& game, TBuildItem item) {
    const TBuildRow& row = BuildRow(item);
    return row.Price ? row.Price(game) : TBuildPrice{};
}

// Changes nothing and shows nothing, so the menu can call it for each item. The price is returned
// even when the aim is wrong.
TBuildCost CheckBuild(const TGame& game, TBuildItem item, const THover& at) {
    const TBuildRow& row = BuildRow(item);
    if (TVerdict aim = Aim(row.Place, at); !aim.Accepted())
        return {std::move(aim), BuildPrice(game, item)};
    return CheckRow(game, row, at);
}

// Aim and rules are judged before anything changes, so a refused action leaves the game as it was.
// After that the order matters: spend the bonus, prepare, send, pay.
TVerdict RunBuild(TGameSession& session, TBuildItem item, const THover& at) {
    TGame& game = session.Game;
    const TBuildRow& row = BuildRow(item);
    if (TVerdict aim = Aim(row.Place, at); !aim.Accepted())
        return ReportRefusal(game, std::move(aim), TRefusalSound::None);
    // The price is fixed here, before the bonus is spent, and used to the end. With one free road
    // left, spending it brings FreeRoadsLeft to 0; a price worked out after that would charge for
    // the road just built for free.
    const TBuildCost cost = CheckRow(game, row, at);
    if (!ReportRefusal(game, cost.Verdict).Accepted())
        return cost.Verdict;
    // Spent before sending, as everything the command changes here: the host applies it at once.
    if (row.Bonus && row.Bonus->Spend && row.Bonus->Holds(game))
        row.Bonus->Spend(game);
    // Runs before the message goes out. For a bought card this switches the button off first; done
    // after sending, it could switch off a button that the card's arrival had just brought back on
    // the host.
    if (row.Prepare)
        row.Prepare(game, at.Corner());
    // Moving a knight has no message: its work ends with Prepare, and the destination click does
    // the rest.
    if (row.Message) {
        session.Send(row.Message(QueryOf(game, at, cost.Price)));
    }
    // The build message holds no price, so payment is a separate step after it. With an empty
    // price it is left out.
    if (cost.Price)
        PayToBank(session, *cost.Price);
    return cost.Verdict;
}

// A piece on a corner has no second point. NoPoint is then replaced by a default TPoint, so the
// receiver of such a message never sees NoPoint in that field.
TBuildMessage BuildMessage(int player, int piece, TPoint a, TPoint b, std::uint8_t operation) {
    return {SeatField(player), ByteField(piece), operation, a, b == NoPoint ? TPoint{} : b};
}

// Tile and corners come from the same pixel, so one hover serves commands that need a tile, a side
// or a corner.
THover THover::AtPixel(TPoint pixel) {
    return {PixelToTile(pixel), PixelToCorners(pixel)};
}

} // namespace kelvo
