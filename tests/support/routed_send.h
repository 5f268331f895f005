#pragma once
// A frame sent on a route chosen by hand rather than by the message table: what a faulty or hostile
// program could send, or a host's own message applied without being transmitted, so that only the
// handler stands between it and the game.

#include "engine/session.h"
#include "ports/network_port.h"
#include "protocol/messages.h"

#include <cstdint>
#include <utility>

namespace kelvo::test {

inline void SendRouted(TGameSession& session, TMessagePayload payload, unsigned route,
                       std::uint8_t kind = 0) {
    session.Network.SendGameMessage(EncodeMessage({session.LocalAddress, kind, std::move(payload)}), route);
}

} // namespace kelvo::test
