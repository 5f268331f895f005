/*
 * Looks up message types and their routing rules in the compile-time table. The routing questions
 * all go through FindRouteRule, which picks the rule by payload index and sub-action.
 */
#include "protocol/message_table.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kelvo {

const TMessageTypeInfo* FindMessageType(int number) {
    const auto found = std::ranges::find(
        MessageTypes, number, [](const TMessageTypeInfo& type) { return static_cast<int>(type.Type); });
    return found == MessageTypes.end() ? nullptr : &*found;
}

const TMessageTypeInfo& MessageTypeInfo(TMessageType type) {
    return MessageTypes[HandlerSlot(type)];
}

std::size_t HandlerSlot(TMessageType type) {
    const TMessageTypeInfo* info = FindMessageType(static_cast<int>(type));
    if (info == nullptr)
        throw std::out_of_range("no message type " + std::to_string(static_cast<int>(type)));
    // The distance from the table's start is the slot, which requires info to point into
    // MessageTypes itself, not to a copy.
    return static_cast<std::size_t>(info - MessageTypes.data());
}

const TRouteRule* FindRouteRule(const TGameMessage& message) {
    const std::span<const TRouteRule> routes = MessageTypes[message.Payload.index()].Routes;
    const std::optional<int> sub = SubAction(message);
    if (!sub)
        return &routes.front();
    const auto found =
        std::ranges::find_if(routes, [&](const TRouteRule& rule) { return rule.SubActions.Contains(*sub); });
    return found == routes.end() ? nullptr : &*found;
}

bool HostPassesOn(const TGameMessage& message, bool originLocal) {
    const TRouteRule* rule = FindRouteRule(message);
    if (rule == nullptr)
        return false;
    // With FromNetwork the host's own message is not passed on, since sending it at once already
    // transmitted it; a client's message still has to reach the others.
    return rule->PassOn == TPassOn::Always || (rule->PassOn == TPassOn::FromNetwork && !originLocal);
}

bool IsOwnCopy(const TGameMessage& message, bool originLocal, std::string_view localAddress) {
    const TRouteRule* rule = FindRouteRule(message);
    // The host passes an at-once action to all clients, its sender included; matching the address
    // lets that sender recognise it.
    return !originLocal && rule != nullptr && rule->PassOn == TPassOn::FromNetwork &&
           message.SenderAddress == localAddress;
}

} // namespace kelvo
