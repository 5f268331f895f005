#pragma once
// Hands each received or locally applied message to the one handler registered for its type.

#include "model/verdict.h"
#include "protocol/messages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace kelvo {

// originLocal: the message was sent with ApplyLocally by this program rather than received.
using TMessageHandler = std::function<void(const TGameMessage& message, bool originLocal)>;

class TMessageDispatcher {
public:
    // Registering a type again replaces its handler.
    void Register(TMessageType type, TMessageHandler handler);

    // Decodes the frame into a copy of its own and calls the handler of its type; refused with the
    // frame's refusal, or as unhandled for a type without a handler.
    TVerdict HandleGameMessage(std::span<const std::uint8_t> frame, bool originLocal) const;
    // Calls the handler of a decoded message's type; unhandled when its type has none.
    TVerdict Dispatch(const TGameMessage& message, bool originLocal) const;

private:
    std::array<TMessageHandler, MessageTypeCount> Handlers;
};

} // namespace kelvo
