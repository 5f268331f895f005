#pragma once
// A whole networked game in one test process: a host and its clients, each a program of its own
// (game, scripted user interface and network session) on its own loopback address, joined by the
// real lobby over TCP. The transports count every frame they transmit and hand on, so a test can
// wait until nothing is in flight and then compare the programs' copies of the game.

#include "bot/computer_player.h"
#include "model/map.h"
#include "net/net_session.h"
#include "support/recording_ui.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelvo::test {

// One program, its network side pinned to its address. A computer's program is played by its
// computer player, which passes everything it is shown on to the recording port.
struct TNetProgram {
    TNetProgram(const std::string& address, std::uint64_t seed, bool computer);

    std::string Address;
    TRandom Random;
    TRecordingUi Ui;
    bot::TComputerPlayer Computer{&Ui};
    TGame Game;
    net::TNetSession Net;
    TGameSession& Session = Net.Session;
    TTurns& Turns = Net.Turns;
    TLobby& Lobby = Net.Lobby;
    net::TTransport& Transport = Net.Transport;
};

class TGameHarness {
public:
    // Program 0 will host on 127.0.0.1 with `map`; program k joins from 127.0.0.(k + 1). With
    // `computers`, every program is played by its computer player.
    TGameHarness(int programs, const TMap& map, bool computers = false);

    TNetProgram& operator[](int index) { return *Programs.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(Programs.size()); }

    // The lobby as the players use it: the host opens it with the map and takes colour 0, every
    // client joins and takes colour k under `names[k]`, and the host presses Continue. Succeeds
    // once every program has left the lobby with the same shuffled seats and an equal game.
    // The shuffle decides the order of play: program k is not seat k.
    testing::AssertionResult StartFromLobby(const std::vector<std::string>& names);

    // Until every frame transmitted between the host and a connected client has been handled.
    bool WaitUntilQuiet();
    // Waits until quiet, then compares every connected program's digest with the host's.
    testing::AssertionResult CopiesEqual();

    // The program whose player is active, as the host sees it.
    TNetProgram& Active();

private:
    bool Quiet() const;
    testing::AssertionResult Join(TNetProgram& client, quint16 port, const std::string& name, int colour);

    QTemporaryDir Folder;
    std::string MapPath;
    std::vector<std::unique_ptr<TNetProgram>> Programs;
};

} // namespace kelvo::test
