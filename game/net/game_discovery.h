#pragma once
// Finding games on the local network over UDP (the records are in protocol/discovery.h): a host's
// responder answers queries on its game port, a joining program's finder asks on the networks'
// broadcast addresses and keeps the list of games that answer.

#include "engine/session.h"
#include "protocol/discovery.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class QUdpSocket;

namespace kelvo::net {

// One IPv4 network this computer is on: one of its addresses with the prefix length.
struct TLocalNetwork {
    QHostAddress Address;
    int PrefixLength = 0;
};
// The IPv4 networks of the interfaces that are up.
QList<TLocalNetwork> LocalNetworks();

// Where a query goes. A program pinned to an address asks only on that address's network (for
// 127.0.0.x that is loopback's 127.255.255.255); an unpinned one on every network it is on.
QList<QHostAddress> QueryTargets(const QHostAddress& pinned, const QList<TLocalNetwork>& networks);

// What a host's lobby offers, for its answer.
TGameAnnouncement AnnounceGame(const TGameSession& session, quint16 gamePort);

// The host's side. Answers every well-formed query with the game as it is at that moment; anything
// else that arrives is read and dropped.
class TDiscoveryResponder : public QObject {
    Q_OBJECT
public:
    explicit TDiscoveryResponder(std::function<TGameAnnouncement()> describe, QObject* parent = nullptr);
    ~TDiscoveryResponder() override;

    // Listens on `port` at `address` (any address: every network). A pinned address also hears its
    // network's broadcasts, which reach only sockets bound to the broadcast address itself. False
    // when the port cannot be had: the game goes on, it is only not listed.
    bool Start(const QHostAddress& address, quint16 port, const QList<TLocalNetwork>& networks);
    void Stop();
    bool IsAnswering() const { return Own != nullptr; }

private:
    void Answer(QUdpSocket& socket);

    std::function<TGameAnnouncement()> Describe;
    QUdpSocket* Own = nullptr;       // the pinned address or any; answers go out from here
    QUdpSocket* Broadcast = nullptr; // a pinned address's network broadcast
};

struct TFoundGame {
    QString Address; // where the answer came from
    TGameAnnouncement Game;
    // "A.B.C.D:PORT", as a joining player types it.
    QString JoinText() const;
    bool operator==(const TFoundGame&) const = default;
};

// The joining side. Asks at once and then every `refreshMs`; a game that has not answered the last
// few queries has gone.
class TGameFinder : public QObject {
    Q_OBJECT
public:
    static constexpr int RefreshMs = 1000;
    static constexpr int RoundsKept = 3;
    // More answers than a network holds games are forgeries; they are not kept.
    static constexpr std::size_t MaxGames = 64;

    TGameFinder(QList<QHostAddress> targets, quint16 port, const QHostAddress& localAddress = {},
                int refreshMs = RefreshMs, QObject* parent = nullptr);
    ~TGameFinder() override;

    // Ordered by address and port.
    const std::vector<TFoundGame>& Games() const { return Found; }

signals:
    void Changed();

private:
    struct TEntry {
        TFoundGame Found;
        int LastRound = 0;
    };
    void Ask();
    void Read();
    void Publish();

    QList<QHostAddress> Targets;
    quint16 Port;
    QUdpSocket* Socket;
    QTimer Timer;
    int Round = 0;
    std::vector<TEntry> Entries;
    std::vector<TFoundGame> Found;
};

} // namespace kelvo::net
