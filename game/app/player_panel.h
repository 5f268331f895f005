#pragma once
// A player's panel in the board window's right-hand column, a view of the player's state that is
// repainted from it; and the column that stacks the panels. The panel paints its own silver face,
// the outline and the disc in the player's colour.

#include "app/artwork.h"
#include "model/game.h"

#include <QFrame>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace kelvo::app {

class TfraPlayer : public QFrame {
    Q_OBJECT
public:
    static constexpr int UnfoldedHeight = 127;
    static constexpr int FoldedHeight = 75;

    TfraPlayer(const TGame& game, int seat, const TArtwork& artwork, QWidget* parent = nullptr);

    // Shows the player's state as it is now.
    void Repaint();

    const int Seat;
    QLabel* lbPlayerName;
    QLabel* lbScore;
    QToolButton* SpeedButton1;
    QLabel* imgGrondstof;
    QLabel* imgCards;
    QMenu* PopupMenu1;
    QAction* Movetotop1;

    void SpeedButton1Click();
    void Movetotop1Click();

signals:
    // The panel's height or place changed: the column stacks its panels again.
    void Moved();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor Colour() const;

    const TGame& Game;
    const TArtwork& Artwork;
};

// The panels stacked from the top in the order of their top edges.
class TPlayerColumn : public QWidget {
    Q_OBJECT
public:
    explicit TPlayerColumn(QWidget* parent = nullptr);

    void Add(TfraPlayer* panel);
    std::vector<TfraPlayer*> Panels() const;
    void Stack();
};

} // namespace kelvo::app
