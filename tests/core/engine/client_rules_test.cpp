// Who may send what: the host's check of a client's message, read from the message table, as a
// table over every type and sub-action and the four programs that might send it.

#include "engine/client_rules.h"

#include "protocol/message_table.h"
#include "support/board_fixture.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelvo {
namespace {

constexpr int Unseated = -1;
using test::Anna;
using test::Bert; // active
using test::Cleo; // a driven knight of hers and a Turncoat removal wait for her choice

constexpr TPoint Origin{10, 3};
constexpr int CleosCode = 1 + KnightActiveBit;
constexpr int TurncoatCode = 2 + KnightActiveBit;

struct TSenderCase {
    std::string Name;
    TMessagePayload Payload;
    std::set<int> Accepted; // the seats whose programs may send it, -1 for a program without one
};

TKnightMessage Knight(int player, std::uint8_t sub, int code = 0, TPoint b = NoPoint) {
    return {static_cast<std::int8_t>(player), sub, static_cast<std::uint8_t>(code), {11, 2}, b};
}

TTurnMessage Turn(std::uint8_t sub, int player) {
    return {sub, static_cast<std::int8_t>(player), 3};
}

TLobbyMessage Lobby(std::uint8_t action) {
    TLobbyMessage lobby;
    lobby.Action = action;
    return lobby;
}

std::vector<TSenderCase> Cases() {
    std::vector<TSenderCase> cases{
        {"seat request", Lobby(laRequestSeat), {Unseated}},
        {"obsolete lobby action", Lobby(laObsolete), {}},
        {"seats", TSeatsMessage{}, {}},
        {"tiles", TTilesMessage{}, {}},
        {"corners", TCornersMessage{}, {}},
        {"rules", TMapHeaderMessage{}, {}},
        {"turn begins", Turn(tsTurnBegins, Bert), {}},
        {"own clean-up done", Turn(tsCleanupDone, Cleo), {Cleo}},
        {"all cleaned up", Turn(tsAllCleanedUp, Bert), {}},
        {"end of the active player's turn", Turn(tsEndTurnRequested, Bert), {Bert}},
        {"end of a turn by another", Turn(tsEndTurnRequested, Cleo), {}},
        {"player left", Turn(tsPlayerLeft, Cleo), {}},
        {"game over", Turn(tsGameOver, Bert), {}},
        {"dice of the active player", TDiceMessage{Bert, 1, 2, 3}, {Bert}},
        {"dice out of turn", TDiceMessage{Cleo, 1, 2, 3}, {}},
        {"transfer", TTransferMessage{Anna, Cleo, {}}, {Anna, Cleo}},
        {"transfer from the bank", TTransferMessage{Nobody, Cleo, {}}, {Cleo}},
        {"robber", TRobberMessage{{3, 3}, Anna, Cleo, rkGrain}, {Cleo}},
        {"city improvement", TCityImprovementMessage{Cleo, rkPaper}, {Cleo}},
        {"swap", TSwapNumbersMessage{{2, 2}, {3, 3}}, {Bert}},
        {"Trader", TTraderMessage{Cleo, rkOre}, {Cleo}},
        {"road removal", TRemoveRouteMessage{Cleo, {6, 2}, {7, 2}}, {Cleo}},
        {"pillage", TPillageMessage{Cleo, {8, 3}}, {Cleo}},
        {"build", TBuildMessage{Cleo, cpRoad, boBuild, {6, 2}, {7, 2}}, {Cleo}},
        {"chat before a seat", TChatMessage{Nobody, "127.0.0.9", Nobody, "hi"}, {Unseated, Anna, Bert, Cleo}},
        {"chat of a player", TChatMessage{Cleo, "Cleo", Nobody, "hi"}, {Cleo}},
        {"displaced knight must be placed", Knight(Cleo, ksMustPlaceDisplaced, CleosCode), {}},
        {"displaced knight placed while asked", Knight(Cleo, ksPlaceDisplaced, CleosCode, Origin), {Cleo}},
        {"displaced knight of another code", Knight(Cleo, ksPlaceDisplaced, 1, Origin), {}},
        {"displaced knight from another corner", Knight(Cleo, ksPlaceDisplaced, CleosCode, {9, 3}), {}},
        {"knight placed without being asked", Knight(Anna, ksPlaceDisplaced, CleosCode, Origin), {}},
        {"Intrigue", Knight(Cleo, ksIntrigue), {Cleo}},
        {"Turncoat victim named by the card player", Knight(Anna, ksTurncoatChoose), {Bert}},
        {"Turncoat removal by its victim", Knight(Cleo, ksTurncoatRemove), {Cleo}},
        {"Turncoat removal by another", Knight(Anna, ksTurncoatRemove), {}},
        {"turncoat of its code", Knight(Bert, ksTurncoatBuild, TurncoatCode), {Bert}},
        {"turncoat of another code", Knight(Bert, ksTurncoatBuild, TurncoatCode + 1), {}},
    };
    for (std::uint8_t sub : {ksBuild, ksActivate, ksUpgrade, ksMove, ksChaseRobber})
        cases.push_back({"knight sub-action " + std::to_string(sub), Knight(Cleo, sub), {Cleo}});
    for (std::uint8_t action : {laSeatGrantedOrFreed, laColorTaken, laNameTaken, laVersionIncompatible})
        cases.push_back({"lobby answer " + std::to_string(action), Lobby(action), {}});
    // Cleo's trade session is open: only she offers and closes, only a responder answers, and
    // nobody opens a second one.
    cases.push_back({"trade session opened twice", TTradeSessionMessage{Cleo, Nobody, trOpen, {}}, {}});
    for (std::uint8_t sub : {trOffer, trClose})
        cases.push_back(
            {"trade session " + std::to_string(sub), TTradeSessionMessage{Cleo, Nobody, sub, {}}, {Cleo}});
    cases.push_back({"trade answer", TTradeSessionMessage{Cleo, Anna, trResponse, {}}, {Anna}});
    // The card player offers; the asked player answers, in the shape his program sends.
    cases.push_back({"trading port offer", TTradingPortMessage{Anna, Cleo, tpOffer, {0, 1}}, {Anna}});
    cases.push_back({"trading port payment",
                     TTradingPortMessage{Anna, Cleo, tpAskedPays, {0, 1, 0, 0, 0, 0, -1, 0, 0}},
                     {Cleo}});
    cases.push_back(
        {"trading port without a commodity", TTradingPortMessage{Anna, Cleo, tpNoCommodity, {}}, {Cleo}});
    for (std::uint8_t sub = csBuy; sub <= csSaviourChoice; ++sub)
        cases.push_back(
            {"card " + std::to_string(sub), TCardMessage{Cleo, Nobody, sub, dkScience, 0, 0}, {Cleo}});
    // Only a client asks for the game as it stands, for its own seat; the rest the host sends.
    for (std::uint8_t sub = ssHello; sub <= ssPlayerBack; ++sub)
        cases.push_back({"sync " + std::to_string(sub), TSyncMessage{.SubAction = sub, .Player = Cleo},
                         sub == ssAskGame ? std::set<int>{Cleo} : std::set<int>{}});
    return cases;
}

struct TSenderTable : test::TBoardFixture {
    TSenderTable() : TBoardFixture(3) {
        Game.ActivePlayer = Bert;
        Game.PendingRelocations.push_back({Cleo, CleosCode, Origin});
        Game.TurncoatVictim = Cleo;
        Game.TurncoatCode = TurncoatCode;
        Game.TradeInitiator = Cleo;
    }
};

TEST(ClientRulesTest, EveryTypeAndSubActionIsAcceptedOnlyFromItsSenders) {
    TSenderTable table;
    for (const TSenderCase& c : Cases())
        for (int seat : {Unseated, Anna, Bert, Cleo}) {
            // Whether the rules of the turn allow it is the referee's table; here only who may send.
            const TVerdict verdict = CheckClientMessage({"127.0.0.9", 0, c.Payload}, seat, table.Game);
            const bool senderTaken = verdict.Kind != TRefusal::Sender;
            EXPECT_EQ(senderTaken, c.Accepted.contains(seat))
                << c.Name << ", from seat " << seat << ": " << (senderTaken ? "taken" : verdict.Message);
        }
}

TEST(ClientRulesTest, TheTableCoversEveryTypeAndSubAction) {
    std::map<int, std::set<int>> covered;
    for (const TSenderCase& c : Cases()) {
        const TGameMessage message{"", 0, c.Payload};
        covered[static_cast<int>(message.MsgType())].insert(SubAction(message).value_or(-1));
    }
    for (const TMessageTypeInfo& type : MessageTypes) {
        const int number = static_cast<int>(type.Type);
        ASSERT_TRUE(covered.contains(number)) << number;
        if (covered[number].contains(-1))
            continue;
        for (const TRouteRule& rule : type.Routes)
            for (int sub = rule.SubActions.Min; sub <= rule.SubActions.Max; ++sub)
                EXPECT_TRUE(covered[number].contains(sub)) << number << "/" << sub;
    }
}

TEST(ClientRulesTest, RefusalsSayWhy) {
    TSenderTable table;
    const auto refusal = [&](TMessagePayload payload, int seat) {
        return CheckClientMessage({"127.0.0.9", 0, std::move(payload)}, seat, table.Game).Message;
    };
    EXPECT_EQ(refusal(TBuildMessage{Cleo, cpRoad, boBuild, {6, 2}, {7, 2}}, Anna),
              "it does not act for seat 0");
    EXPECT_EQ(refusal(TBuildMessage{Cleo, cpRoad, boBuild, {6, 2}, {7, 2}}, Unseated),
              "its program holds no seat");
    EXPECT_EQ(refusal(Knight(Cleo, ksMustPlaceDisplaced, CleosCode), Cleo), "only the host sends it");
    EXPECT_EQ(refusal(TDiceMessage{Cleo, 1, 2, 3}, Cleo), "its player is not the active player");
    EXPECT_EQ(refusal(Knight(Cleo, ksPlaceDisplaced, 1, Origin), Cleo), "no such choice is open for it");
    EXPECT_EQ(refusal(Lobby(laRequestSeat), Anna), "its program already holds a seat");
}

// A discard belongs to the clean-up after a 7: one that arrives after its player's report, or after
// the host has reported for a player who kept everyone waiting, would take the cards a second time.
TEST(ClientRulesTest, ADiscardIsTakenOnlyWhileItsPlayersCleanUpIsOpen) {
    TSenderTable table;
    const TGameMessage discard{"127.0.0.9", tfDiscard, TTransferMessage{Cleo, Nobody, {0, 1}}};
    table.Game.Player(Cleo).CleanupPending = true;
    EXPECT_TRUE(CheckClientMessage(discard, Cleo, table.Game).Accepted());
    table.Game.Player(Cleo).CleanupPending = false;
    EXPECT_EQ(CheckClientMessage(discard, Cleo, table.Game).Message, "its player owes no discard");
}

} // namespace
} // namespace kelvo
