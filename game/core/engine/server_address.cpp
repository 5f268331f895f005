/*
 * Splits what a joining player types into an address and a port, and words the complaint when the
 * address is not dotted IPv4. Both public functions cut at the first colon, so the text checked is
 * the text used as the address.
 */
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

// Walks from dot to dot and needs exactly four parts: 192.168.1 ends after three, and 1..2.3 fails
// on its empty second part.
bool IsDottedIpv4(const std::string& text) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The length and digit tests run first, so std::stoi gets one to three digits and cannot
        // throw.
        if (part.empty() || part.size() > 3 ||
            !std::ranges::all_of(part, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        if (dot == std::string::npos)
            return parts == 4;
        start = dot + 1;
    }
}

} // namespace

std::string ServerAddressProblem(const std::string& typed) {
    // Nothing typed only looks for games on the network, to be picked from the list.
    if (typed.empty() || IsDottedIpv4(typed.substr(0, typed.find(':'))))
        return {};
    return "\"" + typed +
           "\" is not an address. Type the host's IPv4 address, such as 192.168.1.5, optionally followed by a "
           "colon and its port, such as 192.168.1.5:20931.";
}

TServerAddress ParseServerAddress(const std::string& typed, int listenPort) {
    const std::size_t colon = typed.find(':');
    if (colon == std::string::npos)
        return {typed, listenPort};
    TServerAddress result{typed.substr(0, colon), listenPort};
    ParsePort(typed.substr(colon + 1, PortTextLength), result.Port);
    return result;
}

} // namespace kelvo
