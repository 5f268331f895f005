#pragma once
// The one table of message types. Each record below declares its fields once, in the record idiom
// of model/record_layout.h (name, offset, member, which table it indexes); the one encoder and
// decoder and the checks walk these declarations, and the type list (number, name, frame length,
// handler, routes) is built from them. Type numbers and offsets are the wire's and never change.

#include "model/record_layout.h"
#include "protocol/frame.h"
#include "protocol/messages.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

namespace kelvo {

// How the session sends a message of this program: submitted (the host applies it and passes it on
// as the rule says, a client only transmits it to the host), at once (applied here and transmitted),
// or to the clients only (the host's copy holds what it says already).
enum class TRoute : std::uint8_t { Submit, AtOnce, ToClients };
// Whether the host, having applied a message, transmits it to all clients.
enum class TPassOn : std::uint8_t { Never, FromNetwork, Always };
// The engine family whose handlers apply a type: every type has exactly one, and a family binds a
// handler for exactly the types given to it here (TGameSession::Bind).
enum class THandlerFamily : std::uint8_t {
    Lobby,
    Turns,
    Actions,
    Knights,
    Barbarians,
    Trade,
    TradingPort,
    Cards,
    Chat,
    Sync
};

struct TValueRange {
    int Min;
    int Max;
    constexpr bool Contains(int value) const { return value >= Min && value <= Max; }
};

// Which program may send a message: what the host accepts from a client connection. A message's
// acting fields are the fields marked as the players it acts for.
enum class TSender : std::uint8_t {
    Host,         // only the host
    Unseated,     // a program that holds no seat yet (a seat request)
    Actor,        // the program of a seat named in its acting fields
    ActorOrLobby, // as Actor, or any program speaking for nobody (-1) before it holds a seat
    ActiveActor,  // the active player's program, acting for that player
    Active,       // the active player's program, whoever the message names
    Chooser,      // as Actor, while the game waits for that seat's choice (ChoiceOpen)
};

struct TRouteRule {
    TValueRange SubActions; // the sub-action values it covers; a type without sub-actions has one rule
    TRoute Route;
    TPassOn PassOn;
    TSender Sender;
};

struct TMessageTypeHead {
    TMessageType Type;
    std::string_view Name;
    std::size_t FrameLength;
    THandlerFamily Family;
    std::span<const TValueRange> Kinds; // values of the header's Kind; empty where the type ignores it
    std::span<const TRouteRule> Routes; // together they are the sub-action values the type defines
};

// Keeps each type's head on one line of the layouts below.
constexpr TMessageTypeHead TypeHead(TMessageType type, std::string_view name, std::size_t frameLength,
                                    THandlerFamily family, std::span<const TValueRange> kinds,
                                    std::span<const TRouteRule> routes) {
    return {type, name, frameLength, family, kinds, routes};
}

struct TMessageTypeInfo : TMessageTypeHead {
    std::span<const TFieldInfo> Fields; // in offset order
};

// A player the message acts for: the sender's seat must be one of them (TSender::Actor).
template <typename TRecord, typename TMember>
constexpr TField<TRecord, TMember> Acting(std::string_view name, std::size_t offset, TMember TRecord::*member,
                                          TIndexKind index) {
    return {name, offset, member, index, 0, true};
}

// ---- Routes and senders, by type and sub-action.

inline constexpr TValueRange AnySubAction{0, 255};
inline constexpr TRouteRule ToClientsRoute[] = {
    {AnySubAction, TRoute::ToClients, TPassOn::Never, TSender::Host}};
inline constexpr TRouteRule SubmitByActor[] = {
    {AnySubAction, TRoute::Submit, TPassOn::Always, TSender::Actor}};
inline constexpr TRouteRule AtOnceByActor[] = {
    {AnySubAction, TRoute::AtOnce, TPassOn::FromNetwork, TSender::Actor}};
inline constexpr TRouteRule DiceRoute[] = {
    {AnySubAction, TRoute::Submit, TPassOn::Always, TSender::ActiveActor}};
// The Inventor names tiles, not players: only the active player plays cards.
inline constexpr TRouteRule SwapRoute[] = {{AnySubAction, TRoute::Submit, TPassOn::Always, TSender::Active}};
inline constexpr TRouteRule ChatRoute[] = {
    {AnySubAction, TRoute::Submit, TPassOn::Always, TSender::ActorOrLobby}};

// A client asks for a seat; the host answers the requester's program under its address (TLobby), and
// applies its seat-freed notice at once. The obsolete action is sent by nobody: from a client it is
// dropped.
inline constexpr TRouteRule LobbyRoutes[] = {
    {{laObsolete, laObsolete}, TRoute::Submit, TPassOn::Never, TSender::Host},
    {{laRequestSeat, laRequestSeat}, TRoute::Submit, TPassOn::Never, TSender::Unseated},
    {{laSeatGrantedOrFreed, laVersionIncompatible}, TRoute::AtOnce, TPassOn::Never, TSender::Host},
};
inline constexpr TRouteRule TurnRoutes[] = {
    {{tsTurnBegins, tsTurnBegins}, TRoute::AtOnce, TPassOn::Never, TSender::Host},
    {{tsCleanupDone, tsCleanupDone}, TRoute::Submit, TPassOn::Never, TSender::Actor},
    {{tsAllCleanedUp, tsAllCleanedUp}, TRoute::AtOnce, TPassOn::Never, TSender::Host},
    {{tsEndTurnRequested, tsEndTurnRequested}, TRoute::Submit, TPassOn::Never, TSender::ActiveActor},
    {{tsPlayerLeft, tsPlayerLeft}, TRoute::Submit, TPassOn::Always, TSender::Host},
    {{tsGameOver, tsGameOver}, TRoute::AtOnce, TPassOn::Never, TSender::Host},
};
inline constexpr TRouteRule TradeSessionRoutes[] = {
    {{trOpen, trResponse}, TRoute::Submit, TPassOn::Always, TSender::Actor},
    {{trClose, trClose}, TRoute::Submit, TPassOn::Always, TSender::Actor},
};
inline constexpr TRouteRule TradingPortRoutes[] = {
    {{tpOffer, tpNoCommodity}, TRoute::Submit, TPassOn::Always, TSender::Actor}};
// The Turncoat's first step names its victim, who is asked; the card player sends it.
inline constexpr TRouteRule KnightRoutes[] = {
    {{ksBuild, ksUpgrade}, TRoute::AtOnce, TPassOn::FromNetwork, TSender::Actor},
    {{ksMove, ksChaseRobber}, TRoute::Submit, TPassOn::Always, TSender::Actor},
    {{ksMustPlaceDisplaced, ksMustPlaceDisplaced}, TRoute::Submit, TPassOn::Always, TSender::Host},
    {{ksPlaceDisplaced, ksPlaceDisplaced}, TRoute::Submit, TPassOn::Always, TSender::Chooser},
    {{ksIntrigue, ksIntrigue}, TRoute::Submit, TPassOn::Always, TSender::Actor},
    {{ksTurncoatChoose, ksTurncoatChoose}, TRoute::Submit, TPassOn::Always, TSender::Active},
    {{ksTurncoatRemove, ksTurncoatBuild}, TRoute::Submit, TPassOn::Always, TSender::Chooser},
};
inline constexpr TRouteRule CardRoutes[] = {
    {{csBuy, csSaviourChoice}, TRoute::Submit, TPassOn::Always, TSender::Actor}};

// The host's own state messages go to one program that understands them; a client asks for the game.
inline constexpr TRouteRule SyncRoutes[] = {
    {{ssHello, ssDigest}, TRoute::ToClients, TPassOn::Never, TSender::Host},
    {{ssAskGame, ssAskGame}, TRoute::Submit, TPassOn::Never, TSender::Actor},
    {{ssGamePart, ssPlayerBack}, TRoute::ToClients, TPassOn::Never, TSender::Host},
};

inline constexpr std::span<const TValueRange> AnyKind{};
inline constexpr TValueRange SeatsKinds[] = {{skLobbyUpdate, skGameStarts}};
inline constexpr TValueRange TransferKinds[] = {
    {tfPayment, tfPayment}, {tfDeal, tfBankExchange}, {tfPresentOrTheft, tfFreeChoice}};

// ---- The records. A layout lists its fields in offset order.

template <> struct TLayout<TLobbyMessage> {
    using R = TLobbyMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtLobby, "mtLobby", 366, THandlerFamily::Lobby, AnyKind, LobbyRoutes);
    static constexpr auto Fields = std::tuple{
        Text("player name", 29, &R::PlayerName, 32),
        Field("seat", 62, &R::Seat, TIndexKind::Seat),
        Field("action", 63, &R::Action, TIndexKind::SubAction),
        Text("version", 64, &R::Version, 3),
        Field("extensions", 68, &R::Extensions),
    };
};

template <> struct TLayout<TSeatsMessage> {
    using R = TSeatsMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtSeats, "mtSeats", 366, THandlerFamily::Lobby, SeatsKinds, ToClientsRoute);
    static constexpr auto Fields = std::tuple{Field("seats", 30, &R::Seats)};
};

template <> struct TLayout<TTilesMessage> {
    using R = TTilesMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtTiles, "mtTiles", 3725, THandlerFamily::Lobby, AnyKind, ToClientsRoute);
    static constexpr auto Fields = std::tuple{Field("tiles", 29, &R::Tiles)};
};

template <> struct TLayout<TCornersMessage> {
    using R = TCornersMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtCorners, "mtCorners", 3725, THandlerFamily::Lobby, AnyKind, ToClientsRoute);
    static constexpr auto Fields = std::tuple{Field("corners", 29, &R::Corners)};
};

template <> struct TLayout<TMapHeaderMessage> {
    using R = TMapHeaderMessage;
    static constexpr TMessageTypeHead Head = TypeHead(TMessageType::mtMapHeader, "mtMapHeader", 3725,
                                                      THandlerFamily::Lobby, AnyKind, ToClientsRoute);
    static constexpr auto Fields = std::tuple{Field("rules", 29, &R::GameRules)};
};

template <> struct TLayout<TTurnMessage> {
    using R = TTurnMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtTurn, "mtTurn", 54, THandlerFamily::Turns, AnyKind, TurnRoutes);
    static constexpr auto Fields = std::tuple{
        Field("sub-action", 29, &R::SubAction, TIndexKind::SubAction),
        Acting("player", 30, &R::Player, TIndexKind::PlayerOrNobody),
        Field("turn number", 31, &R::TurnNumber),
    };
};

template <> struct TLayout<TDiceMessage> {
    using R = TDiceMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtDice, "mtDice", 54, THandlerFamily::Turns, AnyKind, DiceRoute);
    static constexpr auto Fields = std::tuple{
        Acting("player", 29, &R::Player, TIndexKind::Player),
        Field("first die", 30, &R::FirstDie, TIndexKind::DieValue),
        Field("second die", 31, &R::SecondDie, TIndexKind::DieValue),
        Field("event die", 32, &R::EventDie, TIndexKind::DieValue),
    };
};

template <> struct TLayout<TTransferMessage> {
    using R = TTransferMessage;
    static constexpr TMessageTypeHead Head = TypeHead(TMessageType::mtTransfer, "mtTransfer", 54,
                                                      THandlerFamily::Turns, TransferKinds, AtOnceByActor);
    static constexpr auto Fields = std::tuple{
        Acting("giver", 29, &R::Giver, TIndexKind::PlayerOrNobody),
        Acting("receiver", 30, &R::Receiver, TIndexKind::PlayerOrNobody),
        Field("resources", 31, &R::Resources),
    };
};

template <> struct TLayout<TTradeSessionMessage> {
    using R = TTradeSessionMessage;
    static constexpr TMessageTypeHead Head = TypeHead(TMessageType::mtTradeSession, "mtTradeSession", 54,
                                                      THandlerFamily::Trade, AnyKind, TradeSessionRoutes);
    static constexpr auto Fields = std::tuple{
        Acting("initiator", 29, &R::Initiator, TIndexKind::Player),
        Acting("responder", 30, &R::Responder, TIndexKind::PlayerOrNobody),
        Field("sub-action", 31, &R::SubAction, TIndexKind::SubAction),
        Field("offer", 32, &R::Offer),
    };
};

template <> struct TLayout<TRobberMessage> {
    using R = TRobberMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtRobber, "mtRobber", 54, THandlerFamily::Actions, AnyKind, SubmitByActor);
    static constexpr auto Fields = std::tuple{
        Field("tile", 29, &R::Tile, TIndexKind::Tile),
        Field("victim", 37, &R::Victim, TIndexKind::PlayerOrNobody),
        Acting("thief", 38, &R::Thief, TIndexKind::Player),
        Field("stolen kind", 39, &R::StolenKind, TIndexKind::ResourceKind),
    };
};

template <> struct TLayout<TCityImprovementMessage> {
    using R = TCityImprovementMessage;
    static constexpr TMessageTypeHead Head = TypeHead(TMessageType::mtCityImprovement, "mtCityImprovement",
                                                      54, THandlerFamily::Actions, AnyKind, AtOnceByActor);
    static constexpr auto Fields = std::tuple{
        Acting("player", 29, &R::Player, TIndexKind::Player),
        Field("track", 30, &R::Track, TIndexKind::Track),
        TConstantByte{"step", 31, 1},
    };
};

template <> struct TLayout<TSwapNumbersMessage> {
    using R = TSwapNumbersMessage;
    static constexpr TMessageTypeHead Head = TypeHead(TMessageType::mtSwapNumbers, "mtSwapNumbers", 54,
                                                      THandlerFamily::Actions, AnyKind, SwapRoute);
    static constexpr auto Fields = std::tuple{
        Field("first tile", 29, &R::FirstTile, TIndexKind::Tile),
        Field("second tile", 37, &R::SecondTile, TIndexKind::Tile),
    };
};

template <> struct TLayout<TTraderMessage> {
    using R = TTraderMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtTrader, "mtTrader", 54, THandlerFamily::Actions, AnyKind, SubmitByActor);
    static constexpr auto Fields = std::tuple{
        Acting("player", 29, &R::Player, TIndexKind::Player),
        Field("raw material", 33, &R::RawMaterial, TIndexKind::RawMaterial),
    };
};

template <> struct TLayout<TRemoveRouteMessage> {
    using R = TRemoveRouteMessage;
    static constexpr TMessageTypeHead Head = TypeHead(TMessageType::mtRemoveRoute, "mtRemoveRoute", 54,
                                                      THandlerFamily::Actions, AnyKind, SubmitByActor);
    static constexpr auto Fields = std::tuple{
        Acting("player", 29, &R::Player, TIndexKind::Player),
        Field("first corner", 30, &R::Corner1, TIndexKind::Corner),
        Field("second corner", 38, &R::Corner2, TIndexKind::Corner),
    };
};

template <> struct TLayout<TPillageMessage> {
    using R = TPillageMessage;
    static constexpr TMessageTypeHead Head = TypeHead(TMessageType::mtPillage, "mtPillage", 54,
                                                      THandlerFamily::Barbarians, AnyKind, SubmitByActor);
    static constexpr auto Fields = std::tuple{
        Acting("player", 29, &R::Player, TIndexKind::Player),
        Field("corner", 30, &R::Corner, TIndexKind::Corner),
    };
};

template <> struct TLayout<TTradingPortMessage> {
    using R = TTradingPortMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtTradingPort, "mtTradingPort", 54, THandlerFamily::TradingPort, AnyKind,
                 TradingPortRoutes);
    static constexpr auto Fields = std::tuple{
        Acting("card player", 29, &R::CardPlayer, TIndexKind::Player),
        Acting("asked player", 30, &R::AskedPlayer, TIndexKind::Player),
        Field("sub-action", 31, &R::SubAction, TIndexKind::SubAction),
        Field("resources", 32, &R::Resources),
    };
};

template <> struct TLayout<TKnightMessage> {
    using R = TKnightMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtKnight, "mtKnight", 54, THandlerFamily::Knights, AnyKind, KnightRoutes);
    static constexpr auto Fields = std::tuple{
        Acting("player", 29, &R::Player, TIndexKind::Player),
        Field("sub-action", 31, &R::SubAction, TIndexKind::SubAction),
        Field("knight code", 32, &R::KnightCode, TIndexKind::KnightCode),
        Field("corner A", 33, &R::PointA, TIndexKind::Corner),
        Field("corner B", 41, &R::PointB, TIndexKind::Corner),
    };
};

template <> struct TLayout<TBuildMessage> {
    using R = TBuildMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtBuild, "mtBuild", 54, THandlerFamily::Turns, AnyKind, AtOnceByActor);
    static constexpr auto Fields = std::tuple{
        Acting("player", 29, &R::Player, TIndexKind::Player),
        Field("piece", 30, &R::Piece, TIndexKind::Piece),
        Field("operation", 31, &R::Operation, TIndexKind::BuildOperation),
        Field("first corner", 32, &R::Corner1, TIndexKind::Corner),
        Field("second corner", 40, &R::Corner2, TIndexKind::Corner),
    };
};

template <> struct TLayout<TCardMessage> {
    using R = TCardMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtCard, "mtCard", 54, THandlerFamily::Cards, AnyKind, CardRoutes);
    static constexpr auto Fields = std::tuple{
        Acting("player", 29, &R::Player, TIndexKind::Player),
        Acting("other player", 30, &R::OtherPlayer, TIndexKind::PlayerOrNobody),
        Field("sub-action", 31, &R::SubAction, TIndexKind::SubAction),
        Field("deck kind", 32, &R::DeckKind, TIndexKind::DeckKind),
        Field("hand slot", 33, &R::HandSlot, TIndexKind::HandSlot),
        Field("card number", 34, &R::CardNumber, TIndexKind::CardNumber),
    };
};

template <> struct TLayout<TChatMessage> {
    using R = TChatMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtChat, "mtChat", 193, THandlerFamily::Chat, AnyKind, ChatRoute);
    static constexpr auto Fields = std::tuple{
        Acting("player", 29, &R::Player, TIndexKind::PlayerOrNobody),
        Text("sender name", 30, &R::SenderName, 40),
        Field("receiver", 71, &R::Receiver, TIndexKind::PlayerOrNobody),
        Text("text", 72, &R::Text, 120),
    };
};

template <> struct TLayout<TSyncMessage> {
    using R = TSyncMessage;
    static constexpr TMessageTypeHead Head =
        TypeHead(TMessageType::mtSync, "mtSync", 3725, THandlerFamily::Sync, AnyKind, SyncRoutes);
    static constexpr auto Fields = std::tuple{
        Field("sub-action", 29, &R::SubAction, TIndexKind::SubAction),
        Acting("player", 30, &R::Player, TIndexKind::PlayerOrNobody),
        Field("length", 31, &R::Length),
        Field("number", 33, &R::Number),
        Field("offset", 37, &R::Offset),
        Field("digest", 41, &R::Digest),
        Field("data", 49, &R::Data),
    };
};

// ---- The type list, built from the layouts in the payload's order.

template <std::size_t... Slot>
constexpr std::array<TMessageTypeInfo, sizeof...(Slot)> MakeMessageTypes(std::index_sequence<Slot...>) {
    return {TMessageTypeInfo{TLayout<std::variant_alternative_t<Slot, TMessagePayload>>::Head,
                             FieldInfos<std::variant_alternative_t<Slot, TMessagePayload>>}...};
}

// Indexed by handler slot, which is also the payload's position in TMessagePayload.
inline constexpr std::array<TMessageTypeInfo, MessageTypeCount> MessageTypes =
    MakeMessageTypes(std::make_index_sequence<MessageTypeCount>{});

constexpr bool MessageTableSound() {
    int previous = 0;
    for (const TMessageTypeInfo& type : MessageTypes) {
        const int number = static_cast<int>(type.Type);
        if (number <= previous || !FieldsFit(type.Fields, MessageHeaderSize, type.FrameLength))
            return false;
        previous = number;
        // One rule, so one route and one handler's case, per sub-action: ascending, never overlapping.
        int lastSubAction = -1;
        for (const TRouteRule& rule : type.Routes) {
            if (rule.SubActions.Min <= lastSubAction || rule.SubActions.Max < rule.SubActions.Min)
                return false;
            lastSubAction = rule.SubActions.Max;
        }
    }
    return true;
}

// The framing reads the length and the type from these bytes before anything is decoded.
static_assert(LayoutFits<TMessageHeader>() && OffsetOf<TMessageHeader>("length") == 0 &&
              OffsetOf<TMessageHeader>("type") == FrameTypeOffset && FrameTypeEnd == MessageHeaderSize);
static_assert(MessageTableSound());

// ---- Questions the table answers.

// The type of a number, or none for a number no type has.
const TMessageTypeInfo* FindMessageType(int number);
const TMessageTypeInfo& MessageTypeInfo(TMessageType type);
std::size_t HandlerSlot(TMessageType type);

// The route rule of the message's type and sub-action; none for a sub-action its type lacks.
const TRouteRule* FindRouteRule(const TGameMessage& message);
// Whether the host transmits the message to all clients after applying it.
bool HostPassesOn(const TGameMessage& message, bool originLocal);
// A program's own at-once action coming back from the host: it was applied when it was sent.
bool IsOwnCopy(const TGameMessage& message, bool originLocal, std::string_view localAddress);

} // namespace kelvo
