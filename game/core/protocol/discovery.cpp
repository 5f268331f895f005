#include "protocol/discovery.h"

#include "model/bytes.h"
#include "protocol/messages.h"

#include <algorithm>
#include <string_view>

namespace kelvo {
namespace {

constexpr std::string_view Signature = "Tolvaren";
constexpr std::size_t VersionCapacity = 3;
constexpr std::size_t HostNameCapacity = 24;
constexpr std::size_t MapCapacity = 32;
constexpr std::size_t KindOffset = 9;
constexpr std::size_t HeaderSize = 10;
constexpr std::size_t AnswerSize =
    HeaderSize + 2 + (1 + VersionCapacity) + (1 + HostNameCapacity) + (1 + MapCapacity) + 4;
static_assert(AnswerSize == DiscoveryRecordSize);

enum TDiscoveryKind : std::uint8_t { dkQuery = 1, dkAnswer = 2 };

void PutHeader(TByteWriter& out, TDiscoveryKind kind) {
    out.PutChars(Signature, Signature.size());
    out.PutU8(DiscoveryVersion);
    out.PutU8(kind);
}

bool HasHeader(std::span<const std::uint8_t> datagram, TDiscoveryKind kind) {
    return datagram.size() == DiscoveryRecordSize &&
           std::ranges::equal(datagram.first(Signature.size()), Signature,
                              [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); }) &&
           datagram[Signature.size()] == DiscoveryVersion && datagram[KindOffset] == kind;
}

bool AllZero(std::span<const std::uint8_t> bytes) {
    return std::ranges::all_of(bytes, [](std::uint8_t b) { return b == 0; });
}

// A text field as the encoder writes it: a length within the field, printable characters, a zero
// tail. Nothing when it is not.
std::optional<std::string> ReadText(TByteReader& in, std::span<const std::uint8_t> datagram,
                                    std::size_t capacity) {
    const std::size_t start = in.Position();
    const std::size_t length = datagram[start];
    const std::string text = in.GetShortString(capacity);
    if (length > capacity || !AllZero(datagram.subspan(start + 1 + length, capacity - length)))
        return std::nullopt;
    if (std::ranges::any_of(text, [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b < 0x20 || b == 0x7F;
        }))
        return std::nullopt;
    return text;
}

} // namespace

TDiscoveryRecord EncodeDiscoveryQuery() {
    TDiscoveryRecord record{};
    TByteWriter out(record);
    PutHeader(out, dkQuery);
    return record;
}

TDiscoveryRecord EncodeGameAnnouncement(const TGameAnnouncement& game) {
    TDiscoveryRecord record{};
    TByteWriter out(record);
    PutHeader(out, dkAnswer);
    out.PutU16(game.GamePort);
    out.PutShortString(game.ProtocolVersion, VersionCapacity);
    out.PutShortString(game.HostName, HostNameCapacity);
    out.PutShortString(game.MapDescription, MapCapacity);
    out.PutU8(game.SeatsTaken);
    out.PutU8(game.Seats);
    out.PutU8(static_cast<std::uint8_t>(game.RuleSet));
    out.PutBool(game.Started);
    return record;
}

bool IsDiscoveryQuery(std::span<const std::uint8_t> datagram) {
    return HasHeader(datagram, dkQuery) && AllZero(datagram.subspan(HeaderSize));
}

std::optional<TGameAnnouncement> DecodeGameAnnouncement(std::span<const std::uint8_t> datagram) {
    if (!HasHeader(datagram, dkAnswer))
        return std::nullopt;
    TByteReader in(datagram);
    in.Skip(HeaderSize);
    TGameAnnouncement game;
    game.GamePort = in.GetU16();
    const auto version = ReadText(in, datagram, VersionCapacity);
    const auto host = ReadText(in, datagram, HostNameCapacity);
    const auto map = ReadText(in, datagram, MapCapacity);
    game.SeatsTaken = in.GetU8();
    game.Seats = in.GetU8();
    const std::uint8_t ruleSet = in.GetU8();
    const std::uint8_t started = in.GetU8();
    if (game.GamePort == 0 || !version || !host || !map || game.SeatsTaken > SeatCount ||
        game.Seats > SeatCount || ruleSet > static_cast<std::uint8_t>(TRuleSet::Veldrane) || started > 1)
        return std::nullopt;
    game.ProtocolVersion = *version;
    game.HostName = *host;
    game.MapDescription = *map;
    game.RuleSet = static_cast<TRuleSet>(ruleSet);
    game.Started = started == 1;
    return game;
}

} // namespace kelvo
