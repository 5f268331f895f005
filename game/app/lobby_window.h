#pragma once
// The lobby window of hosting and joining: it shows the lobby's view and turns the player's clicks
// into lobby calls. The lobby itself, with its rules and messages, lives in the game's core.

#include "engine/lobby.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kelvo::app {

class TFoundGamesList;

// The moving picture while a joining player looks for the host.
class TSearchAnimation : public QWidget {
public:
    explicit TSearchAnimation(QWidget* parent = nullptr);
    void SetRunning(bool running);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int TimerId = 0;
    int Step = 0;
};

class TfrmJoin : public QDialog {
    Q_OBJECT
public:
    // The open dialog starts in `mapsFolder`.
    TfrmJoin(TLobby& lobby, QString mapsFolder, QWidget* parent = nullptr);

    // Shows the lobby's view; the window closes once the lobby has ended.
    void Render(const TLobbyView& view);
    // Joining: the games found on the network, to pick from while the host is not found yet.
    void ShowFoundGames(TFoundGamesList* list);

    QLineEdit* edtMapFile;
    QPushButton* btLoadMap;
    QLabel* lbPlayers;
    QLabel* lbPrompt;
    QLabel* lbName;
    QLineEdit* edtPlayerName;
    QLabel* lbColor;
    QListWidget* lstPlayers;
    TSearchAnimation* Animate1;
    QLabel* lbStatus;
    QPushButton* btContinue;
    QPushButton* btCancel;
    // The host fills a seat with a computer player of its own, which waits this many milliseconds
    // before each command it gives, so that people can follow its moves.
    QPushButton* btAddComputer;
    QLabel* lbComputerPace;
    QSpinBox* spnComputerPace;
    QLabel* lbWaitLimit;
    QSpinBox* spnWaitLimit;
    // The map's file, target and rule set; a warning about rules the editor would not allow; the
    // seats taken against the map's limits; a new search once no host has answered.
    QLabel* lbMapDetails;
    QLabel* lbMapWarning;
    QLabel* lbSeats;
    QPushButton* btSearchAgain;
    QPushButton* btRejoin;

signals:
    void AddComputerRequested();
    void ComputerPaceChanged(int milliseconds);
    // The host's limit for a seat that keeps everyone waiting; 0 is none.
    void WaitLimitChanged(int seconds);

protected:
    void reject() override;

private:
    void ChooseMap();
    void ShowRowMenu(const QPoint& position);

    TLobby& Lobby;
    QString MapsFolder;
    bool DisconnectMenu = false;
    TFoundGamesList* FoundGames = nullptr;
};

} // namespace kelvo::app
