/*
 * Decodes a frame and calls the handler stored for its type. Register finds the array slot by type
 * number, Dispatch by the payload's variant index; both work because the message table follows the
 * payload's order.
 */
#include "protocol/message_dispatcher.h"

#include "protocol/message_table.h"

#include <string>

namespace kelvo {

void TMessageDispatcher::Register(TMessageType type, TMessageHandler handler) {
    Handlers[HandlerSlot(type)] = std::move(handler);
}

TVerdict TMessageDispatcher::HandleGameMessage(std::span<const std::uint8_t> frame, bool originLocal) const {
    TDecodeResult decoded = DecodeMessage(frame);
    if (!decoded.Message)
        return decoded.Refusal;
    return Dispatch(*decoded.Message, originLocal);
}

TVerdict TMessageDispatcher::Dispatch(const TGameMessage& message, bool originLocal) const {
    // An accepted verdict means that a handler ran, not that it approved the message.
    const std::size_t slot = message.Payload.index();
    if (!Handlers[slot])
        return TVerdict::Refuse(TRefusal::Unhandled,
                                "No handler for " + std::string(MessageTypes[slot].Name) + ".");
    Handlers[slot](message, originLocal);
    return TVerdict::Accept();
}

} // namespace kelvo
