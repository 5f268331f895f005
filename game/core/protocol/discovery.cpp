#include "protocol/discovery.h"

#include "protocol/messages.h"

#include <algorithm>

namespace kelvo {
namespace {

// Control characters would garble the list of games.
bool IsPrintable(std::string_view text) {
    return std::ranges::none_of(text, [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

} // namespace

TDiscoveryRecord EncodeDiscoveryQuery() {
    return EncodeRecord(TDiscoveryQuery{});
}

TDiscoveryRecord EncodeGameAnnouncement(const TGameAnnouncement& game) {
    return EncodeRecord(game);
}

bool IsDiscoveryQuery(std::span<const std::uint8_t> datagram) {
    return std::ranges::equal(datagram, EncodeDiscoveryQuery());
}

std::optional<TGameAnnouncement> DecodeGameAnnouncement(std::span<const std::uint8_t> datagram) {
    if (datagram.size() != DiscoveryRecordSize)
        return std::nullopt;
    const TGameAnnouncement game = DecodeRecord<TGameAnnouncement>(datagram.first<DiscoveryRecordSize>());
    // Only bytes as the encoder writes them: the head, texts within their fields with zero tails,
    // "started" 0 or 1.
    if (!std::ranges::equal(EncodeGameAnnouncement(game), datagram))
        return std::nullopt;
    if (game.GamePort == 0 || game.SeatsTaken > SeatCount || game.Seats > SeatCount ||
        game.RuleSet > TRuleSet::Veldrane || !IsPrintable(game.ProtocolVersion) ||
        !IsPrintable(game.HostName) || !IsPrintable(game.MapDescription))
        return std::nullopt;
    return game;
}

} // namespace kelvo
