/*
 * Steps a recorded game from stop to stop with three buttons. Every move goes through GoTo, which
 * moves the replay first, then refreshes the label and buttons from it, and emits Moved last, so
 * listeners find everything up to date. Only a reference to the replay is held, so it must outlive
 * the window.
 */
#include "app/replay_window.h"

#include "app/named_widget.h"
#include "app/wire_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {

// Stops count from 0: with 12 of them the last reads "The record's end (11 of 11)". Turn and
// player come from the game as it stands, so the replay must be moved before this is called.
QString Position(const net::TRecordReplay& replay) {
    const TGame& game = replay.Game();
    const int stop = replay.CurrentStop();
    const int last = replay.StopCount() - 1;
    QString where;
    if (stop == 0)
        where = QStringLiteral("The game's start");
    else if (stop == last)
        where = QStringLiteral("The record's end");
    else
        where = QStringLiteral("Turn %1, %2")
                    .arg(game.TurnNumber)
                    .arg(FromWire(game.Player(game.ActivePlayer).GetPlayerName()));
    return QStringLiteral("%1 (%2 of %3)").arg(where).arg(stop).arg(last);
}

} // namespace

TfrmReplay::TfrmReplay(net::TRecordReplay& replay, QWidget* parent)
    : QWidget(parent, Qt::Tool), lbPosition(Named(new QLabel, "lbPosition")),
      btPrevious(Named(new QPushButton(QStringLiteral("Previous turn")), "btPrevious")),
      btNext(Named(new QPushButton(QStringLiteral("Next turn")), "btNext")),
      btEnd(Named(new QPushButton(QStringLiteral("To the end")), "btEnd")), Replay(replay) {
    setWindowTitle(QStringLiteral("Replay"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btPrevious, btNext, btEnd})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPosition);
    layout->addLayout(buttons);
    connect(btPrevious, &QPushButton::clicked, this, [this] { GoTo(Replay.CurrentStop() - 1); });
    connect(btNext, &QPushButton::clicked, this, [this] { GoTo(Replay.CurrentStop() + 1); });
    connect(btEnd, &QPushButton::clicked, this, [this] { GoTo(Replay.StopCount() - 1); });
    // Gives the label and buttons their first state; nobody can be connected to Moved yet.
    GoTo(0);
}

void TfrmReplay::GoTo(int stop) {
    Replay.GoTo(stop);
    const int current = Replay.CurrentStop();
    lbPosition->setText(Position(Replay));
    btPrevious->setEnabled(current > 0);
    // With 12 stops, 10 + 1 < 12 leaves the button on at stop 10, and stop 11 turns it off, so a
    // click cannot ask for a stop past the end.
    btNext->setEnabled(current + 1 < Replay.StopCount());
    btEnd->setEnabled(current + 1 < Replay.StopCount());
    emit Moved();
}

} // namespace kelvo::app
