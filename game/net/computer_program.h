#pragma once
// A computer player's whole program without a window: its game, its computer player and its
// network session. It takes a seat in the lobby by itself, the host starts the game once enough
// seats are taken, and the computer plays from the event loop, or when its owner says so.

#include "bot/computer_player.h"
#include "net/net_session.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace kelvo::net {

// "Anna 10, Bert 7": every player's score, in seat order.
std::string Scores(const TGame& game);
// "Final scores: \"Anna\" 10, \"Computer 2\" 7": each name quoted, in seat order.
std::string FinalScores(const TGame& game);

class TComputerProgram : public QObject {
    Q_OBJECT
    // What the computer is shown: first, for the computer passes everything on to it.
    class TShown;
    std::unique_ptr<TShown> Shown;

public:
    using TPrint = std::function<void(const std::string& line)>;

    // `print`, when given, receives the log, the chat, the turns and the messages shown to it.
    TComputerProgram(const std::string& name, const QHostAddress& address, std::uint64_t seed,
                     TPrint print = {});
    ~TComputerProgram() override;

    // Opens the lobby on the map, takes the first colour and starts the game once `players` seats
    // are taken. False, with the reason printed, when the map does not load or nothing listens.
    bool Host(const std::string& mapPath, int port, int players);
    // Hosts a saved game again: this program takes the seat of its name, the others wait for their
    // players to come back by name. False, with the reason printed, when it cannot.
    bool Resume(std::span<const std::uint8_t> saved, int port);
    // Looks for the host at the typed address and takes the first free colour; a taken name is
    // tried again with a number after it.
    void Join(const std::string& typedAddress);

    int SeatsTaken() const;
    // True from the moment the host's table has gone out and the game has begun here.
    bool Playing() const { return Net.Lobby.View().Result == TLobbyResult::Ok; }

    // Off: the owner calls Computer.Act() itself, at the moments of its choosing.
    bool ActsByItself = true;
    // How long the computer waits before each command it gives, so that people can follow it. The
    // pace changes when it acts, never what it may do.
    void SetPace(int milliseconds);

    TRandom Random;
    bot::TComputerPlayer Computer;
    TGame Game;
    TNetSession Net;

signals:
    // Once: the game is over (true), or the lobby or the connection to the host is lost (false).
    void Ended(bool gameOver);

private:
    void Nudge();
    void TakeSeat();
    void StartWhenFull();
    void Play();
    void ActAtPace();
    void End(bool gameOver);

    std::string Name;
    int NameTries = 0;
    int Players = 0;
    bool NudgeQueued = false;
    bool Finished = false;
    // People answer a trade offer slowly and send nothing while they think; its ticks spend the
    // computer's patience, so a silent person cannot hold the computer's turn for ever.
    QTimer PatienceTick;
    QTimer PaceTick;
};

} // namespace kelvo::net
