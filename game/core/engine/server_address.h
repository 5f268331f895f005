#pragma once
// The host's address as a joining player types it: an address, optionally followed by ":" and a port.

#include <string>

namespace kelvo {

struct TServerAddress {
    std::string Address;
    int Port = 0;
    bool operator==(const TServerAddress&) const = default;
};

// The text before the first ":" is the address; the up to 10 characters after it are the port.
// Anything that is not a port number leaves `listenPort` as the port.
TServerAddress ParseServerAddress(const std::string& typed, int listenPort);

// Why the typed text names no host, empty when its address (the text before the first ":") is an
// IPv4 address in dotted form.
std::string ServerAddressProblem(const std::string& typed);

} // namespace kelvo
