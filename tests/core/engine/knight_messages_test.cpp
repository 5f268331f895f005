// Knights in play on several programs: built, raised and activated at once, moved and driven away
// through the host, a driven knight placed again, the Intrigue and the Turncoat; messages out of
// step with the board change nothing and are not passed on.

#include "engine/knight_messages.h"
#include "engine/referee.h"
#include "model/card_kinds.h"

#include "program_hub.h"
#include "support/hover.h"
#include "support/resource_counts.h"
#include "support/routed_send.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::TProgramHub;

using test::Anna; // hosts, and her turn is on
using test::Bert;
using test::Cleo;

// Anna's roads run along row 3 from (7,3) to (12,3); her level-2 knight stands at (8,3).
// Bert's level-1 knight stands at (10,3); his roads lead off it through (10,2).
constexpr TPoint AnnasKnight{8, 3};
// This corner lies on Anna's row of roads, two steps from her knight at (8,3), so she can reach
// and attack it. The tests of driven knights rest on that.
constexpr TPoint BertsKnight{10, 3};

// An item of the build menu on the corner, as this program's player picks it.
TVerdict Build(test::THubProgram& program, TBuildItem item, TPoint corner) {
    // Returns the verdict of this program alone; callers let the hub run before they read the
    // other copies.
    return RunBuild(program.Session, item, test::OnCorner(corner));
}

// Writes the piece straight into one copy of the game, so it belongs inside OnEveryCopy. It
// overwrites what stands on the corner and does not clear a corner the same slot held before.
void PutKnight(TGame& g, TPoint corner, int owner, int slot, bool active) {
    // The slot fixes the level: slots 1 and 2 are level 1, slots 3 and 4 level 2, and slot 5 level
    // 3.
    const int level = KnightSlotStrength(slot);
    TCorner& c = g.Corners[corner];
    // Each level has two neighbouring pieces, inactive then active. Slot 3 active gives 2 * (2 -
    // 1) + 1 = 3, and cpKnight1 + 3 is cpKnight2Active.
    c.Piece = static_cast<TCornerPiece>(cpKnight1 + 2 * (level - 1) + (active ? 1 : 0));
    c.Owner = static_cast<std::int8_t>(owner);
    c.KnightSlot = static_cast<std::uint8_t>(slot);
    // Slots count from 1 and the array from 0, so slot 3 is Knights[2]. Corner and slot must be
    // written together, because the tests read a knight from both.
    g.Player(owner).Knights[static_cast<std::size_t>(slot - 1)] = {.Placed = true, .Active = active};
}

// Three programs in a normal turn with the position above laid on each copy. Bert is the active
// player, and each player holds five of each raw material.
struct TKnightHub : TProgramHub {
    // `bertsRoads` of the sides (10,3)-(10,2), (10,2)-(11,2), (11,2)-(12,2) are laid for Bert.
    explicit TKnightHub(int bertsRoads = 2) : TProgramHub(3) {
        // The rules are set before StartGame and on each copy alike, so the game starts under the
        // same rules everywhere.
        OnEveryCopy([](TGame& g) {
            g.GameRules.VeldraneRules = true;
            g.GameRules.NoRobberTurn3 = false;
        });
        StartGame();
        PlayToNormalTurn();
        // Road i joins corner i to corner i + 1, so four corners allow at most three roads. The
        // default of 2 ends Bert's roads at (11,2).
        const std::vector<TPoint> bert{{10, 3}, {10, 2}, {11, 2}, {12, 2}};
        OnEveryCopy([&](TGame& g) {
            // x runs from 7 to 11, and the last road joins (11,3) to (12,3).
            for (int x = 7; x < 12; ++x)
                AddRoute(g.Routes, {x, 3}, {x + 1, 3}, Anna, false);
            for (int i = 0; i < bertsRoads; ++i)
                AddRoute(g.Routes, bert[static_cast<std::size_t>(i)], bert[static_cast<std::size_t>(i) + 1],
                         Bert, false);
            PutKnight(g, AnnasKnight, Anna, 3, true);
            PutKnight(g, BertsKnight, Bert, 1, true);
            for (TPlayer& p : g.Players)
                p.Resources = test::RawMaterials(5);
            g.ActivePlayer = Bert;
        });
        // Drops what the start of the game and the first turns recorded, so that tests can compare
        // whole logs and command lists.
        for (int k = 0; k < Count(); ++k)
            (*this)[k].Ui = {};
    }
    // A failed ASSERT leaves only this function; the test is marked as failed but goes on with its
    // next line.
    void Settle() {
        Run();
        ASSERT_TRUE(CopiesEqual());
    }
    // Anna's turn instead, for her knights' and cards' actions.
    void InAnnasTurn() {
        // Changes the active player and nothing else, so hands, pieces and recorded output stay as
        // the constructor left them.
        OnEveryCopy([](TGame& g) { g.ActivePlayer = Anna; });
    }
    // The board modes given to program k since the constructor cleared its interface, oldest
    // first; back() is what its player is asked to do now.
    const std::vector<TBoardMode>& Commands(int k) { return (*this)[k].Ui.Commands; }
};

template <typename T, typename U> bool Contains(const std::vector<T>& items, const U& item) {
    return std::ranges::find(items, item) != items.end();
}

TEST(KnightMessagesTest, BuildActivateAndUpgradeAreAppliedOnceEverywhere) {
    TKnightHub hub;
    hub.OnEveryCopy([](TGame& g) { g.Player(Bert).SetCityLevel(rkCoins, 3); });
    EXPECT_TRUE(Build(hub[Bert], TBuildItem::Knight, {10, 2}).Accepted());
    hub.Settle();
    EXPECT_TRUE(Build(hub[Bert], TBuildItem::ActivateKnight, {10, 2}).Accepted());
    hub.Settle();
    EXPECT_TRUE(Build(hub[Bert], TBuildItem::UpgradeKnight, BertsKnight).Accepted());
    hub.Settle();
    for (int k = 0; k < hub.Count(); ++k) {
        const TGame& g = hub[k].Game;
        EXPECT_EQ((g.Corners[{10, 2}].Piece), cpKnight1Active) << "program " << k;
        // The upgrade raises Bert's knight from level 1 to 2 and leaves it active.
        EXPECT_EQ(g.Corners[BertsKnight].Piece, cpKnight2Active);
        EXPECT_EQ(hub[k].Ui.Log, (std::vector<std::string>{"Bert builds knight", "Bert activates knight",
                                                           "Bert upgrades knight"}));
        EXPECT_EQ(std::ranges::count(hub[k].Ui.Sounds, soBuildKnight), 2)
            << "the own copy is not applied again";
    }
    // An upgrade costs the same as a new knight. Kinds 4 and 5 fall from 5 to 3, and kind 1, which
    // pays for the activation, from 5 to 4.
    const TResourceCounts paid = {0, 1, 0, 0, 2, 2, 0, 0, 0}; // two knights and an activation
    for (std::size_t kind = FirstRawMaterial; kind <= LastRawMaterial; ++kind)
        EXPECT_EQ(hub[Anna].Game.Player(Bert).Resources[kind], 5 - paid[kind]) << ResourceNames[kind];
}

TEST(KnightMessagesTest, AFreeUpgradeIsNotPaidFor) {
    TKnightHub hub;
    hub.OnEveryCopy([](TGame& g) { g.Player(Anna).SetCityLevel(rkCoins, 3); });
    // Only Anna's own copy gets the free upgrade. The digest counts this field, so it has to be
    // used up before Settle compares the copies.
    hub[Anna].Game.Player(Anna).FreeKnightUpgrades = 1;
    EXPECT_TRUE(Build(hub[Anna], TBuildItem::UpgradeKnight, AnnasKnight).Accepted());
    hub.Settle();
    // 25 is the untouched hand of five kinds with five cards each, read on another program to show
    // that it charged nothing either.
    EXPECT_EQ(hub[Bert].Game.Player(Anna).ResourceCount(), 25);
    EXPECT_EQ(hub[Anna].Game.Player(Anna).FreeKnightUpgrades, 0);
}

TEST(KnightMessagesTest, AMoveToAnEmptyCornerEndsTheActionOnTheMoversProgram) {
    TKnightHub hub;
    EXPECT_TRUE(Build(hub[Anna], TBuildItem::MoveKnight, AnnasKnight).Accepted());
    EXPECT_EQ(hub[Anna].Game.KnightOrigin, AnnasKnight);
    // Anna's roads end at (12,3), so (14,3) is out of reach. The refusal leaves KnightOrigin set,
    // and the next target works without picking the knight again.
    EXPECT_FALSE(hub[Anna].Knights.MoveKnightTo({14, 3}).Accepted());
    EXPECT_EQ(hub[Anna].Ui.Messages, std::vector<std::string>{"You cannot reach this place"});
    EXPECT_TRUE(hub[Anna].Ui.Sounds.empty()) << "no sound for a refused target";
    EXPECT_TRUE(hub[Anna].Knights.MoveKnightTo({12, 3}).Accepted());
    hub.Settle();
    EXPECT_EQ(hub[Anna].Game.KnightOrigin, NoPoint);
    for (int k = 0; k < hub.Count(); ++k) {
        // The knight set out active and arrives inactive: a move uses up its activity.
        EXPECT_EQ((hub[k].Game.Corners[{12, 3}].Piece), cpKnight2);
        EXPECT_EQ(hub[k].Ui.Log, std::vector<std::string>{"Anna moves knight"});
        EXPECT_TRUE(hub[k].Ui.Highlights.empty());
    }
    // Compares the whole list, so the refused target must not have brought a new board mode.
    EXPECT_EQ(hub.Commands(Anna), (std::vector<TBoardMode>{TBoardMode::MoveKnight, TBoardMode::EndOfTurn}));
}

TEST(KnightMessagesTest, ChoosingTheKnightsOwnCornerCancelsTheMove) {
    TKnightHub hub;
    Build(hub[Anna], TBuildItem::MoveKnight, AnnasKnight);
    // A cancelled move counts as accepted, since it ends the action, but the knight stays active,
    // unlike after a real move.
    EXPECT_TRUE(hub[Anna].Knights.MoveKnightTo(AnnasKnight).Accepted());
    hub.Settle();
    EXPECT_EQ(hub[Anna].Game.KnightOrigin, NoPoint);
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::EndOfTurn);
    EXPECT_EQ(hub[Bert].Game.Corners[AnnasKnight].Piece, cpKnight2Active);
}

// One outcome of driving Bert's knight away. BertsRoads sets how many corners it can go to: none,
// one, or enough for a choice.
struct TDrivenCase {
    const char* Name;
    int BertsRoads;
    std::vector<TPoint> BertsKnightAt; // after the host's relocation, before any choice
    bool BertChooses;
};

class DrivenKnightTest : public testing::TestWithParam<TDrivenCase> {};

// Anna's attack runs through the hub first, and each copy must show the same outcome. Only when
// Bert has a choice does the test go on to his prompt, a refused corner and the placement.
TEST_P(DrivenKnightTest, GoesToItsOnlyFreeCornerIsLostWithoutOrLetsItsOwnerChoose) {
    const TDrivenCase& c = GetParam();
    TKnightHub hub(c.BertsRoads);
    hub.InAnnasTurn();
    Build(hub[Anna], TBuildItem::MoveKnight, AnnasKnight);
    // Anna's knight is level 2 and Bert's level 1, so moving onto his corner drives his knight
    // away.
    hub[Anna].Knights.MoveKnightTo(BertsKnight);
    hub.Settle();

    for (int k = 0; k < hub.Count(); ++k) {
        const TGame& g = hub[k].Game;
        EXPECT_EQ(g.Corners[BertsKnight].Owner, Anna);
        EXPECT_EQ(hub[k].Ui.Log.front(), "Anna attacks knight of Bert");
        std::vector<TPoint> at;
        // Searches the whole board instead of the expected corner, so a second copy of the knight
        // left somewhere would show up.
        for (int x = 0; x < PlayableCornerColumns; ++x)
            for (int y = 0; y < PlayableCornerRows; ++y)
                if (g.Corners[{x, y}].Owner == Bert && IsKnight(g.Corners[{x, y}].Piece))
                    at.push_back({x, y});
        EXPECT_EQ(at, c.BertsKnightAt) << "program " << k;
        // The slot is also free while Bert is choosing: the knight is then neither on a corner nor
        // in its slot, and only the entry in PendingRelocations keeps it.
        EXPECT_EQ(g.Player(Bert).Knights[0].Placed, !c.BertsKnightAt.empty());
        EXPECT_EQ(g.PendingRelocations.size(), c.BertChooses ? 1u : 0u);
    }
    // With one free corner or none the host settles the matter itself, so Anna goes on at once and
    // Bert is asked nothing.
    if (!c.BertChooses) {
        EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::EndOfTurn);
        EXPECT_TRUE(hub.Commands(Bert).empty());
        return;
    }
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::Wait);
    EXPECT_EQ(hub.Commands(Bert).back(), TBoardMode::Driven);
    EXPECT_EQ(hub[Bert].Game.KnightOrigin, BertsKnight);
    // The code of a driven knight is its level plus the activity bit, here level 1 and active; the
    // placement needs it because the corner now holds Anna's knight.
    EXPECT_EQ(hub[Bert].Game.KnightCode, 1 + KnightActiveBit);
    EXPECT_EQ(hub[Bert].Ui.Highlights, std::vector<TPoint>{CornerPixel(BertsKnight)});

    // The corner the knight was driven from is no valid answer, and the refusal keeps the choice
    // open for the next try.
    EXPECT_FALSE(hub[Bert].Knights.PlaceDrivenKnight(BertsKnight).Accepted());
    EXPECT_EQ(hub[Bert].Ui.Messages, std::vector<std::string>{"You must move it to a different locaion"});
    EXPECT_TRUE(hub[Bert].Knights.PlaceDrivenKnight({11, 2}).Accepted());
    hub.Settle();
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ((hub[k].Game.Corners[{11, 2}].Piece), cpKnight1Active) << "it keeps its activity";
        EXPECT_TRUE(hub[k].Game.PendingRelocations.empty());
        EXPECT_EQ(hub[k].Ui.Log.back(), "Bert moves knight");
    }
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::EndOfTurn);
    // Bert was only asked during Anna's turn, so his program goes back to waiting.
    EXPECT_EQ(hub.Commands(Bert).back(), TBoardMode::NotYourTurn);
    EXPECT_EQ(hub[Bert].Game.KnightOrigin, NoPoint);
}

// No road leaves no corner, one road leaves (10,2), and three roads leave (10,2), (11,2) and
// (12,2). The first and last rows both expect no knight on the board; BertChooses tells a lost
// knight from a waiting one.
INSTANTIATE_TEST_SUITE_P(Cases, DrivenKnightTest,
                         testing::Values(TDrivenCase{"NoFreeCorner", 0, {}, false},
                                         TDrivenCase{"OneFreeCorner", 1, {{10, 2}}, false},
                                         TDrivenCase{"SeveralFreeCorners", 3, {}, true}),
                         [](const testing::TestParamInfo<TDrivenCase>& info) { return info.param.Name; });

TEST(KnightMessagesTest, TwoDrivenKnightsOfOneOwnerAreAskedForInTurn) {
    TKnightHub hub(3);
    hub.InAnnasTurn();
    hub.OnEveryCopy([](TGame& g) {
        // Slot 5 is a level 3 knight, strong enough to drive Bert's level 1 knight from (12,2)
        // over the road added next.
        PutKnight(g, {12, 3}, Anna, 5, true);
        AddRoute(g.Routes, {12, 2}, {12, 3}, Anna, false);
        PutKnight(g, {12, 2}, Bert, 2, false);
        // Gives the second knight (13,2) as a corner beyond the three roads already laid.
        AddRoute(g.Routes, {12, 2}, {13, 2}, Bert, false);
    });
    Build(hub[Anna], TBuildItem::MoveKnight, AnnasKnight);
    hub[Anna].Knights.MoveKnightTo(BertsKnight);
    // The second attack comes before the hub has run, so both relocations are open before Bert can
    // answer the first.
    Build(hub[Anna], TBuildItem::MoveKnight, {12, 3});
    hub[Anna].Knights.MoveKnightTo({12, 2});
    hub.Settle();
    EXPECT_EQ(hub[Anna].Game.PendingRelocations.size(), 2u);
    EXPECT_EQ(hub[Bert].Game.KnightOrigin, BertsKnight) << "the first one first";
    hub[Bert].Knights.PlaceDrivenKnight({10, 2});
    hub.Settle();
    EXPECT_EQ(hub[Bert].Game.KnightOrigin, (TPoint{12, 2}));
    // Level 1 without the activity bit, because this knight was placed inactive. Slot 2 also gives
    // level 1: the code carries the level, not the slot.
    EXPECT_EQ(hub[Bert].Game.KnightCode, 1);
    // One answer is not enough; Anna waits until no relocation is open.
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::Wait);
    hub[Bert].Knights.PlaceDrivenKnight({13, 2});
    hub.Settle();
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::EndOfTurn);
    EXPECT_EQ((hub[Cleo].Game.Corners[{13, 2}].Piece), cpKnight1);
}

TEST(KnightMessagesTest, ChasingTheRobberHandsThePlacementToTheChaser) {
    TKnightHub hub;
    // Marks the first tile that touches Anna's knight, so the robber is next to it and can be
    // chased.
    hub.OnEveryCopy([](TGame& g) { g.Tiles[CornerTiles(AnnasKnight)[0]].Robber = true; });
    EXPECT_TRUE(Build(hub[Anna], TBuildItem::ChaseRobber, AnnasKnight).Accepted());
    hub.Settle();
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub[k].Game.ChaseCorner, AnnasKnight);
        // Chasing costs the knight its activity but not its place.
        EXPECT_EQ(hub[k].Game.Corners[AnnasKnight].Piece, cpKnight2);
        EXPECT_EQ(hub[k].Ui.Log, std::vector<std::string>{"Anna attacks robber with knight"});
        EXPECT_FALSE(std::ranges::count(hub[k].Ui.Sounds, soMoveKnight));
    }
    // Anna gets the robber to place and no end-of-turn mode yet, since the action finishes only
    // with that placement.
    EXPECT_EQ(hub.Commands(Anna), std::vector<TBoardMode>{TBoardMode::Robber});
}

TEST(KnightMessagesTest, IntrigueDrivesTheKnightAwayAndItNeverReturnsToItsCorner) {
    TKnightHub hub(1);
    hub.OnEveryCopy([](TGame& g) {
        // Bert's one piece leaves (10,3) and a loop would lead straight back.
        AddRoute(g.Routes, {10, 2}, {11, 2}, Bert, false);
        AddRoute(g.Routes, {11, 2}, {11, 3}, Bert, false);
        // Fills (11,2) with Bert's own settlement, so the knight cannot go there and lands on
        // (10,2) without a question to him.
        g.Corners[{11, 2}] = {.Piece = cpSettlement, .Owner = Bert};
    });
    EXPECT_TRUE(hub[Anna].Knights.DriveAwayKnight(BertsKnight).Accepted());
    hub.Settle();
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub[k].Ui.Log,
                  (std::vector<std::string>{"Intrigue: Anna attacks knight of Bert", "Bert moves knight"}))
            << "program " << k;
        // The corner is compared with an empty one, piece, owner and slot included: with the
        // Intrigue nobody moves in, unlike after an attack.
        EXPECT_EQ(hub[k].Game.Corners[BertsKnight], TCorner{});
        EXPECT_EQ((hub[k].Game.Corners[{10, 2}].Piece), cpKnight1Active);
    }
}

TEST(KnightMessagesTest, IntrigueRefusesAnUnreachableOrOwnKnight) {
    TKnightHub hub;
    EXPECT_EQ(hub[Anna].Knights.DriveAwayKnight(AnnasKnight).Message,
              "You cannot drive away your own knight");
    // Cleo's knight stands far from Anna's roads along row 3, so only the reach can be the reason
    // for the refusal.
    hub.OnEveryCopy([](TGame& g) { PutKnight(g, {14, 6}, Cleo, 2, false); });
    EXPECT_EQ(hub[Anna].Knights.DriveAwayKnight({14, 6}).Message, "You cannot reach this knight");
    EXPECT_TRUE(hub[Anna].Ui.Sounds.empty());
}

// One Turncoat played by Anna against Bert. An empty Notice means that she goes on to place a
// knight; otherwise the card ends with the removal. TurncoatCode is the value expected after the
// removal, 0 when there is nothing to place.
struct TTurncoatCase {
    const char* Name;
    int RemovedSlot;                   // Bert's knight that goes
    std::vector<int> AnnasPlacedSlots; // besides slot 3
    bool AnnasRouteEnds;
    std::string Log;    // after the removal
    std::string Notice; // Anna reads
    int TurncoatCode;
};

class TurncoatTest : public testing::TestWithParam<TTurncoatCase> {};

// Follows the card through its steps: Anna names the victim, Bert removes a knight, and Anna
// places hers if she has both a slot and a corner for it.
TEST_P(TurncoatTest, TheVictimRemovesAKnightAndTheCardPlayerPlacesAnEquivalentOne) {
    const TTurncoatCase& c = GetParam();
    TKnightHub hub;
    hub.InAnnasTurn();
    hub.OnEveryCopy([&](TGame& g) {
        g.Corners[BertsKnight] = {};
        // Corner and slot are cleared together, so the knight put down next is Bert's only one and
        // its slot alone decides the level.
        g.Player(Bert).Knights[0] = {};
        PutKnight(g, {10, 2}, Bert, c.RemovedSlot, true);
        // Marks the slots as used without putting knights on the board; the choice of a
        // replacement depends on free slots.
        for (int slot : c.AnnasPlacedSlots)
            g.Player(Anna).Knights[static_cast<std::size_t>(slot - 1)].Placed = true;
        // Cleo's settlements fill the empty corners of Anna's row from (7,3) to (12,3), so no
        // place on her roads is left.
        if (!c.AnnasRouteEnds)
            for (int x = 7; x <= 12; ++x)
                if (g.Corners[{x, 3}].Piece == cpNothing)
                    g.Corners[{x, 3}] = {.Piece = cpSettlement, .Owner = Cleo};
    });
    // Queued before the call, because the choice of a victim is answered from this list.
    hub[Anna].Ui.VictimAnswers.push_back(Bert);
    EXPECT_TRUE(hub[Anna].Knights.ChooseTurncoatVictim().Accepted());
    hub.Settle();
    EXPECT_EQ(hub[Cleo].Ui.Log, std::vector<std::string>{"Turncoat: Bert has to remove a knight"});
    EXPECT_EQ(hub.Commands(Bert).back(), TBoardMode::TurncoatRemove);
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::Wait);

    // Neither refusal ends the removal: Bert can still give up the right knight afterwards.
    EXPECT_EQ(hub[Bert].Knights.RemoveTurncoatKnight(AnnasKnight).Message, "This is not your knight");
    EXPECT_EQ(hub[Bert].Knights.RemoveTurncoatKnight({11, 2}).Message, "There is no knight here");
    EXPECT_TRUE(hub[Bert].Knights.RemoveTurncoatKnight({10, 2}).Accepted());
    hub.Settle();
    EXPECT_EQ((hub[Cleo].Game.Corners[{10, 2}]), TCorner{});
    EXPECT_EQ(hub.Commands(Bert).back(), TBoardMode::NotYourTurn);
    EXPECT_EQ(hub[Cleo].Game.TurncoatCode, c.TurncoatCode);
    if (!c.Log.empty()) {
        EXPECT_EQ(hub[Cleo].Ui.Log.back(), c.Log);
    }
    if (!c.Notice.empty()) {
        EXPECT_EQ(hub[Anna].Ui.Messages, std::vector<std::string>{c.Notice});
        EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::EndOfTurn);
        // The notice is for the card player alone; the others learn the outcome from the log.
        EXPECT_TRUE(hub[Cleo].Ui.Messages.empty());
        return;
    }
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::TurncoatPlace);
    EXPECT_EQ(hub[Anna].Game.KnightCode, c.TurncoatCode);
    // (11,2) is empty but touches only Bert's roads, so it is the missing connection that refuses
    // it.
    EXPECT_EQ(hub[Anna].Knights.PlaceTurncoat({11, 2}).Message,
              "Knights must connect to one of your own streets or ships.");
    EXPECT_TRUE(hub[Anna].Knights.PlaceTurncoat({12, 3}).Accepted());
    hub.Settle();
    for (int k = 0; k < hub.Count(); ++k) {
        const TCorner& turncoat = hub[k].Game.Corners[{12, 3}];
        EXPECT_EQ(turncoat.Owner, Anna);
        // Unlike the code of a driven knight, this one carries a slot in its low three bits: 4
        // plus the activity bit means slot 4, which is level 2.
        EXPECT_EQ(KnightSlotStrength(turncoat.KnightSlot), KnightSlotStrength(c.TurncoatCode & 7));
        // The inverse of the sum in PutKnight: cpKnight2Active is 3 above cpKnight1, and an odd
        // distance means active.
        EXPECT_TRUE(IsKnight(turncoat.Piece) && (turncoat.Piece - cpKnight1) % 2 == 1) << "it was active";
        EXPECT_EQ(hub[k].Ui.Log.back(), "Turncoat: Anna builds knight");
        EXPECT_EQ(hub[k].Game.TurncoatCode, 0);
    }
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::EndOfTurn);
}

// For the weaker knight, Bert gives up slot 5, level 3. Anna's slots 5 and 6 are taken and so is
// slot 3, which leaves slot 4, level 2. NoSlotLeft removes a level 1 knight while both her level 1
// slots are used, and a stronger one is not given instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurncoatTest,
    testing::Values(TTurncoatCase{"SameLevel", 1, {}, true, "", "", 2 + KnightActiveBit},
                    TTurncoatCase{
                        "AWeakerOneForALevelThreeKnight", 5, {5, 6}, true, "", "", 4 + KnightActiveBit},
                    TTurncoatCase{"NoSlotLeft",
                                  2,
                                  {1, 2},
                                  true,
                                  "Anna has no more knights left.",
                                  "You cannot build anymore knights of this strength.",
                                  0},
                    TTurncoatCase{"NoPlaceLeft",
                                  1,
                                  {},
                                  false,
                                  "Anna has no place to build a knight",
                                  "You have no place to build this knight.",
                                  0}),
    [](const testing::TestParamInfo<TTurncoatCase>& info) { return info.param.Name; });

struct TOutOfStepCase {
    const char* Name;
    TKnightMessage Message;
    std::string Shown;
};

class OutOfStepKnightTest : public testing::TestWithParam<TOutOfStepCase> {};

// Sent by the host's own program, so that only the handler stands between the message and the game.
TEST_P(OutOfStepKnightTest, ChangesNothingAndIsNotPassedOn) {
    const TOutOfStepCase& c = GetParam();
    TKnightHub hub;
    // Sets up what some rows run into: a city on the target corner and a knight of a third player.
    hub.OnEveryCopy([](TGame& g) {
        g.Corners[{12, 3}] = {.Piece = cpCity, .Owner = Anna};
        PutKnight(g, {14, 6}, Cleo, 1, false);
        AddRoute(g.Routes, {10, 2}, {11, 2}, Bert, false);
    });
    // Taken from Cleo's copy and compared with Anna's later; the copies are equal at this point,
    // so one value serves for both.
    const std::uint64_t before = GameDigest(hub[Cleo].Game);
    test::SendRouted(hub[Anna].Session, c.Message, ApplyLocally);
    hub.Run();
    EXPECT_EQ(GameDigest(hub[Anna].Game), before);
    EXPECT_EQ(hub[Anna].Ui.Messages, std::vector<std::string>{c.Shown});
    EXPECT_TRUE(hub[Cleo].Ui.Messages.empty()) << "nothing reached the clients";
    EXPECT_TRUE(hub[Cleo].Ui.Log.empty());
}

// The meaning of the two corners depends on the sub-action: ksMove takes the origin first and the
// target second, ksPlaceDisplaced the target first and the corner it was driven from second.
TKnightMessage Knight(int player, std::uint8_t sub, TPoint a, TPoint b = NoPoint, int code = 0) {
    return {static_cast<std::int8_t>(player), sub, static_cast<std::uint8_t>(code), a, b};
}

// Each row breaks one condition. Player 5 does not exist among three seats, and the relocation
// onto Cleo's knight names the same corner twice, so it is refused as no move at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfStepKnightTest,
    testing::Values(
        TOutOfStepCase{"BuildOnACity", Knight(Anna, ksBuild, {12, 3}), "Sync Error; place is occupied."},
        TOutOfStepCase{"UpgradeNoKnight", Knight(Anna, ksUpgrade, {9, 3}),
                       "Sync Error; invalid knight-strength."},
        TOutOfStepCase{"ActivateAnothersKnight", Knight(Anna, ksActivate, BertsKnight),
                       "Sync Error; there is no knight of this player here."},
        TOutOfStepCase{"MoveAnAbsentKnight", Knight(Anna, ksMove, {9, 3}, {11, 3}),
                       "Sync Error; there is no knight of this player here."},
        TOutOfStepCase{"NoSuchPlayer", Knight(5, ksBuild, {9, 3}), "Sync Error; unknown player."},
        TOutOfStepCase{"RelocationOutOfReach", Knight(Bert, ksPlaceDisplaced, {13, 5}, BertsKnight, 1),
                       "Sync Error; You cannot reach this place"},
        TOutOfStepCase{"RelocationOntoAThirdPlayersKnight",
                       Knight(Cleo, ksPlaceDisplaced, {14, 6}, {14, 6}, 1),
                       "Sync Error; You must move it to a different locaion"},
        TOutOfStepCase{"RelocationOfLevelZero", Knight(Bert, ksPlaceDisplaced, {11, 2}, {10, 2}, 0),
                       "Sync Error; invalid knight-strength."},
        TOutOfStepCase{"IntrigueOnAnEmptyCorner", Knight(Anna, ksIntrigue, {9, 3}),
                       "Sync Error; there is no knight here."},
        TOutOfStepCase{"TurncoatRemovalNobodyWaitsFor", Knight(Bert, ksTurncoatRemove, BertsKnight),
                       "Sync Error; nobody has to remove a knight."},
        TOutOfStepCase{"TurncoatWithoutARemoval", Knight(Anna, ksTurncoatBuild, {9, 3}, NoPoint, 2),
                       "Sync Error; no turncoat to place."}),
    [](const testing::TestParamInfo<TOutOfStepCase>& info) { return info.param.Name; });

TEST(KnightMessagesTest, ATurncoatAgainstAPlayerWithoutKnightsIsOutOfStep) {
    TKnightHub hub;
    // The player in this message is the victim, not the sender, and Cleo has no knight in this
    // position.
    hub[Anna].Session.Send(Knight(Cleo, ksTurncoatChoose, NoPoint));
    hub.Run();
    EXPECT_EQ(hub[Anna].Ui.Messages, std::vector<std::string>{"Sync Error; this player has no knight."});
    EXPECT_EQ(hub[Anna].Game.TurncoatVictim, Nobody);
    EXPECT_TRUE(hub[Cleo].Ui.Log.empty());
}

TEST(KnightMessagesTest, APlacementOntoAnotherKnightIsRefusedSoNoKnightIsLost) {
    TKnightHub hub;
    hub.OnEveryCopy([](TGame& g) {
        AddRoute(g.Routes, {10, 2}, {11, 2}, Bert, false);
        PutKnight(g, {11, 2}, Cleo, 1, false);
    });
    // Bert's road does lead from (10,2) to (11,2), so the reach is fine and only Cleo's knight
    // stands in the way.
    hub[Anna].Session.Send(Knight(Bert, ksPlaceDisplaced, {11, 2}, {10, 2}, 1));
    hub.Settle();
    EXPECT_EQ(hub[Anna].Ui.Messages, std::vector<std::string>{"Sync Error; This place is occupied"});
    EXPECT_EQ((hub[Cleo].Game.Corners[{11, 2}].Owner), Cleo);
    // Her slot is checked as well as the corner, since a knight overwritten on the board could
    // still be counted in one of the two.
    EXPECT_TRUE(hub[Cleo].Game.Player(Cleo).Knights[0].Placed);
}

TEST(KnightMessagesTest, ADepartedOwnersDrivenKnightIsPlacedByTheHost) {
    TKnightHub hub(3);
    hub.InAnnasTurn();
    Build(hub[Anna], TBuildItem::MoveKnight, AnnasKnight);
    hub[Anna].Knights.MoveKnightTo(BertsKnight);
    hub.Settle();
    ASSERT_EQ(hub[Anna].Game.PendingRelocations.size(), 1u);
    // Bert leaves while his choice is open; without someone answering for him Anna would wait for
    // good.
    hub.CutOff(Bert);
    ReportPlayerLeft(hub[Anna].Session, Bert);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_TRUE(hub[Cleo].Game.PendingRelocations.empty());
    EXPECT_EQ((hub[Cleo].Game.Corners[{10, 2}].Piece), cpKnight1Active) << "the first free corner";
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::EndOfTurn);
}

TEST(KnightMessagesTest, ADepartedOwnerIsNotAskedAtAll) {
    TKnightHub hub(3);
    hub.OnEveryCopy([](TGame& g) { g.Player(Bert).SetConnected(false); });
    // Called directly on the host's program. With three roads a connected Bert would have several
    // corners and be asked; as he is gone, the knight is placed at once.
    hub[Anna].Knights.RelocateKnight(Bert, 1, BertsKnight);
    hub.Settle();
    EXPECT_EQ((hub[Cleo].Game.Corners[{10, 2}].Owner), Bert);
    EXPECT_TRUE(hub[Cleo].Game.PendingRelocations.empty());
}

TEST(KnightMessagesTest, ATurncoatVictimWhoLeavesLetsTheCardPlayerGoOn) {
    TKnightHub hub;
    hub.InAnnasTurn();
    hub[Anna].Ui.VictimAnswers.push_back(Bert);
    hub[Anna].Knights.ChooseTurncoatVictim();
    // The removal is open now, and Bert leaves without having answered it.
    hub.Settle();
    hub.CutOff(Bert);
    ReportPlayerLeft(hub[Anna].Session, Bert);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_EQ(hub[Cleo].Game.TurncoatVictim, Nobody);
    EXPECT_TRUE(Contains(hub.Commands(Anna), TBoardMode::EndOfTurn));
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::EndOfTurn);
}

TEST(KnightMessagesTest, AClientCardPlayerNamesTheTurncoatVictim) {
    TKnightHub hub; // in Bert's turn, who has played the Turncoat
    hub.OnEveryCopy([](TGame& g) {
        // Gives Bert a free corner at (9,2) for the knight he will place.
        AddRoute(g.Routes, {9, 2}, {10, 2}, Bert, false);
        // Records the card as played on each copy, so the host's copy also knows of the Turncoat
        // when the client names a victim.
        NoteCardPlayed(g, Bert, card::Turncoat);
    });
    hub[Bert].Ui.VictimAnswers.push_back(Anna);
    EXPECT_TRUE(hub[Bert].Knights.ChooseTurncoatVictim().Accepted());
    hub.Settle();
    EXPECT_EQ(hub[Anna].Game.TurncoatVictim, Anna);
    EXPECT_EQ(hub.Commands(Anna).back(), TBoardMode::TurncoatRemove);
    hub[Anna].Knights.RemoveTurncoatKnight(AnnasKnight);
    hub.Settle();
    EXPECT_EQ(hub.Commands(Bert).back(), TBoardMode::TurncoatPlace);
    EXPECT_TRUE(hub[Bert].Knights.PlaceTurncoat({9, 2}).Accepted());
    hub.Settle();
    // Bert gets a knight equal to the one Anna gave up: level 2 and active.
    EXPECT_EQ((hub[Cleo].Game.Corners[{9, 2}].Piece), cpKnight2Active);
}

// A message that a client's program has no right to send. From is the program it really comes
// from, which may differ from the player named inside.
struct TForgedCase {
    const char* Name;
    int From;
    TKnightMessage Message;
    std::string Logged;
};

class ForgedKnightTest : public testing::TestWithParam<TForgedCase> {};

TEST_P(ForgedKnightTest, IsDroppedByTheHostWithNothingChangedOrPassedOn) {
    const TForgedCase& c = GetParam();
    TKnightHub hub(3);
    const std::uint64_t before = GameDigest(hub[Anna].Game);
    // Sent past the knight handlers' own checks, so that the host's check of client messages has
    // to stop it.
    test::SendRouted(hub[c.From].Session, c.Message, Transmit);
    hub.Run();
    EXPECT_EQ(GameDigest(hub[Anna].Game), before);
    EXPECT_TRUE(hub.CopiesEqual());
    // The list must hold exactly the one line about the dropped message, so no action was logged
    // besides it.
    EXPECT_EQ(hub[Anna].Ui.Log, std::vector<std::string>{c.Logged});
    EXPECT_TRUE(hub[Cleo].Ui.Log.empty());
    EXPECT_TRUE(hub.Commands(Cleo).empty());
}

// Each row meets a different refusal. In the second, (11,2) is a corner Bert could reach, but no
// relocation is open. In the third, the message names Anna as the victim, so the sender is
// measured against the active player, who is Bert.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForgedKnightTest,
    testing::Values(TForgedCase{"AskingItselfToPlaceAKnight", Bert,
                                Knight(Bert, ksMustPlaceDisplaced, BertsKnight, NoPoint, 1),
                                "Message 300 from 127.0.0.2 dropped: only the host sends it."},
                    TForgedCase{"PlacingAKnightNobodyDrove", Bert,
                                Knight(Bert, ksPlaceDisplaced, {11, 2}, BertsKnight, 1),
                                "Message 300 from 127.0.0.2 dropped: no such choice is open for it."},
                    TForgedCase{"ATurncoatOutOfTurn", Cleo, Knight(Anna, ksTurncoatChoose, NoPoint),
                                "Message 300 from 127.0.0.3 dropped: its player is not the active player."},
                    TForgedCase{"MovingAnothersKnight", Cleo, Knight(Bert, ksMove, BertsKnight, {10, 2}),
                                "Message 300 from 127.0.0.3 dropped: it does not act for seat 2."}),
    [](const testing::TestParamInfo<TForgedCase>& info) { return info.param.Name; });

TEST(KnightMessagesTest, APlayerWhoHasLeftIsNoTurncoatVictim) {
    TKnightHub hub;
    hub.OnEveryCopy([](TGame& g) { g.Player(Bert).SetConnected(false); });
    // Bert owns the only knight besides Anna's, so without him nobody is left to choose. No victim
    // answer is queued, because the refusal comes before any question.
    EXPECT_EQ(hub[Anna].Knights.ChooseTurncoatVictim().Message, "There are no Enemy Knights");
}

} // namespace
} // namespace kelvo
