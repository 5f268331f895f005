#pragma once
// The game's state between our own programs, beyond the published protocol: the host's hello to a
// program that understands it, its refusals of that program's actions, its digest as each turn
// begins, and the game as it stands, sent in parts to a program whose copy differs or whose player
// comes back. A program of the published protocol is sent none of it.

#include "engine/session.h"

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace kelvo {

class TGameSync {
public:
    explicit TGameSync(TGameSession& session);

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::Sync;
    static constexpr auto Handlers() { return std::tuple{&TGameSync::OnSync}; }

    // Host, as a turn begins: its digest to every program that understands it, once the turn's
    // first message is applied and passed on.
    void TurnBegins();
    // Host: the game as it stands, in parts, to the program at `address`; for the player of `seat`
    // who comes back, or to mend a copy that differs (Nobody).
    void SendGame(const std::string& address, int seat = Nobody);
    // Host: the player of `seat` has taken their seat again from the program at `address`.
    void PlayerBack(const std::string& address, int seat);

    // Client: the game handed to this program's player, who comes back, has been loaded.
    std::function<void()> SeatTakenUp;

private:
    void OnSync(const TSyncMessage& message, const TGameMessage& whole);
    void CompareDigest(const TSyncMessage& message);
    void TakeGamePart(const TSyncMessage& message);

    TGameSession& Session;
    TGame& Game;
    std::vector<std::uint8_t> Arriving; // the parts of the game received so far
};

} // namespace kelvo
