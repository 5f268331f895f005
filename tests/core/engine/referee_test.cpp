// The host's referee: forged actions of a seated client are refused with a reason and change
// nothing, while the same kinds of action sent honestly are accepted.

#include "engine/client_rules.h"
#include "engine/digest.h"
#include "engine/referee.h"
#include "model/card_kinds.h"
#include "program_hub.h"
#include "support/board_fixture.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::Anna;
using test::Bert; // active, in turn 5, before his throw
using test::Cleo;

// The cases are laid out from this corner: {6, 2} is one side away, at the far end of Bert's first
// road.
constexpr TPoint BertsSettlement{5, 2};
// Three each of five kinds, so that a refusal of a player holding this hand is not about the
// price.
constexpr TResourceCounts Rich{0, 3, 3, 3, 3, 3, 0, 0, 0};

// The position each case starts from. Bert gets no cards here, so a case in which he must be able
// to pay fills his hand in its Setup. The throw is left open too: a case that plays after it sets
// Claims.DiceThrown itself.
struct TRefereeTable : test::TBoardFixture {
    TRefereeTable() : TBoardFixture(3) {
        Game.ActivePlayer = Bert;
        Game.TurnNumber = 5;
        Settlement(BertsSettlement, Bert).Road(BertsSettlement, {6, 2}, Bert).Hand(Cleo, Rich);
    }
};

// One message put before the referee. A case names just what differs from the defaults, which
// stand for a message of kind 0, sent by Bert and refused.
struct TRefereeCase {
    std::string Name;
    TMessagePayload Payload;
    std::uint8_t Kind = 0;
    // The seat whose program sends the message, which need not be the seat named inside it: the
    // Turncoat choices name Cleo or Anna but are sent from Bert's seat.
    int Seat = Bert;
    std::function<void(TGame&)> Setup = [](TGame&) {};
    bool Accepted = false;
};

// Positive counts go from giver to receiver and negative ones come back: {0, 0, 0, 4, 0, -1, 0, 0,
// 0} from Bert to Nobody gives four cards and takes one. The casts are needed because a braced
// initializer does not allow narrowing from int.
TTransferMessage Transfer(int giver, int receiver, TResourceCounts counts) {
    return {static_cast<std::int8_t>(giver), static_cast<std::int8_t>(receiver), counts};
}

constexpr TPoint BertsRoadKnight{6, 2}, BertsRoadMiddle{7, 2}, CleosRoadKnight{8, 2};

// After Bert's throw: his active knight stands at the end of his road, which goes on past an empty
// corner to Cleo's active knight at the start of her road.
void KnightsOnBertsRoad(TGame& g) {
    g.GameRules.VeldraneRules = true;
    g.Claims.DiceThrown = true;
    // Together with the table's road {5, 2}-{6, 2}, Bert's routes now run without a gap from his
    // settlement to Cleo's knight on {8, 2}.
    AddRoute(g.Routes, BertsRoadKnight, BertsRoadMiddle, Bert, false);
    AddRoute(g.Routes, BertsRoadMiddle, CleosRoadKnight, Bert, false);
    AddRoute(g.Routes, CleosRoadKnight, {9, 2}, Cleo, false);
    // A knight is recorded twice, on its corner and in its owner's list, and the two must agree:
    // KnightSlot 1 stands for Knights[0], so slots count from one.
    for (const auto& [corner, seat] : {std::pair{BertsRoadKnight, Bert}, std::pair{CleosRoadKnight, Cleo}}) {
        g.Corners[corner] = {
            .Piece = cpKnight1Active, .Owner = static_cast<std::int8_t>(seat), .KnightSlot = 1};
        g.Player(seat).Knights[0] = {.Placed = true, .Active = true};
    }
}

// The knights, and a card of Bert's in play whose follow-up is taken `uses` times.
std::function<void(TGame&)> KnightsAndCard(TCard card, int uses = 0) {
    // The captures are copies because the returned function is stored in the case table and runs
    // long after this call has ended.
    return [card, uses](TGame& g) {
        KnightsOnBertsRoad(g);
        NoteCardPlayed(g, Bert, card);
        // Each round uses up one follow-up of the card. With uses = 1 the card has been played but
        // its follow-up is spent, which is how the "ASecond..." knight cases are set up.
        for (int use = 0; use < uses; ++use)
            NoteFollowUp(g);
    };
}

// The second corner matters to a move alone; the other knight actions in the table leave it at
// NoPoint.
TKnightMessage RefereeKnight(int seat, std::uint8_t subAction, TPoint a, TPoint b = NoPoint) {
    return {static_cast<std::int8_t>(seat), subAction, 0, a, b};
}

// After Bert's throw, with land on both sides of the side {6, 2}-{7, 2} at his road's end.
void LandPastBertsRoad(TGame& g) {
    g.Claims.DiceThrown = true;
    for (const TPoint tile : SideTiles({6, 2}, {7, 2}))
        g.Tiles[tile].Kind = tkPlains;
}

// Bert plays the Diplomat and removes a route of his own or of another player's; his hand is empty.
std::function<void(TGame&)> DiplomatRemoved(bool ownRoute) {
    // The note records just whose route was removed, and that decides whether the next road is
    // free. The same road {6, 2}-{7, 2} is refused after DiplomatRemoved(false) and accepted after
    // DiplomatRemoved(true), so neither the land nor the connection can be the cause.
    return [ownRoute](TGame& g) {
        LandPastBertsRoad(g);
        NoteCardPlayed(g, Bert, card::Diplomat);
        NoteRouteRemoved(g, ownRoute);
    };
}

// Bert plays Road Building where more cards may be played in a turn, and then `then`; his hand is
// empty.
std::function<void(TGame&)> RoadBuildingPlayed(const std::function<void(TGame&)>& then) {
    // `then` is copied into the returned function, since the argument is a temporary that is gone
    // when the case runs. PlayMoreCards has to be set for the case that plays Monopoly after Road
    // Building in the same turn.
    return [then](TGame& g) {
        LandPastBertsRoad(g);
        g.GameRules.PlayMoreCards = true;
        NoteCardPlayed(g, Bert, card::RoadBuilding);
        then(g);
    };
}

// The forged cases come first, the honest ones after them. Many honest cases repeat a forged
// message with one condition changed, such as the city with and without its price, so that each
// pair pins down a single rule. When adding a forged case, meet the other conditions in its Setup,
// or the refusal may come from a different rule than its name says. The table is built on the
// first call and shared afterwards.
const std::vector<TRefereeCase>& Cases() {
    const TResourceCounts ore{0, 0, 0, 0, 0, 3, 0, 0, 0};
    static const std::vector<TRefereeCase> cases{
        // Forged.
        {"ResourcesFromTheBank", Transfer(Nobody, Bert, ore), tfPresentOrTheft},
        {"ResourcesFromAnotherPlayer", Transfer(Cleo, Bert, ore), tfPresentOrTheft},
        {"ADealWithoutTradeSession", Transfer(Cleo, Bert, ore), tfDeal},
        {"ABankExchangeSentAsPayment", Transfer(Bert, Nobody, {0, 0, 0, 4, 0, -1, 0, 0, 0}), tfPayment, Bert,
         [](TGame& g) { g.Player(Bert).Resources = {0, 0, 0, 4, 0, 0, 0, 0, 0}; }},
        {"ABuildOutOfTurn", TBuildMessage{Cleo, cpSettlement, boBuild, {9, 2}, {}}, 0, Cleo,
         [](TGame& g) { g.Player(Cleo).Resources = Rich; }},
        {"AnUnpaidCity", TBuildMessage{Bert, cpCity, boBuild, BertsSettlement, {}}, 0, Bert,
         [](TGame& g) { g.Claims.DiceThrown = true; }},
        {"ASettlementNextToAnother", TBuildMessage{Bert, cpSettlement, boBuild, {6, 2}, {}}, 0, Bert,
         [](TGame& g) {
             // Throw and price are both in order, so what is left to object to is the corner: {6,
             // 2} is one side away from the settlement on {5, 2}.
             g.Claims.DiceThrown = true;
             g.Player(Bert).Resources = Rich;
         }},
        {"ACityBeforeTheThrow", TBuildMessage{Bert, cpCity, boBuild, BertsSettlement, {}}, 0, Bert,
         [](TGame& g) { g.Player(Bert).Resources = CostCity; }},
        {"ACityWhileACleanUpIsOpen", TBuildMessage{Bert, cpCity, boBuild, BertsSettlement, {}}, 0, Bert,
         [](TGame& g) {
             g.Claims.DiceThrown = true;
             g.Player(Bert).Resources = CostCity;
             // Bert has thrown and holds the price, just as in "APaidCity"; another player's open
             // clean-up is the one difference, and it is enough to hold up his build.
             g.Player(Cleo).CleanupPending = true;
         }},
        {"ACardBoughtWithoutPaying", TCardMessage{Bert, Nobody, csBuy, dkDevelopment, 0, CardToBeDrawn}},
        {"ACardFromThinAir", TCardMessage{Bert, Nobody, csReceived, dkDevelopment, 0, 5}},
        {"ARobberWithoutASeven", TRobberMessage{{4, 2}, Nobody, Bert, rkNothing}},
        {"AnInventorWithoutTheCard", TSwapNumbersMessage{{3, 3}, {4, 3}}},
        {"ATraderWithoutTheCard", TTraderMessage{Bert, rkOre}},
        {"ADiplomatWithoutTheCard", TRemoveRouteMessage{Bert, BertsSettlement, {6, 2}}},
        {"ASecondThrow", TDiceMessage{Bert, 3, 4, 1}, 0, Bert, [](TGame& g) { g.Claims.DiceThrown = true; }},
        {"ACardPlayedInTheTurnItWasBought", TCardMessage{Bert, Nobody, csPlay, dkDevelopment, 0, 5}, 0, Bert,
         [](TGame& g) {
             g.Claims.DiceThrown = true;
             // The hand holds the same card that the message plays, so the refusal cannot be put
             // down to a card he does not have.
             g.Player(Bert).AddCard({dkDevelopment, 5, 0, 0}, false);
         }},
        {"AKnightMovedOutOfTurn", RefereeKnight(Cleo, ksMove, CleosRoadKnight, {9, 2}), 0, Cleo, KnightsOnBertsRoad},
        {"AKnightActivatedThisTurnMoved", RefereeKnight(Bert, ksMove, BertsRoadKnight, BertsRoadMiddle), 0, Bert,
         [](TGame& g) {
             KnightsOnBertsRoad(g);
             // Has to come after KnightsOnBertsRoad, which assigns the whole knight record and
             // would reset this flag.
             g.Player(Bert).Knights[0].UsedThisTurn = true;
         }},
        {"AnIntrigueWithoutTheCard", RefereeKnight(Bert, ksIntrigue, CleosRoadKnight), 0, Bert, KnightsOnBertsRoad},
        {"ASecondIntrigue", RefereeKnight(Bert, ksIntrigue, CleosRoadKnight), 0, Bert, KnightsAndCard(card::Intrigue, 1)},
        {"ATurncoatChoiceWithoutTheCard", RefereeKnight(Cleo, ksTurncoatChoose, NoPoint), 0, Bert, KnightsOnBertsRoad},
        {"ATurncoatChoiceOfAPlayerWithoutKnights", RefereeKnight(Anna, ksTurncoatChoose, NoPoint), 0, Bert,
         KnightsAndCard(card::Turncoat)},
        {"ASecondTurncoatChoice", RefereeKnight(Cleo, ksTurncoatChoose, NoPoint), 0, Bert,
         KnightsAndCard(card::Turncoat, 1)},
        {"AFreeRouteAfterTheDiplomatRemovedAnothersRoute", TBuildMessage{Bert, cpRoad, boBuild, {6, 2}, {7, 2}}, 0,
         Bert, DiplomatRemoved(false)},
        {"AFreeRouteOfTheOtherPlayerInTheDiplomatsTurn", TBuildMessage{Cleo, cpRoad, boBuild, {9, 2}, {10, 2}}, 0,
         Cleo,
         [](TGame& g) {
             // Builds the setup function and runs it at once. Cleo's route is then added so that
             // her road {9, 2}-{10, 2} would join on to it, leaving the favour and the turn as
             // grounds for refusal.
             DiplomatRemoved(false)(g);
             AddRoute(g.Routes, {8, 2}, {9, 2}, Cleo, false);
         }},
        {"AThirdFreeRoadOfRoadBuilding", TBuildMessage{Bert, cpRoad, boBuild, {6, 2}, {7, 2}}, 0, Bert,
         RoadBuildingPlayed([](TGame& g) {
             // Road Building gives two free roads. Both are spent here, so the road in the message
             // would be the third, and Bert's empty hand cannot pay for it. The honest twin at the
             // end of the table sends the same road with neither spent.
             for (int road = 0; road < 2; ++road)
                 SpendBuildFavours(g, TBuildMessage{Bert, cpRoad, boBuild, {5, 2}, {5, 3}});
         })},
        // Honest.
        {"APayment", Transfer(Bert, Nobody, {0, 1, 0, 0, 0, 0, 0, 0, 0}), tfPayment, Bert, {}, true},
        {"ADiscardInItsCleanUp", Transfer(Bert, Nobody, {0, 1, 0, 0, 0, 0, 0, 0, 0}), tfDiscard, Bert,
         [](TGame& g) { g.Player(Bert).CleanupPending = true; }, true},
        {"TheThrow", TDiceMessage{Bert, 3, 4, 1}, 0, Bert, {}, true},
        {"ARobberAfterASeven", TRobberMessage{{4, 2}, Nobody, Bert, rkNothing}, 0, Bert,
         [](TGame& g) { g.Claims = {.DiceThrown = true, .RobberOpen = true}; }, true},
        {"APaidCity", TBuildMessage{Bert, cpCity, boBuild, BertsSettlement, {}}, 0, Bert,
         [](TGame& g) {
             g.Claims.DiceThrown = true;
             g.Player(Bert).Resources = CostCity;
         },
         true},
        {"AMedicineCity", TBuildMessage{Bert, cpCity, boBuild, BertsSettlement, {}}, 0, Bert,
         [](TGame& g) {
             g.Claims.DiceThrown = true;
             g.Player(Bert).MedicineActive = true;
             // The hand is set to CostMedicineCity instead of CostCity, so the case passes on the
             // price that goes with MedicineActive.
             g.Player(Bert).Resources = CostMedicineCity;
         },
         true},
        {"ATraderInPlay", TTraderMessage{Bert, rkOre}, 0, Bert,
         [](TGame& g) { NoteCardPlayed(g, Bert, card::Trader); }, true},
        {"AKnightMove", RefereeKnight(Bert, ksMove, BertsRoadKnight, BertsRoadMiddle), 0, Bert,
         KnightsOnBertsRoad, true},
        {"AnIntrigueInPlay", RefereeKnight(Bert, ksIntrigue, CleosRoadKnight), 0, Bert,
         KnightsAndCard(card::Intrigue), true},
        {"ATurncoatChoiceInPlay", RefereeKnight(Cleo, ksTurncoatChoose, NoPoint), 0, Bert,
         KnightsAndCard(card::Turncoat), true},
        {"AFreeRouteAfterTheDiplomatRemovedItsOwn", TBuildMessage{Bert, cpRoad, boBuild, {6, 2}, {7, 2}}, 0,
         Bert, DiplomatRemoved(true), true},
        {"AFreeRoadAfterRoadBuildingAndAnotherCard", TBuildMessage{Bert, cpRoad, boBuild, {6, 2}, {7, 2}}, 0, Bert,
         RoadBuildingPlayed([](TGame& g) { NoteCardPlayed(g, Bert, card::Monopoly); }), true},
    };
    return cases;
}

// Each case gets a fresh table, so no setup leaks into the next one. The referee judges but does
// not apply: the game's digest must be the same afterwards for accepted messages as well as for
// refused ones.
TEST(RefereeTest, RefusesForgedActionsWithAReasonAndAcceptsHonestOnes) {
    for (const TRefereeCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        TRefereeTable table;
        // A case written with {} for its Setup replaces the default with an empty std::function,
        // and calling that would throw std::bad_function_call.
        if (c.Setup)
            c.Setup(table.Game);
        // Taken after the setup, so that a difference later on can come from nothing but the check
        // itself.
        const std::uint64_t before = GameDigest(table.Game);
        const TVerdict verdict = CheckClientMessage({"127.0.0.9", c.Kind, c.Payload}, c.Seat, table.Game);
        EXPECT_EQ(verdict.Accepted(), c.Accepted) << verdict.Message;
        if (!c.Accepted) {
            EXPECT_FALSE(verdict.Message.empty());
        }
        EXPECT_EQ(GameDigest(table.Game), before);
    }
}

// Bert's turn on three programs; his program lets the host referee, so its copy is only ever what
// the host passed on.
struct TRefereedTurn {
    test::TProgramHub Hub{3};
    explicit TRefereedTurn(const std::function<void(TGame&)>& setup) {
        Hub.StartGame();
        Hub.PlayToNormalTurn();
        Hub[Anna].Turns.EndTurn();
        Hub.Run();
        // The setup runs after Anna's turn has ended and the messages about it have been
        // delivered, so it describes Bert's turn. It runs on each copy alike, because the tests
        // finish by comparing the copies.
        Hub.OnEveryCopy(setup);
        Hub[Bert].Session.HostReferees = true;
    }
    // Sends as Bert's program and lets the hub run until the message has been dealt with; without
    // the run, the checks that follow would look at the game too early.
    void Send(TMessagePayload payload, std::uint8_t kind = 0) {
        Hub[Bert].Session.Send(std::move(payload), kind);
        Hub.Run();
    }
    // Looks for a part of a line in the log of Anna's program, which is the host here. A caller
    // can thus leave out the reason that follows "dropped".
    bool Logged(const std::string& part) {
        const auto& lines = Hub[Anna].Ui.Log;
        return std::ranges::any_of(
            lines, [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

struct TDiplomatCase {
    const char* Name;
    TPoint RemovedA, RemovedB; // Bert's own road, or Cleo's
    TPoint BuiltA, BuiltB;     // then Bert's road, free
    bool FreeRouteAccepted;
};

class DiplomatsFreeRouteTest : public testing::TestWithParam<TDiplomatCase> {};

// Bert plays the Diplomat and removes a road; then, holding nothing, he places a road at its end.
TEST_P(DiplomatsFreeRouteTest, IsTheRemoversOnlyWhenItRemovedItsOwnRoute) {
    const TDiplomatCase& c = GetParam();
    TRefereedTurn turn([](TGame& g) {
        // Puts land beside the two sides on which the cases build: the end {6, 2} gives the side
        // to {7, 2}, and the end {7, 2} gives the side to {8, 2}.
        for (const TPoint end : {TPoint{6, 2}, TPoint{7, 2}})
            for (const TPoint tile : SideTiles(end, {end.X + 1, end.Y}))
                g.Tiles[tile].Kind = tkPlains;
        g.Corners[BertsSettlement] = {.Piece = cpSettlement, .Owner = Bert};
        AddRoute(g.Routes, BertsSettlement, {6, 2}, Bert, false);
        AddRoute(g.Routes, {6, 2}, {7, 2}, Bert, false);
        g.Corners[{9, 2}] = {.Piece = cpSettlement, .Owner = Cleo};
        AddRoute(g.Routes, {8, 2}, {9, 2}, Cleo, false);
        // With an empty hand Bert cannot pay for a road, so a road that does appear must have been
        // free.
        g.Player(Bert).Resources = NoResources;
        g.Claims.DiceThrown = true;
        NoteCardPlayed(g, Bert, card::Diplomat);
    });
    turn.Send(TRemoveRouteMessage{Bert, c.RemovedA, c.RemovedB});
    // FindRoute gives the owner's seat, or -1 where there is no route. The test stops here if the
    // removal failed, as the build after it would then prove nothing.
    ASSERT_EQ(FindRoute(turn.Hub[Anna].Game.Routes, c.RemovedA, c.RemovedB), -1) << "removed";

    turn.Send(TBuildMessage{Bert, cpRoad, boBuild, c.BuiltA, c.BuiltB});
    EXPECT_EQ(FindRoute(turn.Hub[Anna].Game.Routes, c.BuiltA, c.BuiltB), c.FreeRouteAccepted ? Bert : -1);
    EXPECT_EQ(turn.Logged("Message 750 from 127.0.0.2 dropped"), !c.FreeRouteAccepted);
    // After a refusal this also shows that Bert's program did not keep a road which the host
    // turned down.
    EXPECT_TRUE(turn.Hub.CopiesEqual());
}

INSTANTIATE_TEST_SUITE_P(Cases, DiplomatsFreeRouteTest,
                         testing::Values(TDiplomatCase{"ItsOwnRoad", {6, 2}, {7, 2}, {6, 2}, {7, 2}, true},
                                         TDiplomatCase{
                                             "AnotherPlayersRoad", {8, 2}, {9, 2}, {7, 2}, {8, 2}, false}),
                         [](const testing::TestParamInfo<TDiplomatCase>& info) { return info.param.Name; });

struct TUnpaidCase {
    const char* Name;
    std::vector<std::pair<TMessagePayload, std::uint8_t>> AfterTheCity; // before Bert ends his turn
    TResourceCounts HandAfter;
    bool PriceTaken; // by the host
};

// Less the city's price this leaves {0, 1, 0, 0, 0, 0, 0, 0, 0}, which is AGrain. The spare grain
// would reveal a price taken twice or in excess.
constexpr TResourceCounts CityAndAGrain{0, 3, 0, 0, 0, 3, 0, 0, 0}; // grain 3 = the city's 2 + 1
constexpr TResourceCounts AGrain{0, 1, 0, 0, 0, 0, 0, 0, 0};

class UnpaidBuildTest : public testing::TestWithParam<TUnpaidCase> {};

// Bert builds a city on his settlement, holding its price; what he pays before he ends his turn and
// what the host takes then make one payment of the price, never more.
TEST_P(UnpaidBuildTest, TheHostTakesWhatThePaymentLeftOpenAtTheSeatsNextAction) {
    const TUnpaidCase& c = GetParam();
    // The hands in the cases are worked out from this price; if it changes, the test stops here
    // instead of failing on puzzling hands.
    ASSERT_EQ(CostCity, (TResourceCounts{0, 2, 0, 0, 0, 3, 0, 0, 0}));
    TRefereedTurn turn([](TGame& g) {
        g.Claims.DiceThrown = true;
        g.Corners[BertsSettlement] = {.Piece = cpSettlement, .Owner = Bert};
        g.Player(Bert).Resources = CityAndAGrain;
        // Lets the gold case take its free choice. The other cases leave it untaken, and their
        // turn still ends.
        g.Player(Bert).FreeChoicesOwed = 1;
    });
    turn.Send(TBuildMessage{Bert, cpCity, boBuild, BertsSettlement, {}});
    for (const auto& [payload, kind] : c.AfterTheCity)
        turn.Send(payload, kind);
    // Ending the turn is the action at which the host collects whatever is still open of the
    // price.
    turn.Hub[Bert].Turns.EndTurn();
    turn.Hub.Run();

    EXPECT_EQ(turn.Hub[Anna].Game.Corners[BertsSettlement].Piece, cpCity);
    EXPECT_EQ(turn.Hub[Anna].Game.Player(Bert).Resources, c.HandAfter);
    EXPECT_EQ(turn.Logged("The host takes Bert's unpaid price."), c.PriceTaken);
    EXPECT_EQ(turn.Hub[Anna].Game.ActivePlayer, Cleo) << "the turn goes on";
    EXPECT_TRUE(turn.Hub.CopiesEqual());
}

// In "PaidInPart" Bert pays the 3 ore, the 2 grain stay open, and the host takes them at the end
// of the turn: 3 - 2 = 1 grain is left. The owed gold choice and the chat line also come between
// city and payment, but neither makes the host collect, so the payment after them still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnpaidBuildTest,
    testing::Values(TUnpaidCase{"PaidAtOnce", {{Transfer(Bert, Nobody, CostCity), tfPayment}}, AGrain, false},
                    TUnpaidCase{"NeverPaid", {}, AGrain, true},
                    // A program that applies its city at once asks for the gold it won before it pays.
                    TUnpaidCase{"GoldChosenBeforeThePayment",
                                {{Transfer(Nobody, Bert, {0, 0, 1, 0, 0, 0, 0, 0, 0}), tfFreeChoice},
                                 {Transfer(Bert, Nobody, CostCity), tfPayment}},
                                {0, 1, 1, 0, 0, 0, 0, 0, 0},
                                false},
                    TUnpaidCase{"PaidInPart",
                                {{Transfer(Bert, Nobody, {0, 0, 0, 0, 0, 3, 0, 0, 0}), tfPayment}},
                                AGrain,
                                true},
                    TUnpaidCase{"AChatLineBeforeThePayment",
                                {{TChatMessage{Bert, "Bert", Nobody, "wait"}, 0},
                                 {Transfer(Bert, Nobody, CostCity), tfPayment}},
                                AGrain,
                                false}),
    [](const testing::TestParamInfo<TUnpaidCase>& info) { return info.param.Name; });

} // namespace
} // namespace kelvo
