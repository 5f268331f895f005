#pragma once
// Finding games on the local network. A joining program sends a query datagram over UDP to the game
// port; every host that hears it answers with what its lobby offers. These records never travel on a
// game connection, so a program that does not know them never receives one; a program that does
// not answer simply is not listed.
//
// Both records are 78 bytes, little-endian:
//   0..7   "Tolvaren" (no length byte)
//   8      version, 1
//   9      kind: 1 query, 2 answer
// query: 10..77 zero. It is as long as the answer, so a forged sender address never makes a host
// send more than it received.
// answer:
//   10..11 the game's TCP port
//   12..15 protocol version: length byte and 3 characters ("3.4")
//   16..40 the hosting player's name: length byte and 24 characters
//   41..73 the map's description: length byte and 32 characters
//   74     seats taken, 75 seats of the map (its most players), 76 rule set (0 Kelvo, 1 Veldrane),
//   77     1 once the game has started, else 0
// Unused characters are zero. Anything else, of any other size, is refused as a whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvo {

inline constexpr std::size_t DiscoveryRecordSize = 78;
inline constexpr std::uint8_t DiscoveryVersion = 1;

enum class TRuleSet : std::uint8_t { Kelvo = 0, Veldrane = 1 };

// A host's answer: its game as the lobby shows it. The host's address is where the answer came from.
struct TGameAnnouncement {
    std::uint16_t GamePort = 0;
    std::string ProtocolVersion;
    std::string HostName;
    std::string MapDescription;
    std::uint8_t SeatsTaken = 0;
    std::uint8_t Seats = 0;
    TRuleSet RuleSet = TRuleSet::Kelvo;
    bool Started = false;
    bool operator==(const TGameAnnouncement&) const = default;
};

using TDiscoveryRecord = std::array<std::uint8_t, DiscoveryRecordSize>;

TDiscoveryRecord EncodeDiscoveryQuery();
// Texts longer than their fields are cut.
TDiscoveryRecord EncodeGameAnnouncement(const TGameAnnouncement& game);

// Whether a received datagram is a query of our version, exactly.
bool IsDiscoveryQuery(std::span<const std::uint8_t> datagram);
// A received datagram as an answer; nothing when it is not a well-formed answer of our version.
std::optional<TGameAnnouncement> DecodeGameAnnouncement(std::span<const std::uint8_t> datagram);

} // namespace kelvo
