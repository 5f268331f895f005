#include "engine/client_rules.h"

#include "engine/trade.h"
#include "rules/bank.h"

#include <algorithm>
#include <type_traits>

namespace kelvo {

namespace {

std::string NotOwnSeat(int seat) {
    return seat < 0 ? "its program holds no seat" : "it does not act for seat " + std::to_string(seat);
}

std::string Acts(int seat, int player) {
    return seat >= 0 && player == seat ? std::string() : NotOwnSeat(seat);
}

std::string ActsAsEither(int seat, int first, int second) {
    return seat >= 0 && (first == seat || second == seat) ? std::string() : NotOwnSeat(seat);
}

// The first of two refusals, or none.
std::string Either(std::string first, std::string second) {
    return first.empty() ? second : first;
}

} // namespace

bool ChoiceOpen(const TGame& game, const TKnightMessage& message) {
    const int player = message.Player;
    switch (message.SubAction) {
    case ksPlaceDisplaced:
        return std::ranges::find(game.PendingRelocations,
                                 TPendingRelocation{player, message.KnightCode, message.PointB}) !=
               game.PendingRelocations.end();
    case ksTurncoatRemove:
        return player != Nobody && game.TurncoatVictim == player;
    case ksTurncoatBuild:
        return game.TurncoatCode != 0 && message.KnightCode == game.TurncoatCode &&
               player == game.ActivePlayer;
    default:
        return false;
    }
}

std::string ClientMessageRefusal(const TGameMessage& message, int seat, const TGame& game) {
    return std::visit(
        [&](const auto& m) -> std::string {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, TLobbyMessage>) {
                if (m.Action != laRequestSeat)
                    return "only the host answers seat requests";
                return seat < 0 ? std::string() : "its program already holds a seat";
            } else if constexpr (std::is_same_v<T, TSeatsMessage> || std::is_same_v<T, TTilesMessage> ||
                                 std::is_same_v<T, TCornersMessage> || std::is_same_v<T, TMapHeaderMessage>) {
                return "only the host sends the lobby state";
            } else if constexpr (std::is_same_v<T, TTurnMessage>) {
                if (m.SubAction == tsCleanupDone)
                    return Acts(seat, m.Player);
                if (m.SubAction == tsEndTurnRequested)
                    return Acts(seat, game.ActivePlayer);
                return "only the host drives the turns";
            } else if constexpr (std::is_same_v<T, TTransferMessage>) {
                if (message.Kind == tfBankExchange)
                    return Either(BankTradeRefusal(game, m), Acts(seat, m.Receiver));
                return ActsAsEither(seat, m.Giver, m.Receiver);
            } else if constexpr (std::is_same_v<T, TTradeSessionMessage>) {
                return Either(TradeMessageRefusal(game, m),
                              Acts(seat, m.SubAction == trResponse ? m.Responder : m.Initiator));
            } else if constexpr (std::is_same_v<T, TRobberMessage>) {
                return Acts(seat, m.Thief);
            } else if constexpr (std::is_same_v<T, TSwapNumbersMessage>) {
                return Acts(seat, game.ActivePlayer);
            } else if constexpr (std::is_same_v<T, TTradingPortMessage>) {
                return ActsAsEither(seat, m.CardPlayer, m.AskedPlayer);
            } else if constexpr (std::is_same_v<T, TCardMessage>) {
                return ActsAsEither(seat, m.Player, m.OtherPlayer);
            } else if constexpr (std::is_same_v<T, TChatMessage>) {
                // Lines typed in the lobby, before anyone plays for a seat, speak for nobody.
                return m.Player == Nobody ? std::string() : Acts(seat, m.Player);
            } else {
                return Acts(seat, m.Player);
            }
        },
        message.Payload);
}

} // namespace kelvo
