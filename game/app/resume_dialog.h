#pragma once
// What "Host a network game" asks when games are saved: resume one of them, as one of its players,
// or host a new game.

#include "net/saved_games.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kelvo::app {

class TfrmResume : public QDialog {
    Q_OBJECT
public:
    enum class TChoice { Cancel, NewGame, Resume };

    // `games` newest first; the player named `lastName` is offered first where a game has one.
    TfrmResume(std::vector<net::TSavedGame> games, const QString& lastName, QWidget* parent = nullptr);

    QLabel* lbQuestion;
    QListWidget* lstGames;
    QLabel* lbPlayer;
    QComboBox* cmbPlayer;
    QPushButton* btResume;
    QPushButton* btNewGame;
    QPushButton* btCancel;

    TChoice Choice = TChoice::Cancel;
    // With Resume: the game's file and the player who takes the host's seat.
    QString ChosenFile() const;
    QString ChosenPlayer() const;

private:
    void ShowPlayers();

    std::vector<net::TSavedGame> Games;
    QString LastName;
};

} // namespace kelvo::app
