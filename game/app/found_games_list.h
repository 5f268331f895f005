#pragma once
// The games found on the local network, listed on the join side of the lobby while the player looks
// for a host: one row per game, refreshed while the list is open; a double click joins a game.

#include "net/game_discovery.h"

#include <QWidget>

class QTreeWidget;

namespace kelvo::app {

class TFoundGamesList : public QWidget {
    Q_OBJECT
public:
    // Asks on the networks `targets` for games on `port`, from `localAddress` when it is pinned.
    TFoundGamesList(QList<QHostAddress> targets, quint16 port, const QHostAddress& localAddress,
                    QWidget* parent = nullptr);

    QTreeWidget* lstFoundGames;

signals:
    // A game that has not started yet was chosen: its address as typed, "A.B.C.D:PORT".
    void JoinRequested(const QString& typedAddress);

private:
    void Show();

    net::TGameFinder Finder;
};

} // namespace kelvo::app
