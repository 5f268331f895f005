#pragma once
// Finding games on the local network. A joining program sends a query datagram over UDP to the game
// port; every host that hears it answers with what its lobby offers. These records never travel on a
// game connection, so a program that does not know them never receives one; a program that does
// not answer simply is not listed.
//
// Both records are 78 bytes, little-endian, and begin with "Tolvaren" (no length byte), the version
// 1 and the kind: 1 query, 2 answer. A query carries nothing more. It is as long as the answer, so
// a forged sender address never makes a host send more than it received. Unused characters are
// zero. Anything else, of any other size, is refused as a whole.

#include "model/record_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvo {

inline constexpr std::size_t DiscoveryRecordSize = 78;
inline constexpr std::uint8_t DiscoveryVersion = 1;
inline constexpr std::string_view DiscoverySignature = "Tolvaren";

inline constexpr std::uint8_t DiscoveryQueryKind = 1;
inline constexpr std::uint8_t DiscoveryAnswerKind = 2;
enum class TRuleSet : std::uint8_t { Kelvo = 0, Veldrane = 1 };

// A joining program's question: the head alone.
struct TDiscoveryQuery {};

// A host's answer: its game as the lobby shows it. The host's address is where the answer came from.
struct TGameAnnouncement {
    std::uint16_t GamePort = 0;
    std::string ProtocolVersion;
    std::string HostName;
    std::string MapDescription;
    std::uint8_t SeatsTaken = 0;
    std::uint8_t Seats = 0; // the map's most players
    TRuleSet RuleSet = TRuleSet::Kelvo;
    bool Started = false;
    bool operator==(const TGameAnnouncement&) const = default;
};

template <> struct TLayout<TDiscoveryQuery> {
    static constexpr std::size_t Size = DiscoveryRecordSize;
    static constexpr auto Fields = std::tuple{
        TConstantChars{"signature", 0, DiscoverySignature},
        TConstantByte{"version", 8, DiscoveryVersion},
        TConstantByte{"kind", 9, DiscoveryQueryKind},
    };
};

template <> struct TLayout<TGameAnnouncement> {
    using R = TGameAnnouncement;
    static constexpr std::size_t Size = DiscoveryRecordSize;
    static constexpr auto Fields = std::tuple{
        TConstantChars{"signature", 0, DiscoverySignature},
        TConstantByte{"version", 8, DiscoveryVersion},
        TConstantByte{"kind", 9, DiscoveryAnswerKind},
        Field("game port", 10, &R::GamePort),
        Text("protocol version", 12, &R::ProtocolVersion, 3),
        Text("host name", 16, &R::HostName, 24),
        Text("map description", 41, &R::MapDescription, 32),
        Field("seats taken", 74, &R::SeatsTaken),
        Field("seats", 75, &R::Seats),
        Field("rule set", 76, &R::RuleSet),
        Field("started", 77, &R::Started),
    };
};

static_assert(LayoutFits<TDiscoveryQuery>());
static_assert(LayoutHasNoGaps<TGameAnnouncement>());

using TDiscoveryRecord = std::array<std::uint8_t, DiscoveryRecordSize>;

TDiscoveryRecord EncodeDiscoveryQuery();
// Texts longer than their fields are cut.
TDiscoveryRecord EncodeGameAnnouncement(const TGameAnnouncement& game);

// Whether a received datagram is a query of our version, exactly.
bool IsDiscoveryQuery(std::span<const std::uint8_t> datagram);
// A received datagram as an answer; nothing when it is not a well-formed answer of our version.
std::optional<TGameAnnouncement> DecodeGameAnnouncement(std::span<const std::uint8_t> datagram);

} // namespace kelvo
