#include "protocol/message_dispatcher.h"

#include "protocol/message_table.h"

namespace kelvo {

void TMessageDispatcher::Register(TMessageType type, TMessageHandler handler) {
    Handlers[HandlerSlot(type)] = std::move(handler);
}

std::string TMessageDispatcher::HandleGameMessage(std::span<const std::uint8_t> frame,
                                                  bool originLocal) const {
    TDecodeResult decoded = DecodeMessage(frame);
    if (!decoded.Message)
        return decoded.Refusal.Message;
    return Dispatch(*decoded.Message, originLocal);
}

std::string TMessageDispatcher::Dispatch(const TGameMessage& message, bool originLocal) const {
    const std::size_t slot = message.Payload.index();
    if (!Handlers[slot])
        return "No handler for " + std::string(MessageTypes[slot].Name) + ".";
    Handlers[slot](message, originLocal);
    return {};
}

} // namespace kelvo
