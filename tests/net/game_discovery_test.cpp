// Finding games on the network over real UDP sockets, on loopback only: hosts on 127.0.0.1 and
// 127.0.0.3, a looking player on 127.0.0.2, all in one process.

#include "net/game_discovery.h"

#include "model/map_file.h"
#include "net/net_session.h"
#include "support/qt_app.h"
#include "support/recording_ui.h"
#include "support/sea_map.h"
#include "support/wait.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace kelvo::net {
namespace {

using test::TRecordingUi;

using test::WaitFor;

const QHostAddress Loopback2(QStringLiteral("127.0.0.2"));
// A host that stops answering is gone after a few rounds; quick rounds keep the test short.
constexpr int QuickRefreshMs = 100;

TEST(QueryTargets, APinnedAddressAsksOnItsOwnNetworkOnly) {
    const QList<TLocalNetwork> networks = {{QHostAddress("127.0.0.1"), 8},
                                           {QHostAddress("192.168.7.20"), 24},
                                           {QHostAddress("10.1.0.5"), 16},
                                           {QHostAddress("10.9.9.9"), 32}};
    struct TCase {
        const char* Pinned;
        QList<QHostAddress> Expected;
    };
    const std::vector<TCase> cases = {
        {"127.0.0.2", {QHostAddress("127.255.255.255")}},
        {"192.168.7.20", {QHostAddress("192.168.7.255")}},
        {"10.1.200.1", {QHostAddress("10.1.255.255")}},
        {"172.16.0.1", {}}, // on none of them
        {"10.9.9.9", {}},   // a point-to-point link has no broadcast
        {"", {QHostAddress("127.255.255.255"), QHostAddress("192.168.7.255"), QHostAddress("10.1.255.255")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pinned);
        EXPECT_EQ(QueryTargets(QHostAddress(QString::fromLatin1(c.Pinned)), networks), c.Expected);
    }
}

// A complete program without a window. The order of the members matters: Game is built on Random
// and Ui, and Net on Game, so each must be declared before its user. Destruction runs the other
// way and closes the network first.
struct THost {
    THost(const char* address, std::uint64_t seed) : Random(seed), Net(Game, QHostAddress(address)) {}
    TRandom Random;
    TRecordingUi Ui;
    TGame Game{Random, Ui};
    TNetSession Net;
};

// Anna and Cleo exist from the start but answer nobody until a test calls Host for them. The data
// members are built in the order they are declared, before SetUp runs.
class FindingGames : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no query is sent unless
        // all these checks pass.
        ASSERT_TRUE(Folder.isValid());
        MapPath = Folder.filePath("bays.map").toStdString();
        // The six seats set here are the Seats value that the announcement must show later.
        ASSERT_TRUE(test::SaveSeaMap(MapPath, "Two bays", [](TGameRules& rules) { rules.MaxPlayers = 6; }));
        // Test traffic never leaves the machine.
        for (const QHostAddress& target : Targets)
            ASSERT_TRUE(target.isLoopback()) << target.toString().toStdString();
        // An empty list would pass the loop above unnoticed, and the finder would then have nobody
        // to ask.
        ASSERT_FALSE(Targets.isEmpty());
    }

    // `host` takes a seat and listens on the port of the first host, or one of the system's choice.
    void Host(THost& host, const std::string& name, quint16 port = 0) {
        // The port must be set before OpenHost starts to listen. Clicking row 0 takes the first
        // seat, which is why a fresh host announces one seat taken.
        host.Net.Lobby.ListenPort = port;
        host.Net.Lobby.OpenHost(MapPath, name);
        host.Net.Lobby.RowClicked(0);
        ASSERT_NE(host.Net.Transport.ListeningPort(), 0);
        ASSERT_TRUE(host.Net.Discovery.IsAnswering());
    }
    // Useful only after Host(Anna, ...), because the system picks the port then.
    quint16 Port() const { return Anna.Net.Transport.ListeningPort(); }

    // Sends `datagram` to Anna's port and returns what came back before the answer to a query that
    // follows it: loopback keeps their order.
    std::vector<QByteArray> AnswersTo(const QByteArray& datagram) {
        // Silence cannot be waited for directly, so a valid query follows the datagram and its
        // answer marks the end. Whatever arrived before that answer was caused by the datagram.
        QUdpSocket asker;
        EXPECT_TRUE(asker.bind(Loopback2, 0));
        asker.writeDatagram(datagram, QHostAddress("127.0.0.1"), Port());
        const TDiscoveryRecord query = EncodeDiscoveryQuery();
        asker.writeDatagram(reinterpret_cast<const char*>(query.data()), static_cast<qint64>(query.size()),
                            QHostAddress("127.0.0.1"), Port());
        std::vector<QByteArray> received;
        const auto isAnswer = [](const QByteArray& d) {
            return DecodeGameAnnouncement({reinterpret_cast<const std::uint8_t*>(d.constData()),
                                           static_cast<std::size_t>(d.size())})
                .has_value();
        };
        // One poll may find several datagrams, so the queue is emptied before the last one is
        // tested. Each buffer is sized for its own datagram, since reading into a smaller one
        // would lose the rest.
        EXPECT_TRUE(WaitFor([&] {
            while (asker.hasPendingDatagrams()) {
                QByteArray d(static_cast<qsizetype>(asker.pendingDatagramSize()), Qt::Uninitialized);
                asker.readDatagram(d.data(), d.size());
                received.push_back(d);
            }
            return !received.empty() && isAnswer(received.back());
        }));
        // Removes the closing answer. After a timeout the list may be empty, and pop_back on an
        // empty vector is undefined.
        if (!received.empty())
            received.pop_back();
        return received;
    }

    // Declared first so that the Qt application exists before the members below list the networks
    // and open sockets. The comma expression runs the call and yields true.
    const bool AppReady = (test::QtApp(), true);
    // Deletes the folder with the map when destroyed. It stands before the hosts and so outlives
    // them.
    QTemporaryDir Folder;
    std::string MapPath;
    // Worked out from the networks of the machine the test runs on, which is why SetUp checks the
    // result.
    const QList<QHostAddress> Targets = QueryTargets(Loopback2, LocalNetworks());
    THost Anna{"127.0.0.1", 11};
    THost Cleo{"127.0.0.3", 33};
};

TEST_F(FindingGames, ALookingPlayerListsEveryHostOnItsPortWithWhatItsLobbyShows) {
    Host(Anna, "Anna");
    Host(Cleo, "Cleo", Port()); // another game on the same port, at another address
    // The finder is bound to an address of its own, so one process can hold it and both hosts
    // while they use the same port number.
    TGameFinder finder(Targets, Port(), Loopback2, QuickRefreshMs);
    ASSERT_TRUE(WaitFor([&] { return finder.Games().size() == 2; }));
    const TGameAnnouncement expected{.GamePort = Port(),
                                     .ProtocolVersion = "3.4",
                                     .HostName = "Anna",
                                     .MapDescription = "Two bays",
                                     .SeatsTaken = 1,
                                     .Seats = 6,
                                     .RuleSet = TRuleSet::Kelvo,
                                     .Started = false};
    EXPECT_EQ(finder.Games()[0], (TFoundGame{"127.0.0.1", expected}));
    EXPECT_EQ(finder.Games()[1].Address, "127.0.0.3");
    EXPECT_EQ(finder.Games()[1].Game.HostName, "Cleo");
    EXPECT_EQ(finder.Games()[0].JoinText(), QStringLiteral("127.0.0.1:%1").arg(Port()));

    // A player who takes a seat shows in the next answer; a host back at the menu drops out.
    THost bert("127.0.0.2", 22);
    // The join text from the list goes straight into the lobby, which shows that it is in the form
    // OpenJoin takes.
    bert.Net.Lobby.OpenJoin(finder.Games()[0].JoinText().toStdString(), "Bert");
    // The click must wait until the host has let Bert in; this status is the sign of it. Row 3 is
    // free because Anna sits in row 0.
    ASSERT_TRUE(WaitFor([&] { return bert.Net.Lobby.View().Status == "pick a color"; }));
    bert.Net.Lobby.RowClicked(3);
    ASSERT_TRUE(WaitFor([&] { return finder.Games()[0].Game.SeatsTaken == 2; }));
    // Closing sends the finder no notice that the test relies on: Cleo stops answering, and the
    // entry goes after some unanswered rounds.
    Cleo.Net.Close();
    EXPECT_FALSE(Cleo.Net.Discovery.IsAnswering());
    ASSERT_TRUE(WaitFor([&] { return finder.Games().size() == 1; }));
    EXPECT_EQ(finder.Games()[0].Address, "127.0.0.1");

    // A started game still answers, and says so.
    Anna.Net.Lobby.Continue();
    ASSERT_TRUE(WaitFor([&] { return finder.Games()[0].Game.Started; }));
}

TEST_F(FindingGames, GarbageGetsNoAnswerAndChangesNothing) {
    Host(Anna, "Anna");
    const TDiscoveryRecord query = EncodeDiscoveryQuery();
    QByteArray longQuery(reinterpret_cast<const char*>(query.data()), static_cast<qsizetype>(query.size()));
    // Each faulty query differs from the valid one in a single way. This one is a byte too long,
    // the next has the right length but another value in byte 8, and the last in the list is a
    // byte too short, as chopped(2) takes off the added byte and one more.
    longQuery.append('\0');
    QByteArray laterVersion = longQuery.chopped(1);
    laterVersion[8] = 2;
    const std::vector<QByteArray> garbage = {QByteArray(), QByteArray("hello"),      longQuery,
                                             laterVersion, QByteArray(4000, '\xFF'), longQuery.chopped(2)};
    // Both states are taken before the first datagram, so the comparison after the loop covers the
    // effect of all of them together.
    const TLobbyView before = Anna.Net.Lobby.View();
    const TSeats seats = Anna.Net.Session.Seats;
    for (const QByteArray& datagram : garbage) {
        SCOPED_TRACE(datagram.size());
        EXPECT_TRUE(AnswersTo(datagram).empty());
    }
    EXPECT_EQ(Anna.Net.Lobby.View(), before);
    EXPECT_EQ(Anna.Net.Session.Seats, seats);
    EXPECT_TRUE(Anna.Ui.Messages.empty());
    EXPECT_TRUE(Anna.Net.Discovery.IsAnswering());
}

TEST_F(FindingGames, AFinderKeepsOnlyWellFormedAnswers) {
    // A "host" of nobody's making answers every query with garbage, then with a real answer.
    QUdpSocket liar;
    ASSERT_TRUE(liar.bind(QHostAddress("127.0.0.1"), 0));
    // The finder asks the liar directly, without a broadcast. Its first query is needed to learn
    // the port it listens on.
    TGameFinder finder({QHostAddress("127.0.0.1")}, liar.localPort(), Loopback2);
    ASSERT_TRUE(WaitFor([&] { return liar.hasPendingDatagrams(); }));
    QHostAddress asker;
    quint16 askerPort = 0;
    QByteArray query(static_cast<qsizetype>(liar.pendingDatagramSize()), Qt::Uninitialized);
    liar.readDatagram(query.data(), query.size(), &asker, &askerPort);
    EXPECT_EQ(asker, Loopback2);
    // Counting starts before any answer is sent, so no change can be missed.
    int changes = 0;
    QObject::connect(&finder, &TGameFinder::Changed, [&] { ++changes; });
    // The game port is not the port the liar answers from. The finder must take the port from the
    // announcement and the address from the sender.
    const TGameAnnouncement game{.GamePort = 4711,
                                 .ProtocolVersion = "3.4",
                                 .HostName = "Liar",
                                 .MapDescription = "Nowhere",
                                 .SeatsTaken = 0,
                                 .Seats = 4,
                                 .RuleSet = TRuleSet::Kelvo,
                                 .Started = false};
    const TDiscoveryRecord good = EncodeGameAnnouncement(game);
    QByteArray bad(reinterpret_cast<const char*>(good.data()), static_cast<qsizetype>(good.size()));
    bad[76] = 7; // no such rule set
    // The two bad datagrams go first and the good one last. Once the good one is listed, the
    // others have been read as well, so a single change proves that they raised none.
    liar.writeDatagram(bad, asker, askerPort);
    liar.writeDatagram(QByteArray(9000, 'x'), asker, askerPort);
    liar.writeDatagram(reinterpret_cast<const char*>(good.data()), static_cast<qint64>(good.size()), asker,
                       askerPort);
    ASSERT_TRUE(WaitFor([&] { return !finder.Games().empty(); }));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(finder.Games(), (std::vector<TFoundGame>{{"127.0.0.1", game}}));
}

} // namespace
} // namespace kelvo::net
