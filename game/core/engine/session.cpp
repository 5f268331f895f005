#include "engine/session.h"

#include "engine/client_rules.h"
#include "engine/referee.h"
#include "ports/game_ui.h"
#include "protocol/message_table.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <variant>

namespace kelvo {

namespace {

struct TEventPresenter {
    TGameUi& Ui;
    void operator()(const TRedrawEvent&) const { Ui.RedrawBoard(); }
    void operator()(const THighlightEvent& event) const { Ui.HighlightAction(event.Pixel); }
    void operator()(const TSoundEvent& event) const { Ui.PlaySound(event.Sound); }
    void operator()(const TLogEvent& event) const { Ui.AddLogLine(event.Line); }
};

} // namespace

void Present(TGame& game, const TEffect& effect) {
    RequireInStep(effect.Verdict);
    for (const TGameEvent& event : effect.Events)
        std::visit(TEventPresenter{game.Ui}, event);
    if (effect.Prompt)
        game.SetMode(*effect.Prompt);
}

TGameSession::TGameSession(TGame& game, TNetworkPort& network) : Game(game), Network(network) {}

void TGameSession::ForgetPreviousGame() {
    GameStateClients.clear();
    HostReferees = false;
    Awaited.clear();
    PaymentRefused.clear();
    PaymentsOwed.clear();
}

void TGameSession::Register(TMessageType type, TMessageHandler handler) {
    Dispatcher.Register(type, std::move(handler));
}

namespace {

unsigned RouteFlags(TRoute route, bool host) {
    switch (route) {
    case TRoute::Submit:
        return host ? ApplyLocally : Transmit;
    case TRoute::AtOnce:
        return Transmit | ApplyLocally;
    case TRoute::ToClients:
        return Transmit;
    }
    return Transmit;
}

} // namespace

void TGameSession::Send(TMessagePayload payload, std::uint8_t kind, const std::string& onlyTo) {
    if (Replaying)
        return;
    const TGameMessage message{LocalAddress, kind, std::move(payload)};
    const TRouteRule* rule = FindRouteRule(message);
    if (rule == nullptr)
        throw std::logic_error("message " + std::to_string(static_cast<int>(message.MsgType())) +
                               " with a sub-action its type does not define");
    unsigned route = RouteFlags(rule->Route, IsHost());
    if (!IsHost() && HostReferees && rule->PassOn != TPassOn::Never) {
        route = Transmit;
        Awaited.emplace_back(static_cast<int>(message.MsgType()), SubAction(message).value_or(0));
    }
    Network.SendGameMessage(EncodeMessage(message), route, onlyTo);
}

void TGameSession::SettleReturned() {
    if (!Awaited.empty())
        Awaited.pop_front();
}

void TGameSession::SettleRefused(int type, int subAction) {
    if (!Awaited.empty() && Awaited.front() == std::pair{type, subAction})
        Awaited.pop_front();
    if (OwnActionSettled)
        OwnActionSettled();
}

void TGameSession::Answer(const TGameMessage& request, TMessagePayload answer, const std::string& onlyTo) {
    if (Replaying)
        return;
    Network.SendGameMessage(EncodeMessage({request.SenderAddress, 0, std::move(answer)}), Transmit, onlyTo);
}

// A player whose connection was lost holds the seat, not the address: a program from that address
// speaks for nobody until it has taken the seat again.
int TGameSession::SeatOfAddress(const std::string& address) const {
    for (int seat = 0; seat < SeatCount; ++seat)
        if (!address.empty() && Seats[static_cast<std::size_t>(seat)].Address == address &&
            !(Game.IsSeat(seat) && !Game.Player(seat).Connected))
            return seat;
    return -1;
}

void TGameSession::Drop(const TGameMessage& message, const std::string& fromAddress, const std::string& why) {
    const bool stopped = !why.empty() && why.back() == '.';
    Game.Ui.AddLogLine("Message " + std::to_string(static_cast<int>(message.MsgType())) + " from " +
                       fromAddress + " dropped: " + why + (stopped ? "" : "."));
    if (ActionPrice(message, SeatOfAddress(fromAddress), Game) != NoResources)
        PaymentRefused.insert(fromAddress);
    if (UnderstandsGameState(fromAddress))
        TellRefused(message, fromAddress, why);
}

void TGameSession::Welcome(const std::string& address) {
    GameStateClients.insert(address);
    Send(TSyncMessage{.SubAction = ssHello}, 0, address);
}

void TGameSession::TellRefused(const TGameMessage& message, const std::string& address, const std::string& why) {
    TSyncMessage refused{.SubAction = ssRefused,
                         .Player = Nobody,
                         .Number = static_cast<std::uint32_t>(message.MsgType()),
                         .Offset = static_cast<std::uint32_t>(SubAction(message).value_or(0))};
    PutSyncText(refused, why);
    Send(refused, 0, address);
}

namespace {

bool SpokenInTheLobby(TMessageType type) {
    const THandlerFamily family = MessageTypeInfo(type).Family;
    return family == THandlerFamily::Lobby || family == THandlerFamily::Chat || family == THandlerFamily::Sync;
}

bool IsPaymentToTheBank(const TGameMessage& message) {
    const auto* transfer = std::get_if<TTransferMessage>(&message.Payload);
    return transfer != nullptr && message.Kind == tfPayment && transfer->Receiver == Nobody;
}

// What a program may send between its priced action and the payment for it: a program that applies
// its action at once asks its player for gold won by it first, and a chat line may come any time.
bool SentBeforeItsPayment(const TGameMessage& message) {
    const auto* transfer = std::get_if<TTransferMessage>(&message.Payload);
    return SpokenInTheLobby(message.MsgType()) || (transfer != nullptr && message.Kind == tfFreeChoice);
}

} // namespace

void TGameSession::TakeOwedPayment(const TGameMessage& message, int seat) {
    const auto owed = PaymentsOwed.find(seat);
    if (owed == PaymentsOwed.end() || SentBeforeItsPayment(message))
        return;
    if (IsPaymentToTheBank(message) && std::get<TTransferMessage>(message.Payload).Giver == seat)
        return;
    const TResourceCounts price = owed->second;
    PaymentsOwed.erase(owed);
    Game.Ui.AddLogLine("The host takes " + Game.PlayerName(seat) + "'s unpaid price.");
    Send(TTransferMessage{SeatField(seat), Nobody, price}, tfPayment);
}

void TGameSession::NotePaymentOwed(const TGameMessage& message, int seat, const TResourceCounts& price) {
    if (IsPaymentToTheBank(message)) {
        const auto owed = PaymentsOwed.find(seat);
        if (owed == PaymentsOwed.end())
            return;
        const TResourceCounts& paid = std::get<TTransferMessage>(message.Payload).Resources;
        for (std::size_t kind = 0; kind < paid.size(); ++kind)
            owed->second[kind] = static_cast<std::int8_t>(std::max(0, owed->second[kind] - paid[kind]));
        if (owed->second == NoResources)
            PaymentsOwed.erase(owed);
    } else if (price != NoResources) {
        PaymentsOwed[seat] = price;
    }
}

// The host is the hub: a client's program may speak only with its own address and for its own seat.
bool TGameSession::AcceptedFromClient(const TGameMessage& message, const std::string& fromAddress) {
    // A program pays right after what it builds or buys.
    if (PaymentRefused.erase(fromAddress) > 0 && IsPaymentToTheBank(message)) {
        Drop(message, fromAddress, "it pays for an action the host refused");
        return false;
    }
    if (message.SenderAddress != fromAddress) {
        Drop(message, fromAddress, "it claims to come from " + message.SenderAddress);
        return false;
    }
    const int seat = SeatOfAddress(fromAddress);
    TakeOwedPayment(message, seat);
    if (const TVerdict verdict = CheckClientMessage(message, seat, Game); !verdict.Accepted()) {
        Drop(message, fromAddress, verdict.Message);
        return false;
    }
    return true;
}

void TGameSession::HandleGameMessage(std::span<const std::uint8_t> frame, bool originatesLocally,
                                     const std::string& fromAddress) {
    // What a client sends is the host's to log, never a box on its screen that a client could
    // stack up.
    const bool fromClient = !originatesLocally && IsHost();
    TDecodeResult decoded = DecodeMessage(frame);
    if (!decoded.Message) {
        // Out-of-range fields are a peer's fault: logged, never applied.
        if (decoded.Refusal.Kind == TRefusal::UnknownType && !fromClient)
            Game.Ui.ShowMessage(decoded.Refusal.Message);
        else
            Game.Ui.AddLogLine(decoded.Refusal.Message);
        return;
    }
    const TGameMessage& message = *decoded.Message;
    if (fromClient && !AcceptedFromClient(message, fromAddress))
        return;
    // A program that comes back to a running game is connected before it is seated: the game's
    // messages before its copy arrives are not for it.
    if (!IsHost() && Game.NetState == nsGathering && !SpokenInTheLobby(message.MsgType()))
        return;
    // Passed back by a host that referees: applied now, in the host's order.
    const bool ownReturn = !IsHost() && HostReferees && !originatesLocally &&
                           message.SenderAddress == LocalAddress && HostPassesOn(message, false);
    if (ownReturn)
        SettleReturned();
    else if (!Replaying && IsOwnCopy(message, originatesLocally, LocalAddress))
        return;
    const std::uint64_t randomPosition = Game.Random.Position();

    THandling handling;
    handling.Frame.assign(frame.begin(), frame.end());
    handling.PassOn = IsHost() && HostPassesOn(message, originatesLocally);
    Handling.push_back(std::move(handling));
    // Priced before it is applied: applying spends the favours that made it cheaper.
    const int seat = fromClient ? SeatOfAddress(fromAddress) : -1;
    const TResourceCounts price = ActionPrice(message, seat, Game);
    const bool applied = Apply(message, originatesLocally, fromClient ? fromAddress : std::string());
    if (applied && fromClient)
        NotePaymentOwed(message, seat, price);
    const THandling handled = std::move(Handling.back());
    Handling.pop_back();
    // The players' setters report nothing, so one repaint here shows whatever the message changed.
    Game.Ui.RepaintPlayers();
    if (applied && FrameApplied)
        FrameApplied(frame, originatesLocally, randomPosition);
    if (applied) {
        // Applied first, then passed on, so what the handler sent reaches the clients before it.
        if (handled.PassOn && !handled.PassedOn && !Replaying)
            Network.SendGameMessage(handled.Frame, Transmit);
        for (const std::function<void()>& followUp : handled.FollowUps)
            followUp();
    }
    if (ownReturn && OwnActionSettled)
        OwnActionSettled();
}

void TGameSession::AfterMessage(std::function<void()> followUp) {
    if (Handling.empty())
        followUp();
    else
        Handling.back().FollowUps.push_back(std::move(followUp));
}

bool TGameSession::Apply(const TGameMessage& message, bool originatesLocally, const std::string& fromClient) {
    std::string refusal;
    try {
        const TVerdict verdict = Dispatcher.Dispatch(message, originatesLocally);
        if (!verdict.Accepted())
            Game.Ui.AddLogLine(verdict.Message);
        return verdict.Accepted();
    } catch (const TSyncError& error) {
        refusal = error.what();
    } catch (const std::exception& error) {
        // A fault of ours rather than of the message: the game goes on, and the refusal says what broke.
        refusal = "Sync Error; message " + std::to_string(static_cast<int>(message.MsgType())) +
                  " could not be applied (" + error.what() + ").";
    }
    if (fromClient.empty())
        Game.Ui.ShowMessage(refusal);
    else
        Drop(message, fromClient, refusal);
    return false;
}

void TGameSession::PassOnNow() {
    if (Handling.empty() || !Handling.back().PassOn || Handling.back().PassedOn || Replaying)
        return;
    Handling.back().PassedOn = true;
    Network.SendGameMessage(Handling.back().Frame, Transmit);
}

void TGameSession::PassOnInstead(TMessagePayload payload) {
    if (Handling.empty() || Handling.back().PassedOn)
        return;
    std::vector<std::uint8_t>& frame = Handling.back().Frame;
    const TMessageHeader header = DecodeRecord<TMessageHeader>(
        std::span<const std::uint8_t, MessageHeaderSize>(frame.data(), MessageHeaderSize));
    frame = EncodeMessage({header.SenderAddress, header.Kind, std::move(payload)});
}

} // namespace kelvo
