/*
 * Checks that framing, decoding, routing and dispatching agree about each message type. The pinned
 * cases are encoded and sent through a TMessageBuffer and DecodeMessage, or given to a
 * TMessageDispatcher as frames. The routing tests skip encoding and ask FindRouteRule,
 * HostPassesOn and IsOwnCopy about messages built by Turn, Knight and Of. Those helpers use
 * another program's address as sender unless told otherwise, which matters where a program must
 * recognise its own copy.
 */
#include "protocol/message_table.h"

#include "core/protocol/message_cases.h"
#include "protocol/frame.h"
#include "protocol/message_buffer.h"
#include "protocol/message_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace kelvo {
namespace {

using test::TBytes;

constexpr char OwnAddress[] = "127.0.0.2";
constexpr char OtherAddress[] = "127.0.0.3";

// A turn message with just its sub-action chosen; the value is not checked here, so a test can
// also pass one that has no rule.
TGameMessage Turn(std::uint8_t sub, const std::string& from = OtherAddress) {
    TTurnMessage turn;
    turn.SubAction = sub;
    return {from, 0, turn};
}

TGameMessage Knight(std::uint8_t sub, const std::string& from = OtherAddress) {
    TKnightMessage knight;
    knight.SubAction = sub;
    return {from, 0, knight};
}

TGameMessage Of(TMessagePayload payload, const std::string& from = OtherAddress) {
    return {from, 0, payload};
}

// The sample of every type, sent one after another down one connection and read in one go: the
// frame assembly cuts the stream where each type's number says its frame ends, and each piece
// decodes to the message sent. A type whose length the framing and the layouts disagree on would
// run into its neighbour.
TEST(MessageTable, AStreamOfEveryTypeIsCutIntoTheMessagesSent) {
    const std::vector<test::TPinnedCase> cases = test::PinnedCases();
    // The 21 samples add up to 16581 bytes, about twice the largest length a frame may declare, so
    // one Receive call has to reuse its space while reading.
    TBytes stream;
    for (const test::TPinnedCase& c : cases) {
        const TBytes frame = EncodeMessage(c.Message);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    TMessageBuffer buffer;
    std::size_t offset = 0;
    // Returns 0 once the stream is used up, and a single call is expected to end as Drained.
    const TReadResult read = buffer.Receive([&](std::span<std::uint8_t> into) {
        const std::size_t count = std::min(into.size(), stream.size() - offset);
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(offset), count, into.begin());
        offset += count;
        return static_cast<std::int64_t>(count);
    });
    ASSERT_EQ(read.Status, TReadStatus::Drained) << read.Error;
    for (const test::TPinnedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TFrame> frame = buffer.TakeFrame();
        // Stops the test here, because the frame is dereferenced below.
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->size(), c.Length);
        const TDecodeResult decoded = DecodeMessage(*frame);
        // The message exists only on success, so the refusal text is printed to tell why decoding
        // failed.
        ASSERT_TRUE(decoded.Message) << decoded.Refusal.Message;
        EXPECT_EQ(*decoded.Message, c.Message);
    }
    EXPECT_FALSE(buffer.TakeFrame()) << "nothing left over";
}

// A program that handles no type refuses each by a name of its own, so that the error says which.
TEST(MessageTable, AMessageWithoutAHandlerIsRefusedUnderItsTypesOwnName) {
    const TMessageDispatcher nobody;
    std::set<std::string> errors;
    for (const test::TPinnedCase& c : test::PinnedCases()) {
        SCOPED_TRACE(c.Name);
        const TVerdict verdict = nobody.HandleGameMessage(EncodeMessage(c.Message), false);
        EXPECT_EQ(verdict.Kind, TRefusal::Unhandled) << verdict.Message;
        EXPECT_TRUE(verdict.Message.starts_with("No handler for mt")) << verdict.Message;
        errors.insert(verdict.Message);
    }
    // A set drops repeated texts, so this size is reached only if the names all differ and the
    // samples cover each type.
    EXPECT_EQ(errors.size(), MessageTypeCount);
}

TEST(MessageTable, GivesTheRouteOfEveryTypeAndSubAction) {
    struct TCase {
        std::string Name;
        TGameMessage Message;
        TRoute Route;
    };
    // The rule can depend on the sub-action as well as the type: knight built goes AtOnce while
    // knight moved is Submit, and turn messages vary likewise.
    const std::vector<TCase> cases = {
        {"seat request", Of(TLobbyMessage{}), TRoute::Submit},
        {"colour taken", Of(TLobbyMessage{"", 0, laColorTaken, ProtocolVersion}), TRoute::AtOnce},
        {"seat table", Of(TSeatsMessage{}), TRoute::ToClients},
        {"tiles", Of(TTilesMessage{}), TRoute::ToClients},
        {"turn begins", Turn(tsTurnBegins), TRoute::AtOnce},
        {"clean-up done", Turn(tsCleanupDone), TRoute::Submit},
        {"all cleaned up", Turn(tsAllCleanedUp), TRoute::AtOnce},
        {"end of turn requested", Turn(tsEndTurnRequested), TRoute::Submit},
        {"player left", Turn(tsPlayerLeft), TRoute::Submit},
        {"game over", Turn(tsGameOver), TRoute::AtOnce},
        {"dice", Of(TDiceMessage{}), TRoute::Submit},
        {"transfer", Of(TTransferMessage{}), TRoute::AtOnce},
        {"city improvement", Of(TCityImprovementMessage{}), TRoute::AtOnce},
        {"build", Of(TBuildMessage{}), TRoute::AtOnce},
        {"knight built", Knight(ksBuild), TRoute::AtOnce},
        {"knight upgraded", Knight(ksUpgrade), TRoute::AtOnce},
        {"knight moved", Knight(ksMove), TRoute::Submit},
        {"displaced knight must be placed", Knight(ksMustPlaceDisplaced), TRoute::Submit},
        {"displaced knight placed", Knight(ksPlaceDisplaced), TRoute::Submit},
        {"card", Of(TCardMessage{}), TRoute::Submit},
        {"chat", Of(TChatMessage{}), TRoute::Submit},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRouteRule* rule = FindRouteRule(c.Message);
        // Needed before the dereference, since a message without a rule gives a null pointer, as
        // the two checks after the loop show.
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->Route, c.Route);
    }
    // Knight sub-action 6 and turn sub-action 0 have no rule, although their types do.
    EXPECT_EQ(FindRouteRule(Knight(6)), nullptr);
    EXPECT_EQ(FindRouteRule(Turn(0)), nullptr);
}

// Passing on is not a plain consequence of the route. A beginning turn goes AtOnce and a seat
// request is Submit, yet the host passes on neither, so a new type or sub-action needs its entry
// checked in both tables.
TEST(MessageTable, TheHostPassesOnAsTheRulesSay) {
    struct TCase {
        std::string Name;
        TGameMessage Message;
        bool FromNetwork; // passed on when received from a client
        bool Local;       // passed on when the host made it
    };
    std::vector<TCase> cases = {
        // applied at once by their sender: only a client's copy still needs passing on
        {"transfer", Of(TTransferMessage{}), true, false},
        {"city improvement", Of(TCityImprovementMessage{}), true, false},
        {"build", Of(TBuildMessage{}), true, false},
        // every other action, whatever its origin
        {"dice", Of(TDiceMessage{}), true, true},
        {"trade session", Of(TTradeSessionMessage{}), true, true},
        {"robber", Of(TRobberMessage{}), true, true},
        {"swap numbers", Of(TSwapNumbersMessage{}), true, true},
        {"trader", Of(TTraderMessage{}), true, true},
        {"remove route", Of(TRemoveRouteMessage{}), true, true},
        {"pillage", Of(TPillageMessage{}), true, true},
        {"trading port", Of(TTradingPortMessage{}), true, true},
        {"card", Of(TCardMessage{}), true, true},
        {"chat", Of(TChatMessage{}), true, true},
        {"player left", Turn(tsPlayerLeft), true, true},
        // never
        {"lobby", Of(TLobbyMessage{}), false, false},
        {"seats", Of(TSeatsMessage{}), false, false},
        {"tiles", Of(TTilesMessage{}), false, false},
        {"corners", Of(TCornersMessage{}), false, false},
        {"map header", Of(TMapHeaderMessage{}), false, false},
        {"unknown knight sub-action", Knight(6), false, false},
    };
    // These three are applied at once by their sender, like a build: the host repeats a client's
    // copy and does not repeat its own.
    for (std::uint8_t sub : {ksBuild, ksActivate, ksUpgrade})
        cases.push_back({"knight sub-action " + std::to_string(sub), Knight(sub), true, false});
    // The gap at 6 is deliberate, as that number has no rule and is listed above as never passed
    // on.
    for (std::uint8_t sub : {3, 4, 5, 7, 8, 9, 10, 11})
        cases.push_back({"knight sub-action " + std::to_string(sub), Knight(sub), true, true});
    // The remaining turn sub-action, tsPlayerLeft, is in the table above because it is passed on
    // from either origin.
    for (std::uint8_t sub : {tsTurnBegins, tsCleanupDone, tsAllCleanedUp, tsEndTurnRequested, tsGameOver})
        cases.push_back({"turn sub-action " + std::to_string(sub), Turn(sub), false, false});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The second argument says whether the message was made locally, so false stands for one
        // received from a client.
        EXPECT_EQ(HostPassesOn(c.Message, false), c.FromNetwork);
        EXPECT_EQ(HostPassesOn(c.Message, true), c.Local);
    }
}

TEST(MessageTable, OnlyAnAtOnceActionFromThisProgramComesBackAsItsOwnCopy) {
    struct TCase {
        std::string Name;
        TGameMessage Message;
        bool OriginLocal;
        bool OwnCopy;
    };
    // An own copy needs three things together: the sender is this program, the message came over
    // the network, and the action was already applied here when it was sent. Dropping a submitted
    // action such as a dice roll would lose it, since its return is when it takes effect. The
    // game-over notice shows that an AtOnce route with the own address is still not enough.
    const std::vector<TCase> cases = {
        {"own transfer back from the host", Of(TTransferMessage{}, OwnAddress), false, true},
        {"own city improvement back", Of(TCityImprovementMessage{}, OwnAddress), false, true},
        {"own build back", Of(TBuildMessage{}, OwnAddress), false, true},
        {"own knight activation back", Knight(ksActivate, OwnAddress), false, true},
        {"another program's build", Of(TBuildMessage{}, OtherAddress), false, false},
        {"own build applied locally", Of(TBuildMessage{}, OwnAddress), true, false},
        {"own knight move back: submitted, not applied yet", Knight(ksMove, OwnAddress), false, false},
        {"own dice back: submitted, not applied yet", Of(TDiceMessage{}, OwnAddress), false, false},
        {"own game-over notice", Turn(tsGameOver, OwnAddress), false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsOwnCopy(c.Message, c.OriginLocal, OwnAddress), c.OwnCopy);
    }
}

// What a handler received, with the name of the type it was registered for, so a message sent to
// the wrong handler shows up.
struct THandled {
    TGameMessage Message;
    bool OriginLocal;
    std::string By;
};

TEST(MessageDispatcher, HandsEveryTypeToItsOwnHandler) {
    TMessageDispatcher dispatcher;
    std::vector<THandled> handled;
    // Each handler copies its type's name but shares the one list by reference, so the list has to
    // outlive the calls to the dispatcher.
    for (const TMessageTypeInfo& type : MessageTypes)
        dispatcher.Register(type.Type,
                            [&handled, name = type.Name](const TGameMessage& message, bool originLocal) {
                                handled.push_back({message, originLocal, std::string(name)});
                            });
    for (const test::TPinnedCase& c : test::PinnedCases()) {
        SCOPED_TRACE(c.Name);
        // Cleared for each case, so a size of 1 means that exactly one handler ran, and ran once.
        handled.clear();
        // The remainder serves to vary the flag: type 120 passes true and type 110 false, so a
        // dispatcher that fixed the flag would fail.
        EXPECT_TRUE(dispatcher.HandleGameMessage(EncodeMessage(c.Message), c.Type % 20 == 0).Accepted());
        ASSERT_EQ(handled.size(), 1u);
        EXPECT_EQ(handled[0].Message, c.Message);
        EXPECT_EQ(handled[0].OriginLocal, c.Type % 20 == 0);
        EXPECT_EQ(handled[0].By, MessageTypeInfo(c.Message.MsgType()).Name);
    }
}

TEST(MessageDispatcher, RefusedFramesAndTypesWithoutAHandlerReachNoHandler) {
    TMessageDispatcher dispatcher;
    std::vector<std::string> calls;
    dispatcher.Register(TMessageType::mtBuild, [&](const TGameMessage&, bool) { calls.push_back("first"); });
    // Registering a type again replaces its handler; the last check expects just the second one to
    // run.
    dispatcher.Register(TMessageType::mtBuild, [&](const TGameMessage&, bool) { calls.push_back("second"); });

    TBytes unknown = EncodeMessage(Of(TBuildMessage{}));
    // Both type bytes are set, because 750 is 0x02EE: with its high byte left at 2 the type would
    // read as 623 instead of 111.
    unknown[FrameTypeOffset] = 111;
    unknown[FrameTypeOffset + 1] = 0;
    // Returns kind and text together so that one comparison covers both.
    const auto refusal = [&](const TBytes& frame) {
        const TVerdict verdict = dispatcher.HandleGameMessage(frame, false);
        return std::pair{verdict.Kind, verdict.Message};
    };
    EXPECT_EQ(refusal(unknown), std::pair(TRefusal::UnknownType, std::string("Invalid message.")));

    TBuildMessage offBoard;
    // The type has a handler here, so the refusal must come from decoding the corner, before any
    // handler is looked up or called.
    offBoard.Corner1 = {99, 3};
    EXPECT_EQ(refusal(EncodeMessage(Of(offBoard))),
              std::pair(TRefusal::BadFrame,
                        std::string("Message 750: first corner (99, 3) is outside the board.")));
    EXPECT_EQ(refusal(EncodeMessage(Of(TChatMessage{}))),
              std::pair(TRefusal::Unhandled, std::string("No handler for mtChat.")));
    EXPECT_TRUE(calls.empty());

    // A default build message is well formed, which shows that the refusals above came from the
    // altered bytes and corner, not from the rest of the message.
    EXPECT_TRUE(dispatcher.HandleGameMessage(EncodeMessage(Of(TBuildMessage{})), true).Accepted());
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

} // namespace
} // namespace kelvo
