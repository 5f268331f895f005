#pragma once
// Chat lines of a game: what a player types goes to everybody as a chat message, and every program
// shows each line it applies in the sender's colour.

#include "engine/session.h"

#include <string>
#include <tuple>

namespace kelvo {

inline constexpr std::size_t ChatTextCapacity = 120;
inline constexpr std::size_t ChatNameCapacity = 40;

class TChat {
public:
    // Registers the chat message's handler on the session.
    explicit TChat(TGameSession& session);

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::Chat;
    static constexpr auto Handlers() { return std::tuple{&TChat::OnChat}; }

    // A line the local player typed. An empty line is not sent. Before a name is taken in the
    // lobby the program's address stands for it.
    void Send(const std::string& text);
    // Every test aid first tells the others.
    void ConfessCheat() { Send("I am cheating !"); }

private:
    void OnChat(const TChatMessage& message);

    TGameSession& Session;
    TGame& Game;
};

} // namespace kelvo
