#pragma once
// The ring that blinks where an opponent has just acted, so that the others notice the move. It
// runs on the window's timers and is drawn over the board, never into it: 10 steps for "Short",
// 20 for "Long", each step showing or hiding the ring, so that it ends hidden.

#include "model/board.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace kelvo::app {

class THighlightRing : public QObject {
    Q_OBJECT
public:
    // `mode` reads the "Hilight opponent actions" option (1 short, 2 long): once for the number of
    // steps, and again before each step for its interval, as the player may change it meanwhile.
    THighlightRing(TPoint boardPixel, std::function<int()> mode, QObject* parent);

    // Milliseconds between steps in a mode: a step came when more than 20 m² ms had passed since
    // the last, and drew 50 ms after it came.
    static int Interval(int mode);

    const TPoint Pixel;
    bool Visible() const { return Shown; }
    int StepsLeft() const { return Count; }
    int NextInterval() const { return Timer.interval(); }

    // One step: the ring appears or vanishes; after the last the ring deletes itself.
    void Step();

signals:
    void Changed();

private:
    void Schedule();

    std::function<int()> Mode;
    int Count;
    bool Shown = false;
    QTimer Timer;
};

} // namespace kelvo::app
