#pragma once
// The one shape of a refusal: a kind, which code asks, and a text, which is only shown or logged.

#include <cstdint>
#include <string>

namespace kelvo {

enum class TRefusal : std::uint8_t {
    None,        // accepted
    Rule,        // a check of the rules said no; the player reads why and nothing is sent
    OutOfStep,   // a message that does not fit this program's copy of the game (a sync error)
    Sender,      // the host does not take this message from that connection
    UnknownType, // a frame of no message type at all
    BadFrame,    // a frame whose length or fields are outside their tables
    Unhandled,   // a message of a type that no part of this program applies
    File,        // a file that cannot be opened, read, written or played
};

// The answer of a check, a decoder or a file operation: accepted, or refused with its kind and text.
struct TVerdict {
    TRefusal Kind = TRefusal::None;
    std::string Message;

    bool Accepted() const { return Kind == TRefusal::None; }
    static TVerdict Accept() { return {}; }
    static TVerdict Refuse(std::string message) { return {TRefusal::Rule, std::move(message)}; }
    static TVerdict Refuse(TRefusal kind, std::string message) { return {kind, std::move(message)}; }
};

} // namespace kelvo
