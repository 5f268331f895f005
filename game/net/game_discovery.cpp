/*
 * Lets a joining program find hosted games on the local networks over UDP. The finder sends a
 * query to each broadcast target at every timer tick; a responder on the host answers with a
 * record describing its game, sent straight back to the asker. The finder takes the game's address
 * from the sender of that answer, not from its contents. Entries are keyed by address and game
 * port, stamped with the round in which they were last heard, and dropped after too many silent
 * rounds.
 */
#include "net/game_discovery.h"

#include "net/transport.h"

#include <QNetworkInterface>
#include <QUdpSocket>

#include <algorithm>
#include <tuple>

namespace kelvo::net {

namespace {

constexpr qint64 RecordSize = static_cast<qint64>(DiscoveryRecordSize);
// Sockets of several programs on one machine share a port, as games on 127.0.0.x share the game port.
constexpr auto SharedBinding = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;

QHostAddress BroadcastOf(const TLocalNetwork& network) {
    // Shifting a 32-bit value by 32 is undefined, hence the separate case for length 0. For a /24
    // the mask keeps the first three octets and the last becomes 255.
    const quint32 mask = network.PrefixLength == 0 ? 0 : ~quint32(0) << (32 - network.PrefixLength);
    return QHostAddress(network.Address.toIPv4Address() | ~mask);
}

// A point-to-point link has no broadcast address.
bool HasBroadcast(const TLocalNetwork& network) {
    // A /31 has just two addresses and a /32 one, so neither has one to spare for broadcast; /30
    // is the longest prefix accepted.
    return network.PrefixLength > 0 && network.PrefixLength < 31;
}

bool Contains(const TLocalNetwork& network, const QHostAddress& address) {
    return address.isInSubnet(network.Address, network.PrefixLength);
}

// Reads the next datagram whole; one longer than a record comes back one byte too long, the rest
// dropped by the socket.
QByteArray NextDatagram(QUdpSocket& socket, QHostAddress& sender, quint16& senderPort) {
    QByteArray datagram(RecordSize + 1, Qt::Uninitialized);
    const qint64 read = socket.readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
    // A failed read returns -1 and becomes an empty datagram, with the sender's port left as the
    // caller set it.
    datagram.resize(std::max<qint64>(read, 0));
    return datagram;
}

// A view, not a copy: the datagram must outlive the span.
std::span<const std::uint8_t> Bytes(const QByteArray& datagram) {
    return {reinterpret_cast<const std::uint8_t*>(datagram.constData()),
            static_cast<std::size_t>(datagram.size())};
}

QByteArray Datagram(const TDiscoveryRecord& record) {
    return QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
}

// A map description or name holds what its author typed; a control character would make the whole
// answer unreadable, so it goes out as a space.
std::string Printable(std::string text) {
    // The cast keeps bytes from 0x80 up, which may belong to UTF-8 letters, from comparing as
    // negative and being replaced.
    std::ranges::replace_if(
        text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    return text;
}

} // namespace

QList<TLocalNetwork> LocalNetworks() {
    QList<TLocalNetwork> networks;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                networks.push_back({entry.ip(), entry.prefixLength()});
    }
    return networks;
}

// With a pinned address only the networks containing it are asked; a null one asks them all. Two
// adapters on the same network give one target, so the query goes out once.
QList<QHostAddress> QueryTargets(const QHostAddress& pinned, const QList<TLocalNetwork>& networks) {
    QList<QHostAddress> targets;
    for (const TLocalNetwork& network : networks) {
        if (!HasBroadcast(network) || (!pinned.isNull() && !Contains(network, pinned)))
            continue;
        if (const QHostAddress target = BroadcastOf(network); !targets.contains(target))
            targets.push_back(target);
    }
    return targets;
}

// Built afresh from the session at each call, so seats and the started flag are those of the
// moment.
TGameAnnouncement AnnounceGame(const TGameSession& session, quint16 gamePort) {
    const TGame& game = session.Game;
    TGameAnnouncement announcement;
    announcement.GamePort = gamePort;
    announcement.ProtocolVersion = ProtocolVersion;
    announcement.HostName = Printable(session.LocalName);
    announcement.MapDescription = Printable(game.GameRules.Description);
    announcement.SeatsTaken = static_cast<std::uint8_t>(
        std::ranges::count_if(session.Seats, [](const TSeat& seat) { return !seat.Address.empty(); }));
    announcement.Seats = std::min<std::uint8_t>(game.GameRules.MaxPlayers, SeatCount);
    announcement.RuleSet = game.GameRules.VeldraneRules ? TRuleSet::Veldrane : TRuleSet::Kelvo;
    announcement.Started = game.NetState == nsRunning;
    return announcement;
}

// ---- The host's responder

TDiscoveryResponder::TDiscoveryResponder(std::function<TGameAnnouncement()> describe, QObject* parent)
    : QObject(parent), Describe(std::move(describe)) {}

TDiscoveryResponder::~TDiscoveryResponder() {
    Stop();
}

// Can be called again to move to another address or port, as it stops first. The result depends on
// the main socket alone: when the broadcast socket cannot bind, the responder still runs.
bool TDiscoveryResponder::Start(const QHostAddress& address, quint16 port,
                                const QList<TLocalNetwork>& networks) {
    Stop();
    Own = new QUdpSocket(this);
    if (!Own->bind(address, port, SharedBinding)) {
        Stop();
        return false;
    }
    connect(Own, &QUdpSocket::readyRead, this, [this] { Answer(*Own); });
    // A socket bound to one address may not be handed broadcasts on some platforms, so a second
    // one listens on the broadcast address itself. Bound to any address, the first socket gets
    // them already.
    const QList<QHostAddress> broadcasts = address == QHostAddress(QHostAddress::AnyIPv4)
                                               ? QList<QHostAddress>()
                                               : QueryTargets(address, networks);
    if (!broadcasts.isEmpty()) {
        Broadcast = new QUdpSocket(this);
        if (Broadcast->bind(broadcasts.front(), port, SharedBinding))
            connect(Broadcast, &QUdpSocket::readyRead, this, [this] { Answer(*Broadcast); });
    }
    return true;
}

// Harmless when nothing runs. Deletion is left to the event loop, since a socket may still be
// inside its own signal.
void TDiscoveryResponder::Stop() {
    for (QUdpSocket** socket : {&Own, &Broadcast}) {
        if (*socket == nullptr)
            continue;
        (*socket)->disconnect(this);
        (*socket)->close();
        (*socket)->deleteLater();
        *socket = nullptr;
    }
}

void TDiscoveryResponder::Answer(QUdpSocket& socket) {
    // Qt does not signal readyRead again while a datagram is left unread, so the queue is emptied
    // each time.
    while (socket.hasPendingDatagrams()) {
        QHostAddress sender;
        quint16 senderPort = 0;
        const QByteArray datagram = NextDatagram(socket, sender, senderPort);
        // The answer leaves through Own even when the query came in on Broadcast, because the
        // finder uses the sender's address to join.
        if (senderPort != 0 && IsDiscoveryQuery(Bytes(datagram)))
            Own->writeDatagram(Datagram(EncodeGameAnnouncement(Describe())), sender, senderPort);
    }
}

// ---- The joining side's finder

QString TFoundGame::JoinText() const {
    return Address + QLatin1Char(':') + QString::number(Game.GamePort);
}

TGameFinder::TGameFinder(QList<QHostAddress> targets, quint16 port, const QHostAddress& localAddress,
                         int refreshMs, QObject* parent)
    : QObject(parent), Targets(std::move(targets)), Port(port), Socket(new QUdpSocket(this)) {
    // Port 0 lets the system pick a free port; answers come back to it, so several finders can run
    // on one machine.
    Socket->bind(localAddress.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : localAddress, 0);
    connect(Socket, &QUdpSocket::readyRead, this, &TGameFinder::Read);
    connect(&Timer, &QTimer::timeout, this, &TGameFinder::Ask);
    Timer.start(refreshMs);
    Ask();
}

TGameFinder::~TGameFinder() = default;

void TGameFinder::Ask() {
    ++Round;
    const auto before = Entries.size();
    // Round has just moved on, so a game that answered the previous query is 1 behind. If
    // RoundsKept were 2, one last heard in round 5 would survive round 7 and go in round 8.
    std::erase_if(Entries, [this](const TEntry& entry) { return Round - entry.LastRound > RoundsKept; });
    if (Entries.size() != before)
        Publish();
    const QByteArray query = Datagram(EncodeDiscoveryQuery());
    for (const QHostAddress& target : Targets)
        Socket->writeDatagram(query, target, Port);
}

void TGameFinder::Read() {
    bool changed = false;
    while (Socket->hasPendingDatagrams()) {
        QHostAddress sender;
        quint16 senderPort = 0;
        const QByteArray datagram = NextDatagram(*Socket, sender, senderPort);
        const std::optional<TGameAnnouncement> game = DecodeGameAnnouncement(Bytes(datagram));
        if (!game)
            continue;
        const TFoundGame found{AddressText(sender), *game};
        auto entry = std::ranges::find_if(Entries, [&](const TEntry& e) {
            return e.Found.Address == found.Address && e.Found.Game.GamePort == found.Game.GamePort;
        });
        if (entry == Entries.end()) {
            // A full list turns away new games only; known ones are still refreshed, and the loop
            // goes on to empty the socket.
            if (Entries.size() >= MaxGames)
                continue;
            entry = Entries.insert(Entries.end(), {found, Round});
            changed = true;
        } else {
            // The round is stamped even when the answer is unchanged, which keeps the entry alive
            // without a signal to the listeners.
            changed = changed || !(entry->Found == found);
            *entry = {found, Round};
        }
    }
    if (changed)
        Publish();
}

// Rebuilds the public list from the entries and signals once it is complete. The order is by
// numeric address, then port, so a last octet of 9 comes before 10 and rows do not depend on who
// answered first.
void TGameFinder::Publish() {
    Found.clear();
    for (const TEntry& entry : Entries)
        Found.push_back(entry.Found);
    auto key = [](const TFoundGame& game) {
        return std::tuple(QHostAddress(game.Address).toIPv4Address(), game.Game.GamePort);
    };
    std::ranges::sort(Found, {}, key);
    emit Changed();
}

} // namespace kelvo::net
