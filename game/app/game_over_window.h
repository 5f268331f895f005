#pragma once
// The end of a game: every player with the score and the final score, the winner first.

#include "model/game.h"

#include <QDialog>

#include <array>
#include <vector>

class QLabel;
class QPushButton;

namespace kelvo::app {

// The seats in the order the window lists them: whoever won first, then by final score, highest
// first; players alike keep their seat order.
std::vector<int> GameOverOrder(const TGame& game);

class TfrmGameOver : public QDialog {
    Q_OBJECT
public:
    // Closing frees the window.
    TfrmGameOver(const TGame& game, QPixmap background, QWidget* parent = nullptr);

    QWidget* Panel1;
    QPushButton* btClose;
    // Per row of the list: the name, score and final score labels.
    std::vector<std::array<QLabel*, 3>> Rows;
};

} // namespace kelvo::app
