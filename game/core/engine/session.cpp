#include "engine/session.h"

#include "engine/client_rules.h"
#include "ports/game_ui.h"
#include "protocol/message_table.h"

namespace kelvo {

TGameSession::TGameSession(TGame& game, TNetworkPort& network) : Game(game), Network(network) {}

void TGameSession::Register(TMessageType type, TMessageHandler handler) {
    Dispatcher.Register(type, std::move(handler));
}

void TGameSession::Send(TMessagePayload payload, unsigned route, std::uint8_t kind,
                        const std::string& onlyTo) {
    const TGameMessage message{LocalAddress, kind, std::move(payload)};
    Network.SendGameMessage(EncodeMessage(message), route, onlyTo);
}

int TGameSession::SeatOfAddress(const std::string& address) const {
    for (int seat = 0; seat < SeatCount; ++seat)
        if (!address.empty() && Seats[static_cast<std::size_t>(seat)].Address == address)
            return seat;
    return -1;
}

void TGameSession::Drop(const TGameMessage& message, const std::string& fromAddress, const std::string& why) {
    Game.Ui.AddLogLine("Message " + std::to_string(static_cast<int>(message.MsgType())) + " from " +
                       fromAddress + " dropped: " + why + ".");
}

// The host is the hub: a client's program may speak only with its own address and for its own seat.
bool TGameSession::AcceptedFromClient(const TGameMessage& message, const std::string& fromAddress) {
    if (message.SenderAddress != fromAddress) {
        Drop(message, fromAddress, "it claims to come from " + message.SenderAddress);
        return false;
    }
    if (const std::string refusal = ClientMessageRefusal(message, SeatOfAddress(fromAddress), Game);
        !refusal.empty()) {
        Drop(message, fromAddress, refusal);
        return false;
    }
    return true;
}

void TGameSession::HandleGameMessage(std::span<const std::uint8_t> frame, bool originatesLocally,
                                     const std::string& fromAddress) {
    TDecodeResult decoded = DecodeMessage(frame);
    if (!decoded.Message) {
        // Out-of-range fields are a peer's fault: logged, never applied.
        if (decoded.Error == "Invalid message.")
            Game.Ui.ShowMessage(decoded.Error);
        else
            Game.Ui.AddLogLine(decoded.Error);
        return;
    }
    const TGameMessage& message = *decoded.Message;
    if (!originatesLocally && IsHost() && !AcceptedFromClient(message, fromAddress))
        return;
    if (IsOwnCopy(message, originatesLocally, LocalAddress))
        return;

    Handling.push_back({std::vector<std::uint8_t>(frame.begin(), frame.end())});
    const std::string error = Dispatcher.Dispatch(message, originatesLocally);
    const THandling handled = std::move(Handling.back());
    Handling.pop_back();
    // The players' setters report nothing, so one repaint here shows whatever the message changed.
    Game.Ui.RepaintPlayers();
    if (!error.empty()) {
        Game.Ui.AddLogLine(error);
        return;
    }
    // Applied first, then passed on, so what the handler sent reaches the clients before it.
    if (IsHost() && !handled.PassedOn && HostPassesOn(message, originatesLocally))
        Network.SendGameMessage(handled.Frame, Transmit);
}

void TGameSession::PassOnNow() {
    if (Handling.empty() || Handling.back().PassedOn || !IsHost())
        return;
    Handling.back().PassedOn = true;
    Network.SendGameMessage(Handling.back().Frame, Transmit);
}

} // namespace kelvo
