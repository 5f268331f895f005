// The digest covers every piece of shared game state and nothing that only one program knows.

#include "engine/digest.h"

#include "support/board_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvo {
namespace {

// Checks GameDigest one field at a time: a case names a change to the game and says whether
// programs must agree on that field. The parameterised test digests a small board, applies the
// change and digests again; the two values must differ for shared state and match for state that
// one program keeps to itself. A last test builds two games separately and expects equal digests.
// The rows are written by hand, so a new field of the game is covered only once it gets a row.
struct TDigestCase {
    const char* Name;
    std::function<void(TGame&)> Change;
    bool Shared;
};

class DigestTest : public testing::TestWithParam<TDigestCase> {};

TEST_P(DigestTest, ChangesExactlyWithSharedState) {
    test::TBoardFixture f(3);
    // The rows change what is laid here. Two roads of different owners give RouteOrder something
    // to swap, and the settlement of seat 0 gives CornerOwner and CornerWalls an occupied corner.
    f.Settlement({5, 2}, 0).Road({5, 2}, {6, 2}, 0).Road({6, 2}, {7, 2}, 1);
    const std::uint64_t before = GameDigest(f.Game);
    // Digesting an untouched game twice must give one value; otherwise a difference after the
    // change would prove nothing about the field.
    EXPECT_EQ(GameDigest(f.Game), before);
    // A shared row must write a value the fixture does not already hold, or the digest stays equal
    // and the row fails. A local row needs a new value just as much, but there a write without
    // effect would pass unnoticed.
    GetParam().Change(f.Game);
    // Tests both directions at once: a shared field that is left out fails, and so does a local
    // field that is mixed in.
    EXPECT_EQ(GameDigest(f.Game) != before, GetParam().Shared);
}

// Seat 1 has a road in the fixture but is not the owner of the settlement.
TPlayer& BertOf(TGame& g) {
    return g.Player(1);
}

// The lambda at the end turns each row's name into the test's name, so names must be unique and
// made of letters, digits or underscores. The flag decides what is expected, not the row's place
// in the list: DiceThrown is local, while ClaimedDiceThrown right after it is shared.
INSTANTIATE_TEST_SUITE_P(
    Fields, DigestTest,
    testing::Values(
        TDigestCase{"Rules", [](TGame& g) { g.GameRules.MaxScore += 1; }, true},
        TDigestCase{"TileKind",
                    [](TGame& g) {
                        // Works only while the fixture's tile at (3,3) is of another kind.
                        g.Tiles[{3, 3}].Kind = tkHills;
                    },
                    true},
        TDigestCase{"TileRobber",
                    [](TGame& g) {
                        // Sets the flag on one tile and clears it nowhere else, so the digest has
                        // to notice the single flag.
                        g.Tiles[{3, 3}].Robber = true;
                    },
                    true},
        TDigestCase{"CornerOwner",
                    [](TGame& g) {
                        // The owner goes from 0 to 1 while the piece stays, which shows that the
                        // owner counts apart from the piece.
                        g.Corners[{5, 2}].Owner = 1;
                    },
                    true},
        TDigestCase{"CornerWalls",
                    [](TGame& g) {
                        g.Corners[{5, 2}].Walls = true;
                    },
                    true},
        TDigestCase{"RouteOrder", [](TGame& g) { std::swap(g.Routes[0], g.Routes[1]); }, true},
        TDigestCase{"RouteIsShip", [](TGame& g) { g.Routes[1].IsShip = true; }, true},
        TDigestCase{"AnotherRoute",
                    [](TGame& g) {
                        // Makes the list grow from two entries to three; the rows above only alter
                        // or reorder existing ones.
                        AddRoute(g.Routes, {7, 2}, {8, 2}, 2, true);
                    },
                    true},
        TDigestCase{"ActivePlayer", [](TGame& g) { g.ActivePlayer = 2; }, true},
        TDigestCase{"TurnNumber", [](TGame& g) { g.TurnNumber += 1; }, true},
        TDigestCase{"MetropolisOwner", [](TGame& g) { g.MetropolisOwner[rkCloth] = 1; }, true},
        TDigestCase{"BarbarianDistance", [](TGame& g) { g.BarbarianDistance -= 1; }, true},
        TDigestCase{"MerchantFleetTurn", [](TGame& g) { g.MerchantFleetTurn = {3, 1}; }, true},
        TDigestCase{"HandLimitBase", [](TGame& g) { g.HandLimitBase = 9; }, true},
        TDigestCase{"LastDiceEventDie", [](TGame& g) { g.LastDice.Event = 3; }, true},
        TDigestCase{"LastDiceThrower", [](TGame& g) { g.LastDice.Thrower = 2; }, true},
        TDigestCase{"AnotherPlayer", [](TGame& g) { g.SeatPlayer("Dirk", 3); }, true},
        TDigestCase{"PlayerName", [](TGame& g) { BertOf(g).PlayerName = "Berta"; }, true},
        TDigestCase{"Color", [](TGame& g) { BertOf(g).ColorIndex = 5; }, true},
        TDigestCase{"Connected", [](TGame& g) { BertOf(g).Connected = false; }, true},
        TDigestCase{"Resources", [](TGame& g) { BertOf(g).AddResource(rkCoins, 1); }, true},
        TDigestCase{"Score", [](TGame& g) { BertOf(g).Score = 4; }, true},
        TDigestCase{"KnightsPlayed", [](TGame& g) { BertOf(g).KnightsPlayed = 1; }, true},
        TDigestCase{"LongestRouteHolder", [](TGame& g) { BertOf(g).HasLongestRoute = true; }, true},
        TDigestCase{"LargestArmyHolder", [](TGame& g) { BertOf(g).HasLargestArmy = true; }, true},
        TDigestCase{"Trader", [](TGame& g) { BertOf(g).OwnsTrader = true; }, true},
        TDigestCase{"TraderResource", [](TGame& g) { BertOf(g).TraderResource = rkOre; }, true},
        TDigestCase{"CityLevel", [](TGame& g) { BertOf(g).CityLevel[rkPaper] = 2; }, true},
        TDigestCase{"CardCount", [](TGame& g) { BertOf(g).CardCount = 1; }, true},
        TDigestCase{"CardNumber", [](TGame& g) { BertOf(g).Cards[5].Number = 9; }, true},
        TDigestCase{"CardPlayed", [](TGame& g) { BertOf(g).Cards[0].Played = 1; }, true},
        TDigestCase{"VictoryCards", [](TGame& g) { BertOf(g).VictoryCards = 1; }, true},
        TDigestCase{"LongestRoute", [](TGame& g) { BertOf(g).LongestRoute = 5; }, true},
        TDigestCase{"FinalScore", [](TGame& g) { BertOf(g).FinalScore = 10; }, true},
        TDigestCase{"Winner", [](TGame& g) { BertOf(g).IsWinner = true; }, true},
        TDigestCase{"SetupCorner",
                    [](TGame& g) {
                        // Writes the second entry, so a digest that read only the first setup
                        // corner would fail here.
                        BertOf(g).SetupCorners[1] = {4, 4};
                    },
                    true},
        TDigestCase{"SettlementsLeft", [](TGame& g) { BertOf(g).SettlementsLeft -= 1; }, true},
        TDigestCase{"CitiesLeft", [](TGame& g) { BertOf(g).CitiesLeft -= 1; }, true},
        TDigestCase{"RoadsLeft", [](TGame& g) { BertOf(g).RoadsLeft -= 1; }, true},
        TDigestCase{"ShipsLeft", [](TGame& g) { BertOf(g).ShipsLeft -= 1; }, true},
        TDigestCase{"CityWallsLeft", [](TGame& g) { BertOf(g).CityWallsLeft -= 1; }, true},
        TDigestCase{"IslandBonuses", [](TGame& g) { BertOf(g).IslandBonuses = 1; }, true},
        TDigestCase{"IslandSettled", [](TGame& g) { BertOf(g).IslandsSettled[9] = true; }, true},
        TDigestCase{"KnightPlaced", [](TGame& g) { BertOf(g).Knights[5].Placed = true; }, true},
        TDigestCase{"KnightActive", [](TGame& g) { BertOf(g).Knights[0].Active = true; }, true},
        TDigestCase{"KnightStrength", [](TGame& g) { BertOf(g).KnightStrength = 3; }, true},
        TDigestCase{"CityCount", [](TGame& g) { BertOf(g).CityCount = 2; }, true},
        TDigestCase{"DiceCounts", [](TGame& g) { BertOf(g).DiceCounts[12] += 1; }, true},
        TDigestCase{"PendingRelocation", [](TGame& g) { g.PendingRelocations.push_back({1, 9, {10, 3}}); }, true},
        TDigestCase{"TurncoatVictim", [](TGame& g) { g.TurncoatVictim = 2; }, true},
        TDigestCase{"TurncoatCode", [](TGame& g) { g.TurncoatCode = 4; }, true},
        TDigestCase{"DiceChosen", [](TGame& g) { g.DiceChosen = true; }, true},
        TDigestCase{"LastDiceSum", [](TGame& g) { g.LastDiceSum = 8; }, true},
        TDigestCase{"TradeInitiator", [](TGame& g) { g.TradeInitiator = 1; }, true},
        // Known to this program alone.
        TDigestCase{"LocalPlayer", [](TGame& g) { g.LocalPlayer = 1; }, false},
        TDigestCase{"DiceThrown", [](TGame& g) { g.DiceThrown = true; }, false},
        TDigestCase{"ClaimedDiceThrown", [](TGame& g) { g.Claims.DiceThrown = true; }, true},
        TDigestCase{"ClaimedCard", [](TGame& g) { g.Claims.CardNumber = 3; }, true},
        TDigestCase{"RobberPending", [](TGame& g) { g.RobberPending = true; }, false},
        TDigestCase{"FreeRoadsLeft", [](TGame& g) { g.FreeRoadsLeft = 2; }, false},
        TDigestCase{"ShipMovePending", [](TGame& g) { g.ShipMovePending = true; }, false},
        TDigestCase{"ChaseCorner", [](TGame& g) { g.ChaseCorner = {3, 3}; }, false},
        TDigestCase{"KnightOrigin", [](TGame& g) { g.KnightOrigin = {3, 3}; }, false},
        TDigestCase{"KnightCode", [](TGame& g) { g.KnightCode = 9; }, false},
        TDigestCase{"SwapFirst", [](TGame& g) { g.SwapFirst = {3, 3}; }, false},
        TDigestCase{"MetropolisTrack", [](TGame& g) { g.MetropolisTrack = rkCloth; }, false},
        TDigestCase{"NetState", [](TGame& g) { g.NetState = 2; }, false},
        TDigestCase{"Decks", [](TGame& g) { g.Decks[dkDevelopment].Count += 1; }, false},
        TDigestCase{"CleanupPending", [](TGame& g) { BertOf(g).CleanupPending = true; }, false},
        TDigestCase{"ShipsBuiltThisTurn",
                    [](TGame& g) { BertOf(g).ShipsBuiltThisTurn.push_back({{1, 1}, {2, 1}}); }, true},
        TDigestCase{"PlayedCardThisTurn", [](TGame& g) { BertOf(g).PlayedCardThisTurn = true; }, true},
        TDigestCase{"ShipMovedThisTurn", [](TGame& g) { BertOf(g).ShipMovedThisTurn = true; }, true},
        TDigestCase{"BuiltThisTurn", [](TGame& g) { BertOf(g).BuiltThisTurn = true; }, true},
        TDigestCase{"MerchantFleet", [](TGame& g) { BertOf(g).MerchantFleet[rkWool] = true; }, false},
        TDigestCase{"Medicine", [](TGame& g) { BertOf(g).MedicineActive = true; }, true},
        TDigestCase{"Crane", [](TGame& g) { BertOf(g).CraneActive = true; }, true},
        TDigestCase{"Engineer", [](TGame& g) { BertOf(g).EngineerActive = true; }, true},
        TDigestCase{"FreeKnightUpgrades", [](TGame& g) { BertOf(g).FreeKnightUpgrades = 1; }, true},
        TDigestCase{"CardPlayable", [](TGame& g) { BertOf(g).Cards[0].Playable = 1; }, true},
        TDigestCase{"KnightUsed", [](TGame& g) { BertOf(g).Knights[0].UsedThisTurn = true; }, true},
        TDigestCase{"KnightPromoted", [](TGame& g) { BertOf(g).Knights[0].PromotedThisTurn = true; }, true}),
    [](const testing::TestParamInfo<TDigestCase>& info) { return info.param.Name; });

// The parameterised test compares a game with itself after a change; this one compares two
// separate games, as two programs would hold them.
TEST(DigestTest, TwoProgramsWithTheSameGameAgreeWhateverTheirGeneratorsAndPorts) {
    test::TBoardFixture first(2);
    test::TBoardFixture second(2);
    // Replaces the generator the fixture was made with, so the two fixtures no longer share the
    // same random state.
    second.Random = TRandom(99);
    // The programs sit at different seats, as they do in play; the LocalPlayer row above expects
    // the same field to stay out of the digest.
    second.Game.LocalPlayer = 1;
    // Both boards get the same calls, so the shared state matches. The hand gives seat 0 0 + 1 + 2
    // + 3 = 6 cards, which makes the compared games more than empty boards.
    for (test::TBoardFixture* f : {&first, &second})
        f->Settlement({5, 2}, 1).Road({5, 2}, {6, 2}, 1).Hand(0, {0, 1, 2, 3, 0, 0, 0, 0, 0});
    // The games are distinct objects, so a digest that took in an address would fail here even
    // though it passes the repeated call on one game.
    EXPECT_EQ(GameDigest(first.Game), GameDigest(second.Game));
}

} // namespace
} // namespace kelvo
