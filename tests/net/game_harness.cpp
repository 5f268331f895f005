#include "game_harness.h"

#include "engine/digest.h"
#include "support/qt_app.h"

#include <QSignalSpy>
#include <QTest>

namespace kelvo::test {

namespace {

constexpr int WaitMilliseconds = 5000;
const std::string HostAddress = "127.0.0.1";

} // namespace

TNetProgram::TNetProgram(const std::string& address, bool host, std::uint64_t seed)
    : Address(address), Random(seed) {
    Session.PlayMode = host ? pmHost : pmClient;
    Session.LocalAddress = address;
    Transport =
        std::make_unique<net::TTransport>([this](const TFrame& frame, bool local, const QString& from) {
            Session.HandleGameMessage(frame, local, from.toStdString());
            if (!local)
                ++Applied[Session.IsHost() ? from.toStdString() : HostAddress];
        });
}

void TNetProgram::SendGameMessage(std::vector<std::uint8_t> frame, unsigned route,
                                  const std::string& onlyTo) {
    if (route & Transmit) {
        if (!Session.IsHost())
            ++Sent[HostAddress];
        for (const QString& client : Transport->ClientAddresses())
            if (onlyTo.empty() || client.toStdString() == onlyTo)
                ++Sent[client.toStdString()];
    }
    Transport->SendGameMessage(std::move(frame), route, onlyTo);
}

TGameHarness::TGameHarness(int programs, const TMap& map) {
    QtApp();
    for (int k = 0; k < programs; ++k) {
        auto& program = *Programs.emplace_back(std::make_unique<TNetProgram>(
            "127.0.0." + std::to_string(k + 1), k == 0, 500 + static_cast<std::uint64_t>(k)));
        static_cast<TMap&>(program.Game) = map;
    }
    TNetProgram& host = *Programs.front();
    EXPECT_TRUE(host.Transport->Listen(QHostAddress(QString::fromStdString(HostAddress)), 0))
        << host.Transport->ErrorText().toStdString();
    for (int k = 1; k < programs; ++k) {
        TNetProgram& client = (*this)[k];
        QSignalSpy connected(client.Transport.get(), &net::TTransport::ConnectedToHost);
        client.Transport->ConnectToHost(QHostAddress(QString::fromStdString(HostAddress)),
                                        host.Transport->ListeningPort(),
                                        QHostAddress(QString::fromStdString(client.Address)));
        const QString address = QString::fromStdString(client.Address);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return connected.count() == 1 && host.Transport->ClientAddresses().contains(address); },
            WaitMilliseconds));
    }
}

// The lobby will do this: the host's shuffled seat table (120, Kind 1) reaches every client, and
// each program then starts the game with it.
void TGameHarness::SeatAndStart(const std::vector<std::string>& names) {
    TSeats seats{};
    for (int k = 0; k < Count(); ++k)
        seats[static_cast<std::size_t>(k)] = {static_cast<std::uint8_t>(k),
                                              names.at(static_cast<std::size_t>(k)), (*this)[k].Address};
    for (int k = Count() - 1; k >= 0; --k) {
        (*this)[k].Session.Seats = seats;
        (*this)[k].Turns.StartGame();
    }
}

bool TGameHarness::Quiet() const {
    const TNetProgram& host = *Programs.front();
    for (std::size_t k = 1; k < Programs.size(); ++k) {
        const TNetProgram& client = *Programs[k];
        if (!client.Transport->IsConnectedToHost())
            continue;
        const auto count = [](const std::map<std::string, int>& counts, const std::string& address) {
            const auto found = counts.find(address);
            return found == counts.end() ? 0 : found->second;
        };
        if (count(host.Sent, client.Address) != count(client.Applied, HostAddress) ||
            count(client.Sent, HostAddress) != count(host.Applied, client.Address))
            return false;
    }
    return true;
}

bool TGameHarness::WaitUntilQuiet() {
    return QTest::qWaitFor([this] { return Quiet(); }, WaitMilliseconds);
}

testing::AssertionResult TGameHarness::CopiesEqual() {
    if (!WaitUntilQuiet())
        return testing::AssertionFailure() << "frames still in flight";
    const std::uint64_t host = GameDigest(Programs.front()->Game);
    for (int k = 1; k < Count(); ++k)
        if ((*this)[k].Transport->IsConnectedToHost() && GameDigest((*this)[k].Game) != host)
            return testing::AssertionFailure() << "program " << k << " differs from the host";
    return testing::AssertionSuccess();
}

TNetProgram& TGameHarness::Active() {
    for (auto& program : Programs)
        if (program->Game.LocalPlayer == Programs.front()->Game.ActivePlayer)
            return *program;
    throw std::logic_error("no program holds the active player");
}

} // namespace kelvo::test
