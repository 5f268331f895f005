#pragma once
// One program's place in a network game: the TCP transport, the game session that applies every
// message, the lobby, the chat, the turn sequence, the actions, knights, barbarians, trading and cards of
// the game it starts, wired together. A program is a TGame and one of these.

#include "engine/actions.h"
#include "engine/barbarians.h"
#include "engine/board_commands.h"
#include "engine/cards.h"
#include "engine/chat.h"
#include "engine/game_sync.h"
#include "engine/lobby.h"
#include "engine/session.h"
#include "engine/trade.h"
#include "engine/turns.h"
#include "engine/wait_limit.h"
#include "net/game_discovery.h"
#include "net/transport.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

namespace kelvo::net {

class TNetSession : public QObject, public TLobbyConnector {
    Q_OBJECT
public:
    // A pinned address is listened on when hosting and bound before connecting when joining; a
    // null one leaves both to the host-name look-up and the system.
    explicit TNetSession(TGame& game, const QHostAddress& pinnedAddress = {}, QObject* parent = nullptr);

    TTransport Transport;
    TGameSession Session;
    TLobby Lobby;
    TTurns Turns;
    TChat Chat;
    TActions Actions;
    TKnights Knights;
    TBarbarians Barbarians;
    TTrade Trade;
    TCards Cards;
    TGameSync Sync;
    TBoardCommands Commands;
    // The host's limit for a seat that keeps everyone waiting, counted by the clock below.
    TWaitLimit WaitLimit;
    // A listening host answers the queries of players looking for games until the main menu returns;
    // once the game runs its answer says so, for a late-comer cannot join it.
    TDiscoveryResponder Discovery;

    // Whether the program listens and connects from one given address only.
    bool IsPinned() const { return !Pinned.isNull(); }
    const QHostAddress& PinnedAddress() const { return Pinned; }

    // The lobby and any game are over: every connection closes and no network game remains.
    void Close();
    // How long a joining program looks for a host that does not answer before it says so.
    void SetSearchPatience(int milliseconds) { GiveUp.setInterval(milliseconds); }

    std::string OwnAddress() override;
    std::string StartListening(int port) override;
    void StartConnecting(const std::string& address, int port) override;
    void RetryConnecting() override;

signals:
    // Every second on a host: the countdown of the seat the game waits for, empty when none.
    void WaitCountdown(const QString& line);
    // A turn has begun; the game is as the turn's first message left it once that message is done.
    void TurnBegan();

private:
    TTurnHooks Hooks();
    void Connect();
    // Socket events run game code; an overflowing send buffer is shown, as any failed action is.
    template <typename F> void Guarded(F&& step);

    TGame& Game;
    QHostAddress Pinned;
    QHostAddress HostAddress;
    quint16 HostPort = 0;
    QTimer Retry;
    QTimer GiveUp;
    QTimer WaitClock;
};

} // namespace kelvo::net
