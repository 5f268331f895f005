#pragma once
#include <string>
namespace kelvo {
// The answer of a rules check: accepted, or refused with the text shown to the user.
struct TVerdict {
    bool Accepted = true;
    std::string Message;
    static TVerdict Accept() { return {}; }
    static TVerdict Refuse(std::string message) { return {false, std::move(message)}; }
};
} // namespace kelvo
