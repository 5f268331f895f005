#pragma once
// The game messages as plain records. Their byte layout, routes and checks live in one
// table (message_table.h) that encoding, decoding, validation and dispatch all read.

#include "model/board.h"
#include "model/game_rules.h"
#include "model/player.h"
#include "model/record_layout.h"
#include "model/verdict.h"
#include "model/vocabulary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvo {

// The numbers are the wire's and never change.
enum class TMessageType : std::uint16_t {
    mtLobby = 110,
    mtSeats = 120,
    mtTiles = 130,
    mtCorners = 140,
    mtMapHeader = 150,
    mtTurn = 200,
    mtDice = 210,
    mtTransfer = 220,
    mtTradeSession = 225,
    mtRobber = 230,
    mtCityImprovement = 240,
    mtSwapNumbers = 250,
    mtTrader = 260,
    mtRemoveRoute = 270,
    mtPillage = 280,
    mtTradingPort = 290,
    mtKnight = 300,
    mtBuild = 750,
    mtCard = 900,
    mtChat = 950,
    mtSync = 960, // beyond the published protocol: see TSyncMessage
};

inline constexpr std::size_t MessageHeaderSize = 29;
inline constexpr std::size_t SeatRecordSize = 42;
inline constexpr int SeatCount = 8;
inline constexpr std::size_t AddressCapacity = 15;
inline constexpr char ProtocolVersion[] = "3.4";
inline constexpr std::uint8_t EmptySeatColor = 255;
inline constexpr std::int8_t Nobody = -1; // no player; the bank where resources move

// The wire form of the first 29 bytes; bytes 19..26 are reserved and sent as zero.
struct TMessageHeader {
    std::uint16_t Length = 0;
    std::string SenderAddress;
    std::uint8_t Kind = 0;
    std::uint16_t MsgType = 0;
    bool operator==(const TMessageHeader&) const = default;
};

template <> struct TLayout<TMessageHeader> {
    using R = TMessageHeader;
    static constexpr std::size_t Size = MessageHeaderSize;
    static constexpr auto Fields = std::tuple{
        Field("length", 0, &R::Length),
        Text("sender address", 2, &R::SenderAddress, AddressCapacity),
        Field("kind", 18, &R::Kind),
        Field("type", 27, &R::MsgType),
    };
};
static_assert(LayoutFits<TMessageHeader>());

struct TSeat {
    std::uint8_t Color = EmptySeatColor;
    std::string Name;
    std::string Address;
    bool operator==(const TSeat&) const = default;
};

template <> struct TLayout<TSeat> {
    using R = TSeat;
    static constexpr std::size_t Size = SeatRecordSize;
    static constexpr auto Fields = std::tuple{
        Field("colour", 0, &R::Color, TIndexKind::Color),
        Text("name", 1, &R::Name, PlayerNameCapacity),
        Text("address", 26, &R::Address, AddressCapacity),
    };
};
static_assert(LayoutHasNoGaps<TSeat>());
using TSeats = std::array<TSeat, SeatCount>;

enum TLobbyAction : std::uint8_t {
    laObsolete,
    laRequestSeat,
    laSeatGrantedOrFreed,
    laColorTaken,
    laNameTaken,
    laVersionIncompatible
};
enum TSeatsKind : std::uint8_t { skLobbyUpdate, skGameStarts };
enum TTurnSubAction : std::uint8_t {
    tsTurnBegins = 1,
    tsCleanupDone,
    tsAllCleanedUp,
    tsEndTurnRequested,
    tsPlayerLeft,
    tsGameOver
};
enum TTransferKind : std::uint8_t {
    tfPayment = 0,
    tfDeal = 2,
    tfBankExchange = 3,
    tfPresentOrTheft = 5,
    tfDiscard = 6,
    tfFreeChoice = 7
};
enum TTradeSubAction : std::uint8_t { trOpen = 0, trOffer = 1, trResponse = 2, trClose = 4 };
enum TTradingPortSubAction : std::uint8_t { tpOffer, tpAskedPays, tpNoCommodity };
enum TKnightSubAction : std::uint8_t {
    ksBuild = 0,
    ksActivate,
    ksUpgrade,
    ksMove,
    ksChaseRobber,
    ksMustPlaceDisplaced,
    ksPlaceDisplaced = 7,
    ksIntrigue,
    ksTurncoatChoose,
    ksTurncoatRemove,
    ksTurncoatBuild
};
enum TBuildOperation : std::uint8_t { boBuild = 1, boLift = 255 };
enum TCardSubAction : std::uint8_t { csBuy, csPlay, csSteal, csReceived, csDiscard, csSaviourChoice };
inline constexpr std::uint8_t CardToBeDrawn = 0;

// The one narrowing from the game's numbers to a payload's bytes, where a payload is built: a seat
// (or Nobody), and a small number or code (a seat's colour, a die, a knight's code, a deck, a hand
// slot, a card's number, a resource). DecodeMessage checks the same ranges on the way in.
constexpr std::int8_t SeatField(int seat) {
    return static_cast<std::int8_t>(seat);
}
constexpr std::uint8_t ByteField(int value) {
    return static_cast<std::uint8_t>(value);
}

// What a program understands beyond the published protocol, in a seat request's first unused byte,
// which a program of the published protocol sends as zero and does not read.
// With exRejoin the request asks, in a running game, for the seat its player held under that name.
enum TExtension : std::uint8_t { exGameState = 1, exRejoin = 2 };

struct TLobbyMessage {
    std::string PlayerName;
    std::uint8_t Seat = 0; // also the requested colour
    std::uint8_t Action = laRequestSeat;
    std::string Version = ProtocolVersion;
    std::uint8_t Extensions = 0; // a seat request's TExtension bits
    bool operator==(const TLobbyMessage&) const = default;
};

struct TSeatsMessage {
    TSeats Seats{};
    bool operator==(const TSeatsMessage&) const = default;
};

struct TTilesMessage {
    TTileGrid Tiles;
    bool operator==(const TTilesMessage&) const = default;
};

// Carried as stored; a receiver keeps only each corner's Reserved and HarborTile (CornerFromMap).
struct TCornersMessage {
    TCornerGrid Corners;
    bool operator==(const TCornersMessage&) const = default;
};

struct TMapHeaderMessage {
    TGameRules GameRules;
    bool operator==(const TMapHeaderMessage&) const = default;
};

struct TTurnMessage {
    std::uint8_t SubAction = tsTurnBegins;
    std::int8_t Player = Nobody;
    std::uint8_t TurnNumber = 0;
    bool operator==(const TTurnMessage&) const = default;
};

struct TDiceMessage {
    std::int8_t Player = 0;
    std::uint8_t FirstDie = 1;
    std::uint8_t SecondDie = 1; // the red die of the Veldrane rules
    std::uint8_t EventDie = 1;
    bool operator==(const TDiceMessage&) const = default;
};

// The header's Kind says why (TTransferKind).
struct TTransferMessage {
    std::int8_t Giver = Nobody;
    std::int8_t Receiver = Nobody;
    TResourceCounts Resources{};
    bool operator==(const TTransferMessage&) const = default;
};

struct TTradeSessionMessage {
    std::int8_t Initiator = 0;
    std::int8_t Responder = Nobody;
    std::uint8_t SubAction = trOpen;
    TResourceCounts Offer{};
    bool operator==(const TTradeSessionMessage&) const = default;
};

struct TRobberMessage {
    TPoint Tile;
    std::int8_t Victim = Nobody;
    std::int8_t Thief = 0;
    std::uint8_t StolenKind = rkNothing;
    bool operator==(const TRobberMessage&) const = default;
};

// The byte after the track is always 1; the table writes it.
struct TCityImprovementMessage {
    std::int8_t Player = 0;
    std::uint8_t Track = rkPaper;
    bool operator==(const TCityImprovementMessage&) const = default;
};

struct TSwapNumbersMessage {
    TPoint FirstTile;
    TPoint SecondTile;
    bool operator==(const TSwapNumbersMessage&) const = default;
};

struct TTraderMessage {
    std::int32_t Player = 0;
    std::uint8_t RawMaterial = rkGrain;
    bool operator==(const TTraderMessage&) const = default;
};

struct TRemoveRouteMessage {
    std::int8_t Player = 0;
    TPoint Corner1;
    TPoint Corner2;
    bool operator==(const TRemoveRouteMessage&) const = default;
};

struct TPillageMessage {
    std::int8_t Player = 0;
    TPoint Corner;
    bool operator==(const TPillageMessage&) const = default;
};

struct TTradingPortMessage {
    std::int8_t CardPlayer = 0;
    std::int8_t AskedPlayer = 0;
    std::uint8_t SubAction = tpOffer;
    TResourceCounts Resources{};
    bool operator==(const TTradingPortMessage&) const = default;
};

struct TKnightMessage {
    std::int8_t Player = 0;
    std::uint8_t SubAction = ksBuild;
    std::uint8_t KnightCode = 0; // bits 0-2 a level or slot, bit 3 active
    TPoint PointA;
    TPoint PointB;
    bool operator==(const TKnightMessage&) const = default;
};

struct TBuildMessage {
    std::int8_t Player = 0;
    std::uint8_t Piece = cpSettlement;
    std::uint8_t Operation = boBuild;
    TPoint Corner1;
    TPoint Corner2; // roads and ships only
    bool operator==(const TBuildMessage&) const = default;
};

struct TCardMessage {
    std::int8_t Player = 0;
    std::int8_t OtherPlayer = Nobody;
    std::uint8_t SubAction = csBuy;
    std::uint8_t DeckKind = dkDevelopment;
    std::uint8_t HandSlot = 0;
    std::uint8_t CardNumber = CardToBeDrawn;
    bool operator==(const TCardMessage&) const = default;
};

struct TChatMessage {
    std::int8_t Player = Nobody;
    std::string SenderName;
    std::int8_t Receiver = Nobody; // everybody
    std::string Text;
    bool operator==(const TChatMessage&) const = default;
};

// The game's state between our programs: the host sends these only to a program whose seat request
// said it understands them (exGameState), so a program of the published protocol never sees one.
enum TSyncSubAction : std::uint8_t {
    ssHello,      // host: it passes this program's own actions back and says when it refuses one
    ssRefused,    // host: nobody applies this program's action of type Number and sub-action Offset;
                  // Data says why
    ssDigest,     // host: the digest of its copy as turn Number begins
    ssAskGame,    // client: its copy differs from the host's; it asks for the game as it stands
    ssGamePart,   // host: Length bytes of the saved game, from Offset of Number
    ssPlayerBack, // host: Player has taken their seat again
};
inline constexpr std::size_t SyncDataCapacity = 3676;
struct TSyncMessage {
    std::uint8_t SubAction = ssHello;
    std::int8_t Player = Nobody;
    std::uint16_t Length = 0; // of Data
    std::uint32_t Number = 0;
    std::uint32_t Offset = 0;
    std::array<std::uint32_t, 2> Digest{}; // low, high
    std::array<std::uint8_t, SyncDataCapacity> Data{};
    bool operator==(const TSyncMessage&) const = default;
};

// A text in a sync message's data, cut to fit; and back.
void PutSyncText(TSyncMessage& message, std::string_view text);
std::string SyncText(const TSyncMessage& message);

// In the order of the type numbers; the position is the type's handler slot.
using TMessagePayload =
    std::variant<TLobbyMessage, TSeatsMessage, TTilesMessage, TCornersMessage, TMapHeaderMessage,
                 TTurnMessage, TDiceMessage, TTransferMessage, TTradeSessionMessage, TRobberMessage,
                 TCityImprovementMessage, TSwapNumbersMessage, TTraderMessage, TRemoveRouteMessage,
                 TPillageMessage, TTradingPortMessage, TKnightMessage, TBuildMessage, TCardMessage,
                 TChatMessage, TSyncMessage>;
inline constexpr std::size_t MessageTypeCount = std::variant_size_v<TMessagePayload>;

// A message as the game handles it. The frame length and type number follow from the payload.
struct TGameMessage {
    std::string SenderAddress;
    std::uint8_t Kind = 0; // used by mtSeats and mtTransfer only
    TMessagePayload Payload;

    TMessageType MsgType() const;
    bool operator==(const TGameMessage&) const = default;
};

using TMessageFrame = std::vector<std::uint8_t>;

// The whole frame, length prefix included, unused bytes zero. Texts longer than their field are cut.
TMessageFrame EncodeMessage(const TGameMessage& message);

struct TDecodeResult {
    std::optional<TGameMessage> Message; // set when the frame is accepted
    TVerdict Refusal;                    // why it was refused otherwise
};

// Refuses, with the reason, any frame whose length, type or index fields are outside their tables,
// so nothing decoded here can index past an array. Never throws on any bytes.
TDecodeResult DecodeMessage(std::span<const std::uint8_t> frame);
// The same checks for a message built in this program.
TVerdict ValidateMessage(const TGameMessage& message);

// The value of the type's sub-action field, if the type has one.
std::optional<int> SubAction(const TGameMessage& message);
// The players the message acts for: the values of its acting fields, in offset order.
std::vector<int> ActingPlayers(const TGameMessage& message);

} // namespace kelvo
