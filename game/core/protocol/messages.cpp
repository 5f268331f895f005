#include "protocol/messages.h"

#include "model/player.h"
#include "protocol/message_table.h"

#include <algorithm>
#include <type_traits>

namespace kelvo {

namespace {

// ---- Checks: every value that later indexes a table must lie inside it.

struct TIndexRule {
    std::span<const TValueRange> Allowed;
    std::string_view Refusal;
};

constexpr TValueRange PlayerValues[] = {{0, SeatCount - 1}};
constexpr TValueRange PlayerOrNobodyValues[] = {{Nobody, SeatCount - 1}};
constexpr TValueRange ColorValues[] = {{0, PlayerColorCount - 1}, {EmptySeatColor, EmptySeatColor}};
constexpr TValueRange ResourceKindValues[] = {{rkNothing, ResourceKindCount - 1}};
constexpr TValueRange RawMaterialValues[] = {{FirstRawMaterial, LastRawMaterial}};
constexpr TValueRange TrackValues[] = {{FirstCommodity, LastCommodity}};
constexpr TValueRange DieValues[] = {{1, 6}};
constexpr TValueRange DeckKindValues[] = {{FirstDeckKind, LastDeckKind}};
constexpr TValueRange CardNumberValues[] = {{CardToBeDrawn, TCardDescriptions::MaxCardNumber}};
constexpr TValueRange HandSlotValues[] = {{0, MaxHandCards - 1}};
constexpr TValueRange KnightCodeValues[] = {{0, 15}};
constexpr TValueRange PieceValues[] = {{cpSettlement, cpPoliticsMetropolis}, {cpRoad, cpShip}};
constexpr TValueRange BuildOperationValues[] = {{boBuild, boBuild}, {boLift, boLift}};

TIndexRule IndexRule(TIndexKind kind) {
    switch (kind) {
    case TIndexKind::Player:
        return {PlayerValues, "is not a player"};
    case TIndexKind::PlayerOrNobody:
        return {PlayerOrNobodyValues, "is not a player"};
    case TIndexKind::Seat:
        return {PlayerValues, "is not a seat"};
    case TIndexKind::Color:
        return {ColorValues, "is not a player colour"};
    case TIndexKind::ResourceKind:
        return {ResourceKindValues, "is not a resource kind"};
    case TIndexKind::RawMaterial:
        return {RawMaterialValues, "is not a raw material"};
    case TIndexKind::Track:
        return {TrackValues, "is not an improvement track"};
    case TIndexKind::DieValue:
        return {DieValues, "is not a die value"};
    case TIndexKind::DeckKind:
        return {DeckKindValues, "is not a deck kind"};
    case TIndexKind::CardNumber:
        return {CardNumberValues, "is not a card number"};
    case TIndexKind::HandSlot:
        return {HandSlotValues, "is not a hand slot"};
    case TIndexKind::KnightCode:
        return {KnightCodeValues, "is not a knight code"};
    case TIndexKind::Piece:
        return {PieceValues, "is not a piece kind"};
    case TIndexKind::BuildOperation:
        return {BuildOperationValues, "is not a build operation"};
    case TIndexKind::None:
    case TIndexKind::SubAction:
    case TIndexKind::Corner:
    case TIndexKind::Tile:
        break;
    }
    return {};
}

bool InRanges(std::span<const TValueRange> ranges, int value) {
    for (const TValueRange& range : ranges)
        if (range.Contains(value))
            return true;
    return false;
}

bool DefinesSubAction(std::span<const TRouteRule> routes, int value) {
    for (const TRouteRule& rule : routes)
        if (rule.SubActions.Contains(value))
            return true;
    return false;
}

// The receiver keeps only the harbour link of a corner; it must name a tile of the grid.
std::string CornersError(const TCornerGrid& corners) {
    for (int i = 0; i < TCornerGrid::Size; ++i) {
        const TPoint harbor = corners.All()[static_cast<std::size_t>(i)].HarborTile;
        if (!TTileGrid::Contains(harbor))
            return "corner " + PointText(TCornerGrid::PointAt(i)) + " links the harbor tile " +
                   PointText(harbor) + " outside the board";
    }
    return {};
}

template <typename TRecord>
std::string RecordError(const TRecord& record, std::span<const TRouteRule> routes);

template <typename TMember>
std::string ValueError(std::string_view name, const TMember& value, TIndexKind index,
                       std::span<const TRouteRule> routes) {
    const std::string named(name);
    if constexpr (std::is_integral_v<TMember>) {
        const int number = static_cast<int>(value);
        if (index == TIndexKind::SubAction)
            return DefinesSubAction(routes, number)
                       ? ""
                       : named + " " + std::to_string(number) + " is not defined";
        const TIndexRule rule = IndexRule(index);
        if (!rule.Allowed.empty() && !InRanges(rule.Allowed, number))
            return named + " " + std::to_string(number) + " " + std::string(rule.Refusal);
    } else if constexpr (std::is_same_v<TMember, TPoint>) {
        const bool inside =
            index == TIndexKind::Corner ? TCornerGrid::Contains(value) : TTileGrid::Contains(value);
        if (!inside)
            return named + " " + PointText(value) + " is outside the board";
    } else if constexpr (std::is_same_v<TMember, TTileGrid>) {
        return TileGridError(value);
    } else if constexpr (std::is_same_v<TMember, TCornerGrid>) {
        return CornersError(value);
    } else if constexpr (std::is_same_v<TMember, TSeats>) {
        for (std::size_t seat = 0; seat < value.size(); ++seat)
            if (std::string error = RecordError(value[seat], routes); !error.empty())
                return "seat " + std::to_string(seat) + " " + error;
    }
    return {};
}

template <typename TRecord, typename TMember>
std::string FieldError(const TRecord& record, const TField<TRecord, TMember>& field,
                       std::span<const TRouteRule> routes) {
    return ValueError(field.Name, record.*field.Member, field.Index, routes);
}

template <typename TRecord>
std::string FieldError(const TRecord&, const TConstantByte&, std::span<const TRouteRule>) {
    return {};
}

// The first refused field in offset order.
template <typename TRecord>
std::string RecordError(const TRecord& record, std::span<const TRouteRule> routes) {
    std::string error;
    std::apply([&](const auto&... field) { (... || !(error = FieldError(record, field, routes)).empty()); },
               TLayout<TRecord>::Fields);
    return error;
}

template <typename TAnyField> constexpr bool HoldsInteger = false;
template <typename TRecord, typename TMember>
constexpr bool HoldsInteger<TField<TRecord, TMember>> = std::is_integral_v<TMember>;

template <typename TPayload> TMessagePayload DecodePayload(std::span<const std::uint8_t> frame) {
    TMessagePayload payload(std::in_place_type<TPayload>);
    ReadFields(std::get<TPayload>(payload), frame);
    return payload;
}

using TPayloadDecoder = TMessagePayload (*)(std::span<const std::uint8_t>);

template <std::size_t... Slot>
constexpr std::array<TPayloadDecoder, sizeof...(Slot)> MakeDecoders(std::index_sequence<Slot...>) {
    return {&DecodePayload<std::variant_alternative_t<Slot, TMessagePayload>>...};
}

constexpr auto PayloadDecoders = MakeDecoders(std::make_index_sequence<MessageTypeCount>{});

std::string MessageError(int number, const std::string& error) {
    return "Message " + std::to_string(number) + ": " + error + ".";
}

TDecodeResult Refused(std::string error, TRefusal kind = TRefusal::BadFrame) {
    return {std::nullopt, TVerdict::Refuse(kind, std::move(error))};
}

} // namespace

TMessageType TGameMessage::MsgType() const {
    return MessageTypes[Payload.index()].Type;
}

TMessageFrame EncodeMessage(const TGameMessage& message) {
    const TMessageTypeInfo& type = MessageTypes[message.Payload.index()];
    TMessageFrame frame(type.FrameLength);
    const TMessageHeader header{static_cast<std::uint16_t>(type.FrameLength), message.SenderAddress,
                                message.Kind, static_cast<std::uint16_t>(type.Type)};
    WriteFields(header, frame);
    std::visit([&](const auto& payload) { WriteFields(payload, frame); }, message.Payload);
    return frame;
}

TVerdict ValidateMessage(const TGameMessage& message) {
    const TMessageTypeInfo& type = MessageTypes[message.Payload.index()];
    const int number = static_cast<int>(type.Type);
    if (!type.Kinds.empty() && !InRanges(type.Kinds, message.Kind))
        return TVerdict::Refuse(
            TRefusal::BadFrame,
            MessageError(number, "kind " + std::to_string(message.Kind) + " is not defined"));
    const std::string error =
        std::visit([&](const auto& payload) { return RecordError(payload, type.Routes); }, message.Payload);
    return error.empty() ? TVerdict::Accept()
                         : TVerdict::Refuse(TRefusal::BadFrame, MessageError(number, error));
}

TDecodeResult DecodeMessage(std::span<const std::uint8_t> frame) {
    if (frame.size() < MessageHeaderSize)
        return Refused("A frame of " + std::to_string(frame.size()) + " bytes is too short for a message.");
    const TMessageHeader header = DecodeRecord<TMessageHeader>(frame.first<MessageHeaderSize>());
    const TMessageTypeInfo* type = FindMessageType(header.MsgType);
    if (type == nullptr)
        return Refused("Invalid message.", TRefusal::UnknownType);
    if (frame.size() != type->FrameLength)
        return Refused(MessageError(header.MsgType, "the frame holds " + std::to_string(frame.size()) +
                                                        " bytes, not " + std::to_string(type->FrameLength)));
    if (header.Length != type->FrameLength)
        return Refused(MessageError(header.MsgType, "the frame declares " + std::to_string(header.Length) +
                                                        " bytes, not " + std::to_string(type->FrameLength)));
    TGameMessage message{header.SenderAddress, header.Kind, PayloadDecoders[HandlerSlot(type->Type)](frame)};
    if (TVerdict verdict = ValidateMessage(message); !verdict.Accepted())
        return {std::nullopt, std::move(verdict)};
    return {std::move(message), {}};
}

// The integer fields of the message that the predicate picks, in offset order.
template <typename TPick> std::vector<int> IntegerFields(const TGameMessage& message, TPick pick) {
    return std::visit(
        [&](const auto& payload) {
            std::vector<int> values;
            auto read = [&](const auto& field) {
                if constexpr (HoldsInteger<std::decay_t<decltype(field)>>)
                    if (pick(field))
                        values.push_back(static_cast<int>(payload.*field.Member));
            };
            std::apply([&](const auto&... field) { (read(field), ...); },
                       TLayout<std::decay_t<decltype(payload)>>::Fields);
            return values;
        },
        message.Payload);
}

void PutSyncText(TSyncMessage& message, std::string_view text) {
    const std::size_t length = std::min(text.size(), message.Data.size());
    std::copy_n(text.begin(), length, message.Data.begin());
    message.Length = static_cast<std::uint16_t>(length);
}

std::string SyncText(const TSyncMessage& message) {
    const std::size_t length = std::min<std::size_t>(message.Length, message.Data.size());
    return {message.Data.begin(), message.Data.begin() + static_cast<std::ptrdiff_t>(length)};
}

std::optional<int> SubAction(const TGameMessage& message) {
    const std::vector<int> values =
        IntegerFields(message, [](const auto& field) { return field.Index == TIndexKind::SubAction; });
    return values.empty() ? std::nullopt : std::optional<int>(values.front());
}

std::vector<int> ActingPlayers(const TGameMessage& message) {
    return IntegerFields(message, [](const auto& field) { return field.Acting; });
}

} // namespace kelvo
