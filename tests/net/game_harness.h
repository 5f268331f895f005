#pragma once
// A whole networked game in one test process: a host and its clients, each a program of its own
// (game, scripted user interface, session, turn sequence) on its own loopback address, joined by
// the real TCP transport. Every frame each program transmits is counted, and so is every frame
// each program applies from the network, so a test can wait until nothing is in flight and then
// compare the programs' copies of the game.

#include "engine/session.h"
#include "engine/turns.h"
#include "model/map.h"
#include "net/transport.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::test {

// One program. The session sends through it, so it can count before the transport takes over.
class TNetProgram : public TNetworkPort {
public:
    TNetProgram(const std::string& address, bool host, std::uint64_t seed);

    void SendGameMessage(std::vector<std::uint8_t> frame, unsigned route,
                         const std::string& onlyTo = {}) override;
    void DisconnectClient(const std::string& address) override { Transport->DisconnectClient(address); }
    int ClientCount() const override { return Transport->ClientCount(); }
    void CloseConnection() override { Transport->CloseConnection(); }

    std::string Address;
    TRandom Random;
    TRecordingUi Ui;
    TGame Game{Random, Ui};
    TGameSession Session{Game, *this};
    TTurns Turns{Session};
    std::unique_ptr<net::TTransport> Transport;

    // Frames transmitted to, and applied from, each peer address.
    std::map<std::string, int> Sent;
    std::map<std::string, int> Applied;
};

class TGameHarness {
public:
    // Program 0 hosts on 127.0.0.1; program k joins from 127.0.0.(k + 1). Every program starts
    // from the same map, as the host's board and rules messages would leave it.
    TGameHarness(int programs, const TMap& map);

    TNetProgram& operator[](int index) { return *Programs.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(Programs.size()); }

    // Seats program k at seat k under `names[k]` and starts the game on every program.
    void SeatAndStart(const std::vector<std::string>& names);

    // Until every frame transmitted between the host and a connected client has been applied.
    bool WaitUntilQuiet();
    // Waits until quiet, then compares every connected program's digest with the host's.
    testing::AssertionResult CopiesEqual();

    // The program whose player is active, as the host sees it.
    TNetProgram& Active();

private:
    bool Quiet() const;
    std::vector<std::unique_ptr<TNetProgram>> Programs;
};

} // namespace kelvo::test
