/*
 * Blinks a ring by toggling it on a single-shot timer, started again after each step until the
 * count runs out and the ring deletes itself.
 */
#include "app/board_highlight.h"

#include <algorithm>

namespace kelvo::app {

THighlightRing::THighlightRing(TPoint boardPixel, std::function<int()> mode, QObject* parent)
    : QObject(parent), Pixel(boardPixel), Mode(std::move(mode)), Count(10 * Mode()) {
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, &THighlightRing::Step);
    Schedule();
}

int THighlightRing::Interval(int mode) {
    // Mode 1 gives max(50, 20) = 50 ms, mode 2 max(50, 80) = 80 ms.
    return std::max(50, 20 * mode * mode);
}

void THighlightRing::Schedule() {
    Timer.start(Interval(Mode()));
}

void THighlightRing::Step() {
    if (Count > 0) {
        --Count;
        Shown = !Shown;
        emit Changed();
    }
    if (Count > 0)
        Schedule();
    else
        deleteLater();
}

} // namespace kelvo::app
