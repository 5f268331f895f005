#include "engine/client_rules.h"

#include "engine/referee.h"
#include "engine/trade.h"
#include "engine/trading_port.h"
#include "protocol/message_table.h"
#include "rules/bank.h"

#include <algorithm>
#include <vector>

namespace kelvo {

namespace {

std::string NotOwnSeat(int seat) {
    return seat < 0 ? "its program holds no seat" : "it does not act for seat " + std::to_string(seat);
}

// The sender's seat is one of the players the message acts for.
std::string ActsFor(const std::vector<int>& players, int seat) {
    return seat >= 0 && std::ranges::find(players, seat) != players.end() ? std::string() : NotOwnSeat(seat);
}

std::string IsActive(int seat, const TGame& game) {
    return seat >= 0 && seat == game.ActivePlayer ? std::string() : "its player is not the active player";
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

namespace {

// Read from the message table: the sender rule of the message's type and sub-action.
std::string SenderRefusal(const TGameMessage& message, int seat, const TGame& game) {
    const TRouteRule* rule = FindRouteRule(message);
    if (rule == nullptr)
        return "its sub-action is not defined";
    const std::vector<int> actors = ActingPlayers(message);
    switch (rule->Sender) {
    case TSender::Host:
        return "only the host sends it";
    case TSender::Unseated:
        return seat < 0 ? std::string() : "its program already holds a seat";
    case TSender::Actor:
        return ActsFor(actors, seat);
    case TSender::ActorOrLobby:
        // Lines typed in the lobby, before anyone plays for a seat, speak for nobody.
        return std::ranges::all_of(actors, [](int player) { return player == Nobody; })
                   ? std::string()
                   : ActsFor(actors, seat);
    case TSender::ActiveActor:
        if (std::string refusal = ActsFor(actors, seat); !refusal.empty())
            return refusal;
        return IsActive(seat, game);
    case TSender::Active:
        return IsActive(seat, game);
    case TSender::Chooser: {
        if (std::string refusal = ActsFor(actors, seat); !refusal.empty())
            return refusal;
        const auto* knight = std::get_if<TKnightMessage>(&message.Payload);
        return knight != nullptr && ChoiceOpen(game, *knight) ? std::string()
                                                              : "no such choice is open for it";
    }
    }
    return "its sender is not known";
}

// What a trade or a bank exchange carries must fit the session and the bank as the host sees them;
// an answer in a trade session comes from the responder, everything else from the initiator; a
// Trading-port answer from the asked player, in the shape its program sends.
std::string ContentRefusal(const TGameMessage& message, int seat, const TGame& game) {
    if (const auto* transfer = std::get_if<TTransferMessage>(&message.Payload);
        transfer != nullptr && message.Kind == tfBankExchange)
        return BankTradeRefusal(game, *transfer);
    // A discard is part of a clean-up report: once the host has taken it (or acted for a player who
    // kept everyone waiting), a late one would be a second.
    if (const auto* transfer = std::get_if<TTransferMessage>(&message.Payload);
        transfer != nullptr && message.Kind == tfDiscard &&
        !(game.IsSeat(transfer->Giver) && game.Player(transfer->Giver).CleanupPending))
        return "its player owes no discard";
    if (const auto* trade = std::get_if<TTradeSessionMessage>(&message.Payload))
        return Either(TradeMessageRefusal(game, *trade),
                      ActsFor({trade->SubAction == trResponse ? trade->Responder : trade->Initiator}, seat));
    if (const auto* port = std::get_if<TTradingPortMessage>(&message.Payload))
        return Either(TradingPortAnswerRefusal(*port),
                      ActsFor({port->SubAction == tpOffer ? port->CardPlayer : port->AskedPlayer}, seat));
    return {};
}

} // namespace

TVerdict CheckClientMessage(const TGameMessage& message, int seat, const TGame& game) {
    if (std::string refusal = Either(ContentRefusal(message, seat, game), SenderRefusal(message, seat, game));
        !refusal.empty())
        return TVerdict::Refuse(TRefusal::Sender, std::move(refusal));
    // The referee's checks come last: they speak of the sender's own player.
    if (std::string refusal = RefereeRefusal(message, seat, game); !refusal.empty())
        return TVerdict::Refuse(TRefusal::Rule, std::move(refusal));
    return TVerdict::Accept();
}

} // namespace kelvo
