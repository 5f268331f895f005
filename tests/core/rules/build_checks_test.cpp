/*
 * Checks the verdicts of the build rules: which text refuses a road, ship, settlement, city, wall,
 * improvement, repair or corner choice, and when an empty text accepts it. Most tests pass a base
 * board, a small adapter around one validator and a table of cases to ExpectVerdicts, which builds
 * a new board for each case, applies the base, then the case's change, then asks the validator.
 * The adapters give the validators one common signature by fixing the player and the price. The
 * order of the rules is part of what is tested: when several steps fail, the later one normally
 * supplies the text, while a few, such as bad aim, end the check at once. Cases that break two
 * rules together pin that order.
 */
#include "rules/build_checks.h"

#include "core/rules/home_row.h"
#include "support/board_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvo::test {
namespace {

// Stands for the second set-up corner, away from Home. The corner {11, 4} is its neighbour, so the
// side between them touches this corner and not Home.
constexpr TPoint Elsewhere{12, 4};
// The position in the list selects the resource: the single unit stands at index 6, counted from
// 0. It serves both as a hand and as a price, so the two match exactly.
constexpr TResourceCounts Paper{0, 0, 0, 0, 0, 0, 1, 0, 0};
// One unit more than Paper at the same index, so a hand of Paper falls short of this price by
// exactly one.
constexpr TResourceCounts TwoPaper{0, 0, 0, 0, 0, 0, 2, 0, 0};

// One row of a table: a change to the base board, the corners to ask about and the text to expect.
// A and B come last and have defaults, so a row names corners only when it asks about something
// other than Home–East.
struct TCase {
    std::string Description;
    // May be nullptr, which leaves an empty function and means that the base board is used
    // unchanged.
    std::function<void(TBoardFixture&)> Arrange;
    std::string Expected; // empty when the check accepts
    // For checks on a side, A and B are its two ends. Checks on a single corner look at A and
    // ignore B.
    TPoint A = Home;
    TPoint B = East;
};

using TCheck = std::function<TVerdict(const TGame&, TPoint, TPoint)>;

// Every case starts from the same small board, then changes what it is about.
void ExpectVerdicts(const std::function<void(TBoardFixture&)>& base, const TCheck& check,
                    const std::vector<TCase>& cases) {
    // An EXPECT failure does not end the loop, so one run reports each failing case of the table.
    for (const TCase& c : cases) {
        // The cases share the same two EXPECT lines, so without this trace a failure would not
        // tell which row it came from.
        SCOPED_TRACE(c.Description);
        // A new fixture for each case keeps changes such as an emptied hand or a cleared route
        // list from reaching the next row.
        TBoardFixture f;
        // The base has to run before the case's own change, because cases overwrite what it sets:
        // a row that is too poor replaces the hand dealt here.
        base(f);
        // Calling an empty std::function throws std::bad_function_call, so rows without a change
        // must skip the call.
        if (c.Arrange)
            c.Arrange(f);
        const TVerdict verdict = check(f.Game, c.A, c.B);
        // Text and acceptance are compared separately, which also pins their link: a verdict is
        // accepted exactly when its message is empty.
        EXPECT_EQ(verdict.Message, c.Expected);
        EXPECT_EQ(verdict.Accepted(), c.Expected.empty());
    }
}

// Bad aim ends the check, so it wins even with no roads left. The later steps replace each other's
// text: with RoadsLeft at 0 and no connection at Far–Farther, the connection text is the one that
// remains.
TEST(ValidateRoad, RefusesWithTheLastFailingStep) {
    // Anna's settlement at Home on land; the side Home–East is hers to build on.
    const auto base = [](TBoardFixture& f) {
        // The hand holds exactly the price of one road, so a case turns poor only by replacing the
        // hand.
        f.LandBlock(1, 1, 6, 5).Settlement(Home, Anna).Hand(Anna, CostRoad);
    };
    // Fixes the player and the price so that the validator fits TCheck. The price is an argument
    // of the validator, which lets other tests pass a different one.
    const TCheck check = [](const TGame& g, TPoint a, TPoint b) {
        return ValidateRoad(g, Anna, a, b, CostRoad);
    };
    // The occupied side is laid as East–Home but asked about as Home–East, so the lookup must not
    // depend on the order of the corners. An own ship ending at Far does not connect a road, while
    // an own road ending there does.
    ExpectVerdicts(
        base, check,
        {
            {"a connected, affordable side", nullptr, ""},
            {"no second corner", nullptr, "Aim better", Home, NoPoint},
            {"a second corner that is not a neighbour", nullptr, "Aim better", Home, Far},
            {"a corner off the board", nullptr, "Aim better", {20, 3}, {21, 3}},
            {"aim is checked before anything else",
             [](TBoardFixture& f) { f.Game.Player(Anna).RoadsLeft = 0; }, "Aim better", Home, NoPoint},
            {"no roads left on a connected, affordable side",
             [](TBoardFixture& f) { f.Game.Player(Anna).RoadsLeft = 0; }, "No more roads left."},
            {"no roads left and no connection: the later step wins",
             [](TBoardFixture& f) { f.Game.Player(Anna).RoadsLeft = 0; },
             "Road needs to connect to another road or settlement of yours.", Far, Farther},
            {"the side carries another player's road", [](TBoardFixture& f) { f.Road(East, Home, Bert); },
             "There is already a road here"},
            {"nothing to connect to", nullptr,
             "Road needs to connect to another road or settlement of yours.", Far, Farther},
            {"next to an own road", [](TBoardFixture& f) { f.Road(East, Far, Anna); }, "", Far, Farther},
            {"touching only an own ship", [](TBoardFixture& f) { f.Ship(East, Far, Anna); },
             "Road needs to connect to another road or settlement of yours.", Far, Farther},
            {"through an enemy settlement while enemies do not break routes",
             [](TBoardFixture& f) { f.Road(Home, East, Anna).Road(East, Far, Anna).Settlement(Far, Bert); },
             "", Far, Farther},
            {"through an enemy settlement while enemies break routes",
             [](TBoardFixture& f) {
                 // Anna's road runs Home–East–Far and the new side starts at Far, under Bert's
                 // settlement. The case before has the same pieces and is accepted, so only the
                 // rule set next makes the difference.
                 f.Road(Home, East, Anna).Road(East, Far, Anna).Settlement(Far, Bert);
                 // With this rule on, an enemy building at the shared corner cuts the connection,
                 // and Anna's road into Far no longer counts for Far–Farther.
                 f.Game.GameRules.EnemyBreaksRoute = true;
             },
             "Road needs to connect to another road or settlement of yours.", Far, Farther},
            {"through an enemy knight",
             [](TBoardFixture& f) {
                 // A knight cuts the road at Far although EnemyBreaksRoute is not switched on
                 // here; that rule matters for settlements. The next case puts the knight at East
                 // instead, where Anna's settlement at Home still connects the side.
                 f.Road(Home, East, Anna).Road(East, Far, Anna).Knight(Far, Bert, 1, false);
             },
             "Road needs to connect to another road or settlement of yours.", Far, Farther},
            {"an enemy knight on the own settlement's far side does not matter",
             [](TBoardFixture& f) { f.Knight(East, Bert, 1, false); }, ""},
            {"too poor", [](TBoardFixture& f) { f.Hand(Anna, NoResources); },
             "You cannot afford to build a road."},
            {"too poor but a free road is left",
             [](TBoardFixture& f) {
                 // Hand replaces what the base dealt and does not add to it, so Anna now has
                 // nothing to pay with.
                 f.Hand(Anna, NoResources);
                 // A single remaining free road is enough to waive the price; the other conditions
                 // still hold on this board.
                 f.Game.FreeRoadsLeft = 1;
             },
             ""},
        });
}

// A side with sea on both sides is refused unless the game allows bridges. The sea step comes
// before the connection step, so at Far–Farther, where both fail, the connection text is given.
TEST(ValidateRoad, BetweenTwoSeaTilesNeedsBridges) {
    // Only tile (3,2) is land: the side Home–East runs between the sea tiles (4,2) and (3,3).
    const auto base = [](TBoardFixture& f) {
        // Home touches the tile (3,2), so the settlement stands on the coast while the side
        // leading away to East has no land next to it.
        f.Land({3, 2}, tkPlains).Settlement(Home, Anna).Hand(Anna, CostRoad);
    };
    const TCheck check = [](const TGame& g, TPoint a, TPoint b) {
        return ValidateRoad(g, Anna, a, b, CostRoad);
    };
    ExpectVerdicts(base, check,
                   {
                       {"without bridges", nullptr, "Not in the sea."},
                       {"with bridges", [](TBoardFixture& f) { f.Game.GameRules.AllowBridges = true; }, ""},
                       {"a sea side without connection: the later step wins", nullptr,
                        "Road needs to connect to another road or settlement of yours.", Far, Farther},
                   });
}

// In set-up turn 2 a connection to any own settlement is not enough. Home–East touches Anna's
// first settlement and is refused, while {11, 4}–Elsewhere touches the second and is accepted,
// here with that settlement at the B end.
TEST(ValidateRoad, SetupRoadMustTouchTheSecondSettlement) {
    const auto base = [](TBoardFixture& f) {
        f.LandBlock(1, 1, 6, 5).Settlement(Home, Anna).Settlement(Elsewhere, Anna);
        f.Game.TurnNumber = 2;
        // The order matters: the second entry is the corner the new road must touch. Swapping the
        // two would turn both expected results round.
        f.Game.Player(Anna).SetupCorners = {Home, Elsewhere};
    };
    const TCheck check = [](const TGame& g, TPoint a, TPoint b) {
        // The price is empty because the base deals no hand, so payment cannot be the reason for a
        // refusal.
        return ValidateRoad(g, Anna, a, b, NoResources);
    };
    ExpectVerdicts(base, check,
                   {
                       {"touching only the first", nullptr, "You must connect to your second settlement."},
                       {"touching the second", nullptr, "", {11, 4}, Elsewhere},
                   });
}

// Ships follow the pattern of roads with other exceptions: knights and enemy settlements do not
// cut them off, and the pirate can forbid a side. Whether the game allows ships is settled even
// before the aim, so that text wins over a missing second corner.
TEST(ValidateShip, RefusesWithTheLastFailingStep) {
    // Anna's coastal settlement at Home: tile (3,2) is land, the side Home–East lies in the sea.
    const auto base = [](TBoardFixture& f) {
        f.Land({3, 2}, tkPlains).Settlement(Home, Anna).Hand(Anna, CostShip);
        // Has to be set for the other rows to get past the first step; one case switches it off
        // again.
        f.Game.GameRules.ShipsAllowed = true;
    };
    const TCheck check = [](const TGame& g, TPoint a, TPoint b) {
        return ValidateShip(g, Anna, a, b, CostShip);
    };
    // A road already on the side blocks a ship as well. For the connection the kinds are kept
    // apart, so an own road ending at Far does not help a ship on Far–Farther.
    ExpectVerdicts(
        base, check,
        {
            {"a connected, affordable sea side", nullptr, ""},
            {"ships not allowed, even when aimed badly",
             [](TBoardFixture& f) { f.Game.GameRules.ShipsAllowed = false; },
             "This game does not allow ships.", Home, NoPoint},
            {"no second corner", nullptr, "Aim better", Home, NoPoint},
            {"no ships left", [](TBoardFixture& f) { f.Game.Player(Anna).ShipsLeft = 0; },
             "No more ships left."},
            {"the side carries a road", [](TBoardFixture& f) { f.Road(Home, East, Bert); },
             "There is already a ship here"},
            {"between two land tiles",
             [](TBoardFixture& f) {
                 // These are the two tiles on either side of Home–East. Turning both into land
                 // leaves the side without any sea.
                 f.Land({4, 2}, tkHills).Land({3, 3}, tkForest);
             },
             "Not on land"},
            {"nothing to connect to", nullptr,
             "Ship needs to connect to another ship or settlement of yours.", Far, Farther},
            {"next to an own ship at the far end",
             [](TBoardFixture& f) {
                 // The own ship lies beyond Farther, the second corner of the side asked about, so
                 // the connection has to be looked for at both ends and not just at the first.
                 f.Ship(Farther, {11, 4}, Anna);
             },
             "", Far, Farther},
            {"touching only an own road", [](TBoardFixture& f) { f.Road(East, Far, Anna); },
             "Ship needs to connect to another ship or settlement of yours.", Far, Farther},
            {"past an enemy knight",
             [](TBoardFixture& f) { f.Ship(East, Far, Anna).Knight(Far, Bert, 1, false); }, "", Far, Farther},
            {"past an enemy settlement while enemies break routes",
             [](TBoardFixture& f) {
                 // The same layout with roads is refused in the road test. For ships it is
                 // accepted even with EnemyBreaksRoute on, so the two connection rules must not be
                 // merged into one.
                 f.Ship(East, Far, Anna).Settlement(Far, Bert);
                 f.Game.GameRules.EnemyBreaksRoute = true;
             },
             "", Far, Farther},
            {"too poor", [](TBoardFixture& f) { f.Hand(Anna, NoResources); },
             "You cannot afford to build a ship."},
            {"too poor while placing a lifted ship",
             [](TBoardFixture& f) {
                 f.Hand(Anna, NoResources);
                 // A lifted ship is being put down again, not bought, so the empty hand does not
                 // matter while this flag is set.
                 f.Game.ShipMovePending = true;
             },
             ""},
            {"too poor with a free road left",
             [](TBoardFixture& f) {
                 f.Hand(Anna, NoResources);
                 // Free roads also pay for ships: the counter is the same one that the road test
                 // uses.
                 f.Game.FreeRoadsLeft = 2;
             },
             ""},
            {"the pirate next to the side",
             [](TBoardFixture& f) {
                 // The tile (3,3) borders Home–East on one side. The next case uses (4,2) on the
                 // other side, so together they show that either neighbour is enough.
                 f.Game.Tiles[{3, 3}].Pirate = true;
             },
             "Not when pirate is nearby."},
            {"poor and the pirate: the later step wins",
             [](TBoardFixture& f) {
                 // Both the price and the pirate now stand in the way. The pirate's text is
                 // expected, which puts that step after the price.
                 f.Hand(Anna, NoResources);
                 f.Game.Tiles[{4, 2}].Pirate = true;
             },
             "Not when pirate is nearby."},
            {"set-up turn 2 away from the second settlement",
             [](TBoardFixture& f) {
                 f.Game.TurnNumber = 2;
                 // Only the recorded corners matter for this step: no settlement is placed at
                 // Elsewhere. Home–East touches the first entry alone, so it is refused although
                 // it is connected and affordable.
                 f.Game.Player(Anna).SetupCorners = {Home, Elsewhere};
             },
             "You must connect to your second settlement."},
        });
}

// A ship may move when at least one end is open, with neither an own building nor a further own
// ship there. Aim is checked before the flags of the turn, so a missing corner wins over a ship
// already moved.
TEST(ValidateMoveShip, RefusesWithTheLastFailingStep) {
    // Anna's lone ship on Home–East (no building at either end) is open-ended.
    const auto base = [](TBoardFixture& f) {
        f.Ship(Home, East, Anna);
        f.Game.GameRules.ShipsAllowed = true;
    };
    // Moving has no price, so the adapter fixes only the player and the base deals no hand.
    const TCheck check = [](const TGame& g, TPoint a, TPoint b) { return ValidateMoveShip(g, Anna, a, b); };
    ExpectVerdicts(
        base, check,
        {
            {"an open-ended ship", nullptr, ""},
            {"already moved a ship", [](TBoardFixture& f) { f.Game.Player(Anna).ShipMovedThisTurn = true; },
             "You have already moved a ship this turn"},
            {"built this turn, named the other way round",
             [](TBoardFixture& f) {
                 // The side is stored as East–Home and asked about as Home–East. The comparison
                 // must accept both orders, or a ship just built could be moved by naming its ends
                 // the other way round.
                 f.Game.Player(Anna).ShipsBuiltThisTurn.push_back({East, Home});
             },
             "You just build this ship; you cannot move it this turn."},
            {"aim wins over the turn's flags",
             [](TBoardFixture& f) { f.Game.Player(Anna).ShipMovedThisTurn = true; }, "Aim better", Home,
             NoPoint},
            {"another player's ship",
             [](TBoardFixture& f) {
                 // The base already put Anna's ship on this side, so the list is emptied before
                 // Bert's takes its place. Anna's ship on East–Far shows that a neighbouring ship
                 // of hers does not make this one hers.
                 f.Game.Routes.clear();
                 f.Ship(Home, East, Bert).Ship(East, Far, Anna);
             },
             "There is no ship of yours here."},
            {"a ship with ships on both ends",
             [](TBoardFixture& f) {
                 // With the base this gives a line {8, 2}–Home–East–Far–Farther. The ship on
                 // East–Far has another ship at both ends, so it is held in place.
                 f.Ship(East, Far, Anna).Ship(Far, Farther, Anna).Ship({8, 2}, Home, Anna);
             },
             "Ship is not open-ended.", East, Far},
            {"a ship between two own settlements",
             [](TBoardFixture& f) { f.Settlement(Home, Anna).Settlement(East, Anna); },
             "Ship is not open-ended."},
            {"the pirate next to it",
             [](TBoardFixture& f) {
                 // This tile borders the side Home–East, so the pirate also holds a ship that is
                 // already there, not just a new one.
                 f.Game.Tiles[{4, 2}].Pirate = true;
             },
             "Not when pirate is nearby."},
        });
}

// The validator takes no player, so it accepts a piece of any owner; whose buildings and knights
// count depends on the owner of the piece. With the base, East–Far ends freely at Far, while
// Home–East is held by Bert's settlement and by his next road.
TEST(ValidateRemoveRoute, AcceptsOnlyOpenEndedPieces) {
    const TCheck check = [](const TGame& g, TPoint a, TPoint b) { return ValidateRemoveRoute(g, a, b); };
    // Anna's knight at East separates Bert's two roads, so Home–East becomes open there even
    // without the rule on enemy settlements. Bert's own knight does the opposite at Far: it closes
    // the end of East–Far.
    ExpectVerdicts(
        [](TBoardFixture& f) { f.Settlement(Home, Bert).Road(Home, East, Bert).Road(East, Far, Bert); },
        check,
        {
            {"the end of a road", nullptr, "", East, Far},
            {"no second corner", nullptr, "Aim better", Home, NoPoint},
            {"an empty side", nullptr, "There is no road or ship here.", Far, Farther},
            {"between the settlement and more road", nullptr, "This one is not open-ended."},
            {"a piece of a longer road whose middle corner holds an enemy knight",
             [](TBoardFixture& f) { f.Knight(East, Anna, 1, false); }, ""},
            {"its owner's knight closes the end", [](TBoardFixture& f) { f.Knight(Far, Bert, 1, false); },
             "This one is not open-ended.", East, Far},
            {"an enemy settlement ends it when enemies break routes",
             [](TBoardFixture& f) {
                 // Bert's road goes on past Far, which would normally close East–Far. Anna's
                 // settlement at Far ends the route there under the rule set next, so the piece
                 // counts as open.
                 f.Road(Far, Farther, Bert).Settlement(Far, Anna);
                 f.Game.GameRules.EnemyBreaksRoute = true;
             },
             "", East, Far},
            {"an enemy settlement does not end it otherwise",
             [](TBoardFixture& f) {
                 // Far–Farther is closed at Farther by Bert's own settlement and at Far by his
                 // road East–Far, because Anna's settlement does not interrupt it. If it did, the
                 // end at Far would be open and the piece accepted.
                 f.Road(Far, Farther, Bert).Settlement(Far, Anna).Settlement(Farther, Bert);
             },
             "This one is not open-ended.", Far, Farther},
            {"a ship next to a road counts apart", [](TBoardFixture& f) { f.Ship(Far, Farther, Bert); }, "",
             Far, Farther},
        });
}

// The ordinary settlement rules, outside the set-up turns: free corner, distance, land, price, an
// own route and visible tiles. Checks on one corner answer bad aim with a small first letter,
// unlike those on a side, and the comparison is exact.
TEST(ValidateSettlement, RefusesWithTheLastFailingStep) {
    const auto base = [](TBoardFixture& f) {
        f.LandBlock(1, 1, 6, 5).Road(Home, East, Anna).Hand(Anna, CostSettlement);
    };
    // TCheck always passes two corners. The second has no name here because a settlement needs
    // only one.
    const TCheck check = [](const TGame& g, TPoint a, TPoint) {
        return ValidateSettlement(g, Anna, a, CostSettlement);
    };
    ExpectVerdicts(
        base, check,
        {
            {"on land at the end of an own road", nullptr, ""},
            {"no corner", nullptr, "aim better", NoPoint},
            {"a corner off the board", nullptr, "aim better", {20, 5}},
            {"a knight stands there", [](TBoardFixture& f) { f.Knight(Home, Bert, 1, true); },
             "Place is occupied"},
            {"no settlements left", [](TBoardFixture& f) { f.Game.Player(Anna).SettlementsLeft = 0; },
             "No more settlements left."},
            {"a neighbour is built on", [](TBoardFixture& f) { f.Settlement(East, Bert); },
             "Too close to other settlements or cities."},
            {"none left and too close: the later step wins",
             [](TBoardFixture& f) {
                 f.Game.Player(Anna).SettlementsLeft = 0;
                 // The corner {8, 2} is a direct neighbour of Home, so the city is too close. Its
                 // text replaces the one about the empty stock, which shows that distance is
                 // checked later.
                 f.City({8, 2}, Bert);
             },
             "Too close to other settlements or cities."},
            {"all three tiles sea",
             [](TBoardFixture& f) {
                 // These three tiles meet at Home. The base made them land, so each has to be
                 // turned back for the corner to lie in the sea.
                 f.Land({3, 2}, tkSea).Land({4, 2}, tkSea).Land({3, 3}, tkSea);
             },
             "Not in the sea."},
            {"among tiles still to be dealt, which are no land",
             [](TBoardFixture& f) {
                 f.Land({3, 2}, tkRandom).Land({4, 2}, tkSea).Land({3, 3}, tkRandom);
             },
             "Not in the sea."},
            {"one desert among tiles still to be dealt",
             [](TBoardFixture& f) {
                 // One real land tile of the three is enough, and a desert counts as land. The
                 // tkRandom tiles add nothing, as the case before shows.
                 f.Land({3, 2}, tkRandom).Land({4, 2}, tkDesert).Land({3, 3}, tkRandom);
             },
             ""},
            {"too poor", [](TBoardFixture& f) { f.Hand(Anna, NoResources); },
             "You cannot afford to build a settlement."},
            {"no own road or ship", [](TBoardFixture& f) { f.Game.Routes.clear(); },
             "Settlements must connect to one of your own streets or ships."},
            {"another player's road",
             [](TBoardFixture& f) {
                 // Without emptying the list, Anna's road from the base would still connect the
                 // corner and hide the refusal.
                 f.Game.Routes.clear();
                 f.Road(Home, East, Bert);
             },
             "Settlements must connect to one of your own streets or ships."},
            {"an own ship",
             [](TBoardFixture& f) {
                 f.Game.Routes.clear();
                 // The ship leads away from Home in another direction than the base's road. It is
                 // the only route left, so a ship alone satisfies the connection step.
                 f.Ship(Home, {8, 2}, Anna);
             },
             ""},
            {"one tile face down",
             [](TBoardFixture& f) {
                 // A single hidden tile among the three around Home is enough to refuse, even
                 // though the others are visible.
                 f.Game.Tiles[{4, 2}].Visible = false;
             },
             "Not here; all tiles must be visible."},
            {"from turn 3 on any island", [](TBoardFixture& f) { f.LandBlock(1, 1, 6, 5, tkPlains, 7); }, ""},
        });
}

// In turns 1 and 2 a settlement needs neither a route nor payment, but the island is restricted: 3
// is accepted and 4 refused. The ordinary test accepts island 7, so this limit must stay tied to
// the set-up turns.
TEST(ValidateSettlement, SetupPlacements) {
    const auto base = [](TBoardFixture& f) {
        f.LandBlock(1, 1, 6, 5);
        f.Game.TurnNumber = 1;
    };
    // Even a price the empty hand cannot pay is not asked for in the set-up turns.
    const TCheck check = [](const TGame& g, TPoint a, TPoint) {
        return ValidateSettlement(g, Anna, a, CostSettlement);
    };
    ExpectVerdicts(base, check,
                   {
                       {"needs no road and no payment", nullptr, ""},
                       {"on island 4", [](TBoardFixture& f) { f.LandBlock(1, 1, 6, 5, tkPlains, 4); },
                        "Not on this island."},
                       {"on island 3", [](TBoardFixture& f) { f.LandBlock(1, 1, 6, 5, tkPlains, 3); }, ""},
                       {"second settlement on another island",
                        [](TBoardFixture& f) {
                            f.Game.TurnNumber = 2;
                            f.Game.GameRules.FirstTwoOnSameIsland = true;
                            // The base's land belongs to the island with index 0, as the next case
                            // shows. Marking index 1 therefore means that the first settlement
                            // went to a different island, which the rule forbids for the second.
                            f.Game.Player(Anna).IslandsSettled[1] = true;
                        },
                        "You must build your second settlement on the same island as your first."},
                       {"second settlement on the first one's island",
                        [](TBoardFixture& f) {
                            f.Game.TurnNumber = 2;
                            f.Game.GameRules.FirstTwoOnSameIsland = true;
                            f.Game.Player(Anna).IslandsSettled[0] = true;
                        },
                        ""},
                       {"second settlement elsewhere without the island rule",
                        [](TBoardFixture& f) { f.Game.TurnNumber = 2; }, ""},
                   });
}

// A city replaces an own settlement, including the island kind, and anything else at the corner is
// refused. No land is laid, since the check depends on the piece at the corner and not on the
// tiles.
TEST(ValidateCity, RefusesWithTheLastFailingStep) {
    const auto base = [](TBoardFixture& f) { f.Settlement(Home, Anna).Hand(Anna, CostCity); };
    const TCheck check = [](const TGame& g, TPoint a, TPoint) { return ValidateCity(g, Anna, a, CostCity); };
    ExpectVerdicts(base, check,
                   {
                       {"an own settlement", nullptr, ""},
                       {"an own island settlement",
                        [](TBoardFixture& f) { f.Piece(Home, Anna, cpIslandSettlement); }, ""},
                       {"no corner", nullptr, "aim better", NoPoint},
                       {"no cities left", [](TBoardFixture& f) { f.Game.Player(Anna).CitiesLeft = 0; },
                        "No more cities left."},
                       {"another player's settlement", [](TBoardFixture& f) { f.Settlement(Home, Bert); },
                        "You can only turn one of your own settlements into a city."},
                       {"an own city", [](TBoardFixture& f) { f.City(Home, Anna); },
                        "You can only turn one of your own settlements into a city."},
                       {"too poor and none left: the later step wins",
                        [](TBoardFixture& f) {
                            // Stock and price both fail here. The price text is expected, so the
                            // price is checked after the number of cities left.
                            f.Hand(Anna, NoResources);
                            f.Game.Player(Anna).CitiesLeft = 0;
                        },
                        "You cannot afford to build a city."},
                   });
}

// Walls need a city of one's own without walls, and both a metropolis and a sabotaged city count
// as one. The rule set has to allow walls, so the base switches it on.
TEST(ValidateCityWalls, RefusesWithTheLastFailingStep) {
    const auto base = [](TBoardFixture& f) {
        f.City(Home, Anna).Hand(Anna, CostCityWall);
        f.Game.GameRules.VeldraneRules = true;
    };
    const TCheck check = [](const TGame& g, TPoint a, TPoint) {
        return ValidateCityWalls(g, Anna, a, CostCityWall);
    };
    ExpectVerdicts(
        base, check,
        {
            {"an own city", nullptr, ""},
            {"an own metropolis", [](TBoardFixture& f) { f.Piece(Home, Anna, cpTradeMetropolis); }, ""},
            {"an own sabotaged city", [](TBoardFixture& f) { f.Piece(Home, Anna, cpSabotagedCity); }, ""},
            {"no corner", nullptr, "aim better", NoPoint},
            {"not a Veldrane game", [](TBoardFixture& f) { f.Game.GameRules.VeldraneRules = false; },
             "This game does not allow citywalls."},
            {"walls already", [](TBoardFixture& f) { f.City(Home, Anna, true); },
             "This city already has citywalls."},
            {"a settlement", [](TBoardFixture& f) { f.Settlement(Home, Anna); },
             "You can only build citywalls in a city."},
            {"another player's city", [](TBoardFixture& f) { f.City(Home, Bert); },
             "You can only build citywalls in your own city."},
            {"too poor", [](TBoardFixture& f) { f.Hand(Anna, NoResources); },
             "You cannot afford to build citywalls."},
            {"no walls left", [](TBoardFixture& f) { f.Game.Player(Anna).CityWallsLeft = 0; },
             "You have no more citywalls left."},
        });
    // While the Engineer is active the caller charges nothing, so a poor player may build walls.
    TBoardFixture f;
    // The table's adapter always asks for CostCityWall, so this case calls the validator directly.
    // The base is reused to keep the city and the rules the same as in the refused case with an
    // empty hand.
    base(f);
    f.Hand(Anna, NoResources);
    EXPECT_TRUE(ValidateCityWalls(f.Game, Anna, Home, NoResources).Accepted());
}

// Two steps end this check early: the maximum level and the price. After them the usual order
// returns, and the later text about a metropolis replaces the one about having no city.
TEST(ValidateImprovement, RefusesWithTheLastFailingStepUnlessToldToStop) {
    const auto base = [](TBoardFixture& f) {
        f.City(Home, Anna).Hand(Anna, Paper);
        f.Game.GameRules.VeldraneRules = true;
    };
    // An improvement belongs to the player and not to a place, so both corners are ignored and the
    // validator looks for cities over the whole board.
    const TCheck check = [](const TGame& g, TPoint, TPoint) {
        return ValidateImprovement(g, Anna, rkPaper, Paper);
    };
    // Returns a change that can stand as a row's Arrange or be called inside another. Seat and
    // value are captured by copy because the returned function outlives this call.
    const auto level = [](int seat, int value) {
        return [=](TBoardFixture& f) {
            f.Game.Player(seat).CityLevel[rkPaper] = static_cast<std::int8_t>(value);
        };
    };
    ExpectVerdicts(
        base, check,
        {
            {"a city and the price", nullptr, ""},
            {"not a Veldrane game", [](TBoardFixture& f) { f.Game.GameRules.VeldraneRules = false; },
             "This game does not allow city-developments."},
            {"level 5 stops before the price",
             [](TBoardFixture& f) {
                 // Level and price are both made to fail. The level's text is expected although
                 // the price is checked later, which proves that the check stops at the maximum.
                 f.Game.Player(Anna).CityLevel[rkPaper] = 5;
                 f.Hand(Anna, NoResources);
             },
             "maximum level reached"},
            {"too poor stops before the cities",
             [](TBoardFixture& f) { f.Hand(Anna, NoResources).Settlement(Home, Anna); },
             "You cannot afford to improve your city."},
            {"only a settlement", [](TBoardFixture& f) { f.Settlement(Home, Anna); },
             "You need to have at least one city"},
            {"a sabotaged city counts", [](TBoardFixture& f) { f.Piece(Home, Anna, cpSabotagedCity); }, ""},
            {"level 3, nobody's metropolis, the only city already a metropolis",
             [=](TBoardFixture& f) {
                 // The next step leads to level 4, and nobody holds the metropolis yet, so Anna
                 // would gain it. That needs a plain city to turn into one, and her only city is
                 // already a metropolis.
                 level(Anna, 3)(f);
                 f.Piece(Home, Anna, cpTradeMetropolis);
             },
             "You first need a city to turn into a metropole"},
            {"level 3 without any city: the later step wins",
             [=](TBoardFixture& f) {
                 level(Anna, 3)(f);
                 f.Settlement(Home, Anna);
             },
             "You first need a city to turn into a metropole"},
            {"level 3 with a plain city", level(Anna, 3), ""},
            {"level 4 against a holder at level 4 without a plain city",
             [=](TBoardFixture& f) {
                 // Going from 4 to 5 would take Anna past Bert's 4 and win the metropolis from
                 // him. She therefore needs a plain city, and a metropolis of another kind does
                 // not serve.
                 level(Anna, 4)(f);
                 level(Bert, 4)(f);
                 f.Game.MetropolisOwner[rkPaper] = Bert;
                 f.Piece(Home, Anna, cpPoliticsMetropolis);
             },
             "You first need a city to turn into a metropole"},
            {"level 4 against a holder at level 5 without a plain city",
             [=](TBoardFixture& f) {
                 level(Anna, 4)(f);
                 // Bert is at 5 already, so Anna's step from 4 to 5 only draws level and wins no
                 // metropolis. The plain city is then not needed and the same board is accepted.
                 level(Bert, 5)(f);
                 f.Game.MetropolisOwner[rkPaper] = Bert;
                 f.Piece(Home, Anna, cpPoliticsMetropolis);
             },
             ""},
            {"level 4 holding the metropolis already",
             [=](TBoardFixture& f) {
                 level(Anna, 4)(f);
                 // Anna already holds this metropolis, so going on to level 5 converts no further
                 // city and the lack of a plain one does not matter.
                 f.Game.MetropolisOwner[rkPaper] = Anna;
                 f.Piece(Home, Anna, cpScienceMetropolis);
             },
             ""},
        });
    TBoardFixture f;
    base(f);
    f.Hand(Anna, Paper);
    // The hand holds 1 at index 6 and the price asks for 2. The amounts must be compared, not just
    // whether the player has the resource at all.
    EXPECT_EQ(ValidateImprovement(f.Game, Anna, rkPaper, TwoPaper).Message,
              "You cannot afford to improve your city.");
}

// Only an own sabotaged city can be repaired. Each row breaks a single condition, so this table
// does not fix the order in which the steps are checked.
TEST(ValidateRepair, RefusesWithTheLastFailingStep) {
    const auto base = [](TBoardFixture& f) {
        f.Piece(Home, Anna, cpSabotagedCity).Hand(Anna, CostRepairCity);
    };
    const TCheck check = [](const TGame& g, TPoint a, TPoint) {
        return ValidateRepair(g, Anna, a, CostRepairCity);
    };
    ExpectVerdicts(
        base, check,
        {
            {"an own sabotaged city", nullptr, ""},
            {"no corner", nullptr, "aim better", NoPoint},
            {"a sound city", [](TBoardFixture& f) { f.City(Home, Anna); },
             "This city does not need repairs."},
            {"another player's sabotaged city",
             [](TBoardFixture& f) { f.Piece(Home, Bert, cpSabotagedCity); }, "This city is not yours."},
            {"too poor", [](TBoardFixture& f) { f.Hand(Anna, NoResources); },
             "You cannot afford to repair this city."},
        });
}

// Three choices of a city share one table because they differ mainly in which pieces they accept.
// A sabotaged city shows it best: the barbarians may take it, a metropolis needs it repaired
// first, and a saboteur cannot pick it.
TEST(CornerChoices, MetropolisSabotageAndBarbarianCities) {
    struct TChoice {
        const char* Name;
        std::function<TVerdict(const TGame&, TPoint)> Check;
    };
    const TChoice metropolis{"metropolis",
                             [](const TGame& g, TPoint a) { return ValidateMetropolisCity(g, Anna, a); }};
    const TChoice sabotage{"sabotage",
                           [](const TGame& g, TPoint a) { return ValidateSabotageTarget(g, Anna, a); }};
    const TChoice barbarian{"barbarians",
                            [](const TGame& g, TPoint a) { return ValidateBarbarianCity(g, Anna, a); }};
    struct TRow {
        // Points at one of the local choices above, which have to outlive the table.
        const TChoice* Choice;
        // The value -1 stands for nobody and goes together with cpNothing, for an empty corner.
        int Owner;
        TCornerPiece Piece;
        std::string Expected;
    };
    // For the saboteur, ownership wins over the kind of piece: Anna's own metropolis gives the
    // text about another player's city, not the one about a metropole.
    const std::vector<TRow> rows{
        {&metropolis, Anna, cpCity, ""},
        {&metropolis, Bert, cpCity, "Select one of your own cities."},
        {&metropolis, Anna, cpSabotagedCity, "This city is sabotaged. You need to repair it first."},
        {&metropolis, Anna, cpSettlement, "You must select a city."},
        {&metropolis, Anna, cpTradeMetropolis, "You must select a city."},
        {&sabotage, Bert, cpCity, ""},
        {&sabotage, Bert, cpScienceMetropolis, "You cannot pillage a metropole."},
        {&sabotage, Bert, cpSettlement, "Select a city."},
        {&sabotage, Bert, cpSabotagedCity, "Select a city."},
        {&sabotage, -1, cpNothing, "Select a city."},
        {&sabotage, Anna, cpCity, "Select another player's city."},
        {&sabotage, Anna, cpPoliticsMetropolis, "Select another player's city."},
        {&barbarian, Anna, cpCity, ""},
        {&barbarian, Anna, cpSabotagedCity, ""},
        {&barbarian, Anna, cpSettlement, "You need to select a city"},
        {&barbarian, Anna, cpTradeMetropolis, "You need to select a city"},
        {&barbarian, Bert, cpCity, "You need to select one of your own cities"},
    };
    for (const TRow& row : rows) {
        // The rows have no description of their own, so the trace is put together from the choice,
        // the number of the piece and the seat.
        SCOPED_TRACE(std::string(row.Choice->Name) + " on piece " + std::to_string(row.Piece) + " of seat " +
                     std::to_string(row.Owner));
        TBoardFixture f;
        f.Piece(Home, row.Owner, row.Piece);
        const TVerdict verdict = row.Choice->Check(f.Game, Home);
        EXPECT_EQ(verdict.Message, row.Expected);
        EXPECT_EQ(verdict.Accepted(), row.Expected.empty());
    }
    // Corners without a place on the board must give a text too. The metropolis choice treats
    // NoPoint as bad aim, while the saboteur's treats a point far outside like a corner without a
    // city.
    TBoardFixture f;
    EXPECT_EQ(ValidateMetropolisCity(f.Game, Anna, NoPoint).Message, "aim better");
    EXPECT_EQ(ValidateSabotageTarget(f.Game, Anna, {40, 40}).Message, "Select a city.");
}

} // namespace
} // namespace kelvo::test
