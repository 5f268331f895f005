/*
 * Builds the programs of one test game and leads them from the lobby to equal, started games. The
 * constructor saves the map to a temporary folder; StartFromLobby opens program 0 as host on that
 * file, seats the clients one after another and lets the host start. CopiesEqual ends that path:
 * it waits until Quiet finds no frame under way, then measures the connected clients' digests
 * against the host's.
 */
#include "game_harness.h"

#include "engine/digest.h"
#include "model/map_file.h"
#include "support/qt_app.h"
#include "support/wait.h"

#include <algorithm>

namespace kelvo::test {

// Game keeps to one interface from its construction on, so Random, Ui and Computer must stay
// declared before it. The cast gives both branches the type TGameUi.
TNetProgram::TNetProgram(const std::string& address, std::uint64_t seed, bool computer)
    : Address(address), Random(seed), Game(Random, computer ? static_cast<TGameUi&>(Computer) : Ui),
      Net(Game, QHostAddress(QString::fromStdString(address))) {
    Computer.Attach(Game, Net.Commands, Net.Trade);
}

TGameHarness::TGameHarness(int programs, const TMap& map, bool computers) {
    QtApp();
    TMap file = map;
    MapPath = Folder.filePath(QStringLiteral("island.map")).toStdString();
    EXPECT_TRUE(Folder.isValid() && SaveMap(file, MapPath).Accepted());
    for (int k = 0; k < programs; ++k)
        Programs.push_back(std::make_unique<TNetProgram>("127.0.0." + std::to_string(k + 1),
                                                         500 + static_cast<std::uint64_t>(k), computers));
}

testing::AssertionResult TGameHarness::Join(TNetProgram& client, quint16 port, const std::string& name,
                                            int colour) {
    client.Lobby.OpenJoin("127.0.0.1:" + std::to_string(port), name);
    if (!WaitFor([&] { return client.Lobby.View().Status == "pick a color"; }))
        return testing::AssertionFailure() << name << " did not hear from the host";
    client.Lobby.RowClicked(colour);
    // A message also ends the wait, so a refusal fails at once instead of using up the time; the
    // name then tells a grant from a refusal.
    if (!WaitFor([&] { return client.Session.LocalName == name || !client.Ui.Messages.empty(); }) ||
        client.Session.LocalName != name)
        return testing::AssertionFailure() << name << " got no seat";
    return testing::AssertionSuccess();
}

testing::AssertionResult TGameHarness::StartFromLobby(const std::vector<std::string>& names) {
    TNetProgram& host = *Programs.front();
    host.Lobby.ListenPort = 0; // the system's choice
    host.Lobby.OpenHost(MapPath, names.at(0));
    host.Lobby.RowClicked(0);
    const quint16 port = host.Transport.ListeningPort();
    if (port == 0)
        return testing::AssertionFailure() << "the host does not listen";
    for (int k = 1; k < Count(); ++k)
        if (auto joined = Join((*this)[k], port, names.at(static_cast<std::size_t>(k)), k); !joined)
            return joined;
    // Join returns when the client itself has its seat, while the news may still be on its way to
    // the others.
    if (!WaitUntilQuiet())
        return testing::AssertionFailure() << "seat answers still in flight";

    host.Lobby.Continue();
    const auto started = [](const std::unique_ptr<TNetProgram>& p) {
        return p->Lobby.View().Result == TLobbyResult::Ok;
    };
    if (!WaitFor([&] { return std::ranges::all_of(Programs, started); }))
        return testing::AssertionFailure() << "not every program left the lobby";
    for (int k = 1; k < Count(); ++k)
        if ((*this)[k].Session.Seats != host.Session.Seats)
            return testing::AssertionFailure() << "program " << k << " has other seats than the host";
    return CopiesEqual();
}

bool TGameHarness::Quiet() const {
    const TNetProgram& host = *Programs.front();
    for (std::size_t k = 1; k < Programs.size(); ++k) {
        const TNetProgram& client = *Programs[k];
        // A lost client may never handle what was sent to it, so counting it would keep the wait
        // from ending.
        if (!client.Transport.IsConnectedToHost())
            continue;
        if (!net::ConnectionQuiet(host.Transport, client.Transport))
            return false;
    }
    return true;
}

bool TGameHarness::WaitUntilQuiet() {
    return WaitFor([this] { return Quiet(); });
}

testing::AssertionResult TGameHarness::CopiesEqual() {
    if (!WaitUntilQuiet())
        return testing::AssertionFailure() << "frames still in flight";
    const std::uint64_t host = GameDigest(Programs.front()->Game);
    for (int k = 1; k < Count(); ++k)
        if ((*this)[k].Transport.IsConnectedToHost() && GameDigest((*this)[k].Game) != host)
            return testing::AssertionFailure() << "program " << k << " differs from the host";
    return testing::AssertionSuccess();
}

TNetProgram& TGameHarness::Active() {
    // Seats are shuffled, so the program is found by its player and not by its index.
    for (auto& program : Programs)
        if (program->Game.LocalPlayer == Programs.front()->Game.ActivePlayer)
            return *program;
    throw std::logic_error("no program holds the active player");
}

} // namespace kelvo::test
