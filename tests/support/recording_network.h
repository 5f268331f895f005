#pragma once
// A network port for tests of one program without sockets: records what is transmitted and which
// connections are closed, and applies what is sent with ApplyLocally to the program's own session.

#include "engine/session.h"
#include "ports/network_port.h"
#include "protocol/messages.h"

#include <string>
#include <vector>

namespace kelvo::test {

class TRecordingNetwork : public TNetworkPort {
public:
    struct TSent {
        TGameMessage Message;
        unsigned Route = 0;
        std::string OnlyTo;
    };
    std::vector<TSent> Sent; // every message, whatever its route
    std::vector<std::string> Disconnected;
    int Clients = 0;
    int ConnectionsClosed = 0;
    TGameSession* Session = nullptr; // where ApplyLocally leads

    void SendGameMessage(std::vector<std::uint8_t> frame, unsigned route,
                         const std::string& onlyTo) override {
        Sent.push_back({*DecodeMessage(frame).Message, route, onlyTo});
        if ((route & ApplyLocally) && Session != nullptr)
            Session->HandleGameMessage(frame, true, {});
    }
    void DisconnectClient(const std::string& address) override { Disconnected.push_back(address); }
    int ClientCount() const override { return Clients; }
    void CloseConnection() override { ++ConnectionsClosed; }
};

} // namespace kelvo::test
