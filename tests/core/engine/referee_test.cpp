// The host's referee: forged actions of a seated client are refused with a reason and change
// nothing, while the same kinds of action sent honestly are accepted.

#include "engine/client_rules.h"
#include "engine/digest.h"
#include "engine/referee.h"
#include "model/card_kinds.h"
#include "support/board_fixture.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kelvo {
namespace {

using test::Anna;
using test::Bert; // active, in turn 5, before his throw
using test::Cleo;

constexpr TPoint BertsSettlement{5, 2};
constexpr TResourceCounts Rich{0, 3, 3, 3, 3, 3, 0, 0, 0};

struct TRefereeTable : test::TBoardFixture {
    TRefereeTable() : TBoardFixture(3) {
        Game.ActivePlayer = Bert;
        Game.TurnNumber = 5;
        Settlement(BertsSettlement, Bert).Road(BertsSettlement, {6, 2}, Bert).Hand(Cleo, Rich);
    }
};

struct TRefereeCase {
    std::string Name;
    TMessagePayload Payload;
    std::uint8_t Kind = 0;
    int Seat = Bert;
    std::function<void(TGame&)> Setup = [](TGame&) {};
    bool Accepted = false;
};

TTransferMessage Transfer(int giver, int receiver, TResourceCounts counts) {
    return {static_cast<std::int8_t>(giver), static_cast<std::int8_t>(receiver), counts};
}

const std::vector<TRefereeCase>& Cases() {
    const TResourceCounts ore{0, 0, 0, 0, 0, 3, 0, 0, 0};
    static const std::vector<TRefereeCase> cases{
        // Forged.
        {"ResourcesFromTheBank", Transfer(Nobody, Bert, ore), tfPresentOrTheft},
        {"ResourcesFromAnotherPlayer", Transfer(Cleo, Bert, ore), tfPresentOrTheft},
        {"ADealWithoutTradeSession", Transfer(Cleo, Bert, ore), tfDeal},
        {"ABankExchangeSentAsPayment", Transfer(Bert, Nobody, {0, 0, 0, 4, 0, -1, 0, 0, 0}), tfPayment,
         Bert, [](TGame& g) { g.Player(Bert).Resources = {0, 0, 0, 4, 0, 0, 0, 0, 0}; }},
        {"ABuildOutOfTurn", TBuildMessage{Cleo, cpSettlement, boBuild, {9, 2}, {}}, 0, Cleo,
         [](TGame& g) { g.Player(Cleo).Resources = Rich; }},
        {"AnUnpaidCity", TBuildMessage{Bert, cpCity, boBuild, BertsSettlement, {}}},
        {"ASettlementNextToAnother", TBuildMessage{Bert, cpSettlement, boBuild, {6, 2}, {}}, 0, Bert,
         [](TGame& g) { g.Player(Bert).Resources = Rich; }},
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
             g.Player(Bert).AddCard({dkDevelopment, 5, 0, 0}, false);
         }},
        // Honest.
        {"APayment", Transfer(Bert, Nobody, {0, 1, 0, 0, 0, 0, 0, 0, 0}), tfPayment, Bert, {}, true},
        {"ADiscardInItsCleanUp", Transfer(Bert, Nobody, {0, 1, 0, 0, 0, 0, 0, 0, 0}), tfDiscard, Bert,
         [](TGame& g) { g.Player(Bert).CleanupPending = true; }, true},
        {"TheThrow", TDiceMessage{Bert, 3, 4, 1}, 0, Bert, {}, true},
        {"ARobberAfterASeven", TRobberMessage{{4, 2}, Nobody, Bert, rkNothing}, 0, Bert,
         [](TGame& g) { g.Claims = {.DiceThrown = true, .RobberOpen = true}; }, true},
        {"APaidCity", TBuildMessage{Bert, cpCity, boBuild, BertsSettlement, {}}, 0, Bert,
         [](TGame& g) { g.Player(Bert).Resources = CostCity; }, true},
        {"AMedicineCity", TBuildMessage{Bert, cpCity, boBuild, BertsSettlement, {}}, 0, Bert,
         [](TGame& g) {
             g.Player(Bert).MedicineActive = true;
             g.Player(Bert).Resources = CostMedicineCity;
         },
         true},
        {"ATraderInPlay", TTraderMessage{Bert, rkOre}, 0, Bert,
         [](TGame& g) { NoteCardPlayed(g, Bert, card::Trader); }, true},
    };
    return cases;
}

TEST(RefereeTest, RefusesForgedActionsWithAReasonAndAcceptsHonestOnes) {
    for (const TRefereeCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        TRefereeTable table;
        if (c.Setup)
            c.Setup(table.Game);
        const std::uint64_t before = GameDigest(table.Game);
        const TVerdict verdict = CheckClientMessage({"127.0.0.9", c.Kind, c.Payload}, c.Seat, table.Game);
        EXPECT_EQ(verdict.Accepted(), c.Accepted) << verdict.Message;
        if (!c.Accepted) {
            EXPECT_FALSE(verdict.Message.empty());
        }
        EXPECT_EQ(GameDigest(table.Game), before);
    }
}

} // namespace
} // namespace kelvo
