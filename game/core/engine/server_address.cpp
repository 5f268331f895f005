#include "engine/server_address.h"

#include <algorithm>
#include <cctype>

namespace kelvo {

namespace {

constexpr std::size_t PortTextLength = 10;
constexpr long MaxPort = 65535;

// Decimal digits only; a value no socket can use counts as no number either.
bool ParsePort(const std::string& text, int& port) {
    if (text.empty() ||
        !std::ranges::all_of(text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const long value = std::stol(text); // at most 10 digits: fits
    if (value < 1 || value > MaxPort)
        return false;
    port = static_cast<int>(value);
    return true;
}

} // namespace

TServerAddress ParseServerAddress(const std::string& typed, int listenPort) {
    const std::size_t colon = typed.find(':');
    if (colon == std::string::npos)
        return {typed, listenPort};
    TServerAddress result{typed.substr(0, colon), listenPort};
    ParsePort(typed.substr(colon + 1, PortTextLength), result.Port);
    return result;
}

} // namespace kelvo
