#pragma once
// The game session of one program: its game, its place in the network and the dispatcher that
// applies every message to its own copy of the game.

#include "model/game.h"
#include "model/verdict.h"
#include "ports/network_port.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_table.h"
#include "protocol/messages.h"
#include "rules/effect.h"
#include "rules/sync_errors.h"

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace kelvo {

// Thrown by a handler whose message is out of step with this program's copy of the game, before
// it changes anything. The session shows the text and neither applies nor passes the message on.
class TSyncError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A handler's checks before it changes anything.
inline void RequireSeat(const TGame& game, int seat) {
    if (!game.IsSeat(seat))
        throw TSyncError(SyncErrorUnknownPlayer);
}
// An effect that refuses has changed nothing; its refusal is the sync error.
inline void RequireInStep(const TVerdict& verdict) {
    if (!verdict.Accepted())
        throw TSyncError(verdict.Message);
}
// A handler's effect: refused, it is the sync error and nothing changed; accepted, the user sees
// and hears what happened and this program's player is prompted for what the effect leaves open.
void Present(TGame& game, const TEffect& effect);
// A rule the sending program checked before it sent: its refusal says why the message is out of step.
inline void RequireRule(const TVerdict& verdict) {
    if (!verdict.Accepted())
        throw TSyncError("Sync Error; " + verdict.Message);
}

enum TPlayMode { pmNone = 0, pmHost = 1, pmClient = 2, pmEditor = 4 };
enum TNetState { nsNone = 0, nsGathering = 1, nsRunning = 2 };

class TGameSession {
public:
    TGameSession(TGame& game, TNetworkPort& network);

    TGame& Game;
    TNetworkPort& Network;
    int PlayMode = pmNone;
    std::string LocalAddress;
    TSeats Seats{};
    std::string LocalName;

    bool IsHost() const { return PlayMode == pmHost; }
    // A new lobby: nothing of another game's programs, actions or debts is carried into it.
    void ForgetPreviousGame();

    // Host: the addresses of the programs that said, in their seat request, that they understand
    // the game-state messages (exGameState); no other program is sent one.
    std::set<std::string> GameStateClients;
    bool UnderstandsGameState(const std::string& address) const { return GameStateClients.contains(address); }
    // Host: the program at `address` has taken a seat saying it understands them; it is sent the
    // host's hello.
    void Welcome(const std::string& address);
    // Client: the host understands them too. It then passes this program's own actions back and says
    // when it refuses one, so this program applies its own actions when they come back, in the
    // host's order, and a refused one nowhere: its copy never leaves the host's.
    bool HostReferees = false;
    // For the game's record: a frame this program has applied (whether it sent it itself), with
    // where the generator stood as it began to apply it: a frame applied within another's handling
    // draws from a later position than the frame around it.
    std::function<void(std::span<const std::uint8_t> frame, bool originatesLocally, std::uint64_t randomPosition)>
        FrameApplied;
    // A record being replayed: every message comes from the record, so nothing is sent.
    bool Replaying = false;

    // Client: its own actions on their way to the host and back, oldest first.
    bool AwaitingHost() const { return !Awaited.empty(); }
    // Called when one of them has come back or been refused.
    std::function<void()> OwnActionSettled;
    // Host: the program at `address`, which understands the game-state messages, is told that its
    // message was applied nowhere, and why.
    void TellRefused(const TGameMessage& message, const std::string& address, const std::string& why);
    // Client: the host refused this program's action of that type and sub-action.
    void SettleRefused(int type, int subAction);

    // Binds the family's handlers (`TFamily::Handlers()`, its member functions taking a payload,
    // with the header's kind or the whole message after it where they need it) to their types. It
    // does not compile unless the family binds exactly the types the message table gives it, each once.
    template <typename TFamily> void Bind(TFamily& family);
    // One handler per message type; registering again replaces it. For a test's own handler.
    void Register(TMessageType type, TMessageHandler handler);

    // Builds a message of this program (its SenderAddress is LocalAddress) and sends it as the
    // message table routes its type and sub-action: submitted (the host applies it and passes it on,
    // a client transmits it to the host), at once (transmitted, then applied here) or to the clients
    // only (all, or the one at `onlyTo`).
    void Send(TMessagePayload payload, std::uint8_t kind = 0, const std::string& onlyTo = {});
    // The host's answer to a client's request, which the request's handler has applied here: it goes
    // to the clients only, under the requester's address, by which its program knows it as its own.
    // `onlyTo`, when given, is the one program it goes to.
    void Answer(const TGameMessage& request, TMessagePayload answer, const std::string& onlyTo = {});

    // Every frame to apply comes here: received over a connection (`fromAddress` is its remote
    // address on the host, empty on a client) or sent by this program with ApplyLocally. Nothing a
    // handler throws leaves it: the frame counts as out of step and is not passed on; the host logs
    // it when a client sent it, any other program shows it.
    void HandleGameMessage(std::span<const std::uint8_t> frame, bool originatesLocally,
                           const std::string& fromAddress);

    // For a handler that must pass its message on before it finishes, so that what it sends itself
    // cannot overtake it. It is then not passed on again.
    void PassOnNow();
    // What a handler leaves to do once its message is applied and passed on: the questions this
    // program's player answers and the messages that follow from it. So no message is applied in
    // the middle of another, and a dialog's event loop never sees a half-applied message. Outside
    // a message it runs at once.
    void AfterMessage(std::function<void()> followUp);
    // For a handler that completes its message on the host (a card it drew): the clients receive
    // this payload, under the header of the frame as it arrived. Call it before PassOnNow.
    void PassOnInstead(TMessagePayload payload);

    // The seat whose program has this address, or -1.
    int SeatOfAddress(const std::string& address) const;

private:
    template <typename TFamily, typename THandler> void BindHandler(TFamily& family, THandler handler);

    struct THandling {
        std::vector<std::uint8_t> Frame;
        bool PassOn = false; // the host transmits it to all clients once it is applied
        bool PassedOn = false;
        std::vector<std::function<void()>> FollowUps;
    };
    bool AcceptedFromClient(const TGameMessage& message, const std::string& fromAddress);
    // Client: one of its own actions has come back from the host.
    void SettleReturned();
    // Runs the handler of the frame on top of the handling stack; false, with the reason shown or
    // logged, when nothing was applied. A refusal of what a client sent (`fromClient`, its address,
    // on the host) is logged, never shown.
    bool Apply(const TGameMessage& message, bool originatesLocally, const std::string& fromClient);
    void Drop(const TGameMessage& message, const std::string& fromAddress, const std::string& why);

    TMessageDispatcher Dispatcher;
    // Client: the type and sub-action of each own action awaited from the host.
    std::deque<std::pair<int, int>> Awaited;
    // Host: the programs whose priced action was just refused; the payment they send after it is
    // refused too, so nobody pays for what was not built.
    std::set<std::string> PaymentRefused;
    // Host: what each seat's last priced action costs and its payment has not yet covered. A program
    // pays right after its action; when that seat acts otherwise first, the host takes the rest.
    std::map<int, TResourceCounts> PaymentsOwed;
    void TakeOwedPayment(const TGameMessage& message, int seat);
    void NotePaymentOwed(const TGameMessage& message, int seat, const TResourceCounts& price);
    // Frames being handled; a handler that runs the event loop again nests another.
    std::vector<THandling> Handling;
};

namespace binding {

template <typename THandler> struct THandlerOf;
template <typename TFamily, typename TPayload> struct THandlerOf<void (TFamily::*)(const TPayload&)> {
    using Payload = TPayload;
};
template <typename TFamily, typename TPayload, typename TMore>
struct THandlerOf<void (TFamily::*)(const TPayload&, TMore)> {
    using Payload = TPayload;
};

template <typename TPayload, std::size_t Slot = 0> constexpr std::size_t SlotOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<Slot, TMessagePayload>, TPayload>)
        return Slot;
    else
        return SlotOf<TPayload, Slot + 1>();
}

template <typename TFamily> constexpr bool BindsItsTypesOnce() {
    std::array<int, MessageTypeCount> bound{};
    std::apply(
        [&](auto... handler) { (++bound[SlotOf<typename THandlerOf<decltype(handler)>::Payload>()], ...); },
        TFamily::Handlers());
    for (std::size_t slot = 0; slot < MessageTypeCount; ++slot)
        if (bound[slot] != (MessageTypes[slot].Family == TFamily::Family ? 1 : 0))
            return false;
    return true;
}

} // namespace binding

template <typename TFamily> void TGameSession::Bind(TFamily& family) {
    static_assert(binding::BindsItsTypesOnce<TFamily>(),
                  "a family binds one handler for each type the message table gives it, and no other");
    std::apply([&](auto... handler) { (BindHandler(family, handler), ...); }, TFamily::Handlers());
}

template <typename TFamily, typename THandler>
void TGameSession::BindHandler(TFamily& family, THandler handler) {
    using TPayload = typename binding::THandlerOf<THandler>::Payload;
    constexpr std::size_t slot = binding::SlotOf<TPayload>();
    Dispatcher.Register(MessageTypes[slot].Type, [&family, handler](const TGameMessage& message, bool) {
        const TPayload& payload = std::get<TPayload>(message.Payload);
        if constexpr (std::is_invocable_v<THandler, TFamily&, const TPayload&>)
            std::invoke(handler, family, payload);
        else if constexpr (std::is_invocable_v<THandler, TFamily&, const TPayload&, const TGameMessage&>)
            std::invoke(handler, family, payload, message);
        else
            std::invoke(handler, family, payload, message.Kind);
    });
}

} // namespace kelvo
