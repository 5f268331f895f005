#pragma once
// The buttons that step a recorded game on the board, turn by turn: the board only shows it.

#include "net/record_file.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace kelvo::app {

class TfrmReplay : public QWidget {
    Q_OBJECT
public:
    TfrmReplay(net::TRecordReplay& replay, QWidget* parent = nullptr);

    QLabel* lbPosition;
    QPushButton* btPrevious;
    QPushButton* btNext;
    QPushButton* btEnd;

    // Steps to `stop` and shows where the game is.
    void GoTo(int stop);

signals:
    // The replayed game stands at another stop.
    void Moved();

private:
    net::TRecordReplay& Replay;
};

} // namespace kelvo::app
