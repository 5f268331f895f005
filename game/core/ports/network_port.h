#pragma once
// The network port: how the game sends messages and closes connections. The Qt TCP transport
// implements it.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// The TCP port of hosting and joining unless the settings or the typed address say otherwise.
inline constexpr int DefaultListenPort = 20931;

// How a message is routed: applied here at once, transmitted, or both.
enum TRouteFlag : unsigned { Transmit = 1, ApplyLocally = 2 };

class TNetworkPort {
public:
    virtual ~TNetworkPort() = default;

    // Stamps the frame length and routes the frame: with Transmit it goes from the host to every
    // client (or only to `onlyTo`), from a client to the host; with ApplyLocally it is handed to
    // this program's dispatcher at once. With both it is transmitted first, so nothing its handler
    // does here (a dialog, during which further frames are handled) lets another frame overtake it.
    virtual void SendGameMessage(std::vector<std::uint8_t> frame, unsigned route,
                                 const std::string& onlyTo = {}) = 0;
    // Host: closes every client connection from that address.
    virtual void DisconnectClient(const std::string& address) = 0;
    // Host: the open client connections.
    virtual int ClientCount() const = 0;
    // Client: closes the connection to the host.
    virtual void CloseConnection() = 0;
};

} // namespace kelvo
