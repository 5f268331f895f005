#include "net/net_session.h"

#include "net/addresses.h"
#include "ports/game_ui.h"

namespace kelvo::net {

namespace {
// Between two attempts to reach a host that does not answer yet.
constexpr int RetryIntervalMs = 250;
// A host on the network answers within a second or two; after this long the search stops.
constexpr int SearchPatienceMs = 15000;
} // namespace

template <typename F> void TNetSession::Guarded(F&& step) {
    try {
        step();
    } catch (const TSendOverflow& overflow) {
        Game.Ui.ShowMessage(overflow.what());
    }
}

// The knights, the barbarians and the cards take part in the turns, and so does an open trade
// session: a player who leaves has choices settled and is out of the trade.
TTurnHooks TNetSession::Hooks() {
    TTurnHooks hooks = CardHooks(Cards, KnightHooks(Knights, Barbarians));
    hooks.DealApplied = [this](TGameSession&, int responder) { Trade.DealMade(responder); };
    hooks.TurnBegins = [this](TGameSession&) {
        Sync.TurnBegins();
        emit TurnBegan();
    };
    hooks.PlayerLeft = [this, settle = hooks.PlayerLeft](TGameSession& session, int seat) {
        settle(session, seat);
        Trade.PlayerLeft(seat);
    };
    return hooks;
}

TNetSession::TNetSession(TGame& game, const QHostAddress& pinnedAddress, QObject* parent)
    : QObject(parent),
      Transport([this](const TFrame& frame, bool originatesLocally, const QString& fromAddress) {
          Guarded([&] { Session.HandleGameMessage(frame, originatesLocally, fromAddress.toStdString()); });
      }),
      Session(game, Transport), Lobby(Session, *this), Turns(Session, Hooks()), Chat(Session),
      Actions(Session), Knights(Session), Barbarians(Session, Turns), Trade(Session),
      Cards(Session, Actions, Knights, Chat), Sync(Session),
      Commands(Session, Turns, Actions, Knights, Barbarians, Trade, Chat, Cards), WaitLimit(Session, Chat),
      Discovery([this] { return AnnounceGame(Session, Transport.ListeningPort()); }), Game(game),
      Pinned(pinnedAddress) {
    // Until the front end opens a board window with it, the game starts here.
    Lobby.GameStarts = [this] { Turns.StartGame(); };
    Lobby.PlayerBack = [this](const std::string& address, int seat) { Sync.PlayerBack(address, seat); };
    Lobby.EveryoneBack = [this] { Turns.RestartTurn(); };
    Sync.SeatTakenUp = [this] { Turns.TakeUpGame(); };
    // Only the host's clock counts; what it decides travels as messages.
    WaitClock.setInterval(1000);
    connect(&WaitClock, &QTimer::timeout, this, [this] {
        if (!Session.IsHost())
            return;
        std::string line;
        Guarded([&] { line = WaitLimit.Tick(); });
        emit WaitCountdown(QString::fromStdString(line));
    });
    WaitClock.start();
    Retry.setSingleShot(true);
    Retry.setInterval(RetryIntervalMs);
    connect(&Retry, &QTimer::timeout, this, [this] { Connect(); });
    GiveUp.setSingleShot(true);
    GiveUp.setInterval(SearchPatienceMs);
    connect(&GiveUp, &QTimer::timeout, this, [this] {
        if (Transport.IsConnectedToHost())
            return;
        Retry.stop();
        Transport.Close();
        Guarded([&] { Lobby.HostNotFound(); });
    });

    connect(&Transport, &TTransport::ClientConnected, this, [this](const QString& address) {
        Guarded([&] { Lobby.ClientConnected(address.toStdString()); });
    });
    connect(&Transport, &TTransport::ClientDisconnected, this, [this](const QString& address) {
        Guarded([&] { Lobby.ClientDisconnected(address.toStdString()); });
    });
    connect(&Transport, &TTransport::ConnectedToHost, this, [this] {
        GiveUp.stop();
        Guarded([&] { Lobby.ConnectedToHost(Transport.LocalAddressText().toStdString()); });
    });
    connect(&Transport, &TTransport::ConnectionError, this, [this] {
        // Qt reports the host's orderly close as an error just before the close itself; the close
        // is what happened.
        const int error = Transport.HostSocketError();
        if (error != QAbstractSocket::RemoteHostClosedError)
            Guarded([&] { Lobby.ConnectionError(error); });
    });
    connect(&Transport, &TTransport::DisconnectedFromHost, this,
            [this] { Guarded([&] { Lobby.DisconnectedFromHost(); }); });
    connect(&Transport, &TTransport::LogLine, this,
            [this](const QString& line) { Game.Ui.AddLogLine(line.toStdString()); });
}

void TNetSession::Close() {
    Retry.stop();
    GiveUp.stop();
    Discovery.Stop();
    Transport.Close();
    Game.NetState = nsNone;
    Session.PlayMode = pmNone;
}

std::string TNetSession::OwnAddress() {
    return (Pinned.isNull() ? FindLocalAddress() : Pinned.toString()).toStdString();
}

std::string TNetSession::StartListening(int port) {
    const QHostAddress address = Pinned.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : Pinned;
    if (!Transport.Listen(address, static_cast<quint16>(port)))
        return Transport.ErrorText().toStdString();
    Discovery.Start(address, Transport.ListeningPort(), LocalNetworks());
    return {};
}

void TNetSession::StartConnecting(const std::string& address, int port) {
    Retry.stop();
    HostAddress = QHostAddress(QString::fromStdString(address));
    HostPort = static_cast<quint16>(port);
    // Looking only at the list of found games never gives up.
    if (!HostAddress.isNull())
        GiveUp.start();
    Connect();
}

void TNetSession::RetryConnecting() {
    Retry.start();
}

// Nothing typed is nothing to look for: the player picks a game from those found on the network.
void TNetSession::Connect() {
    if (HostAddress.isNull())
        return;
    Transport.ConnectToHost(HostAddress, HostPort, Pinned);
}

} // namespace kelvo::net
