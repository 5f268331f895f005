#pragma once
// The dice statistics: how often each sum was thrown, stacked by player in their colours.

#include "model/game.h"

#include <QDialog>
#include <QImage>

#include <vector>

class QLabel;
class QPushButton;

namespace kelvo::app {

// The histogram of every player's throws on a picture of `size` at `pixelRatio`; a null picture
// before the first throw.
QImage DiceStatisticsPicture(const std::vector<TPlayer>& players, QSize size, qreal pixelRatio);

// Pixels for `count` throws when the most thrown sum came `most` times in a column `height` high:
// whole pixels per throw while that column fits, else shrunk to fit.
int BarHeight(int count, int most, int height);

class TfrmStatistics : public QDialog {
    Q_OBJECT
public:
    // The histogram is drawn once, now.
    explicit TfrmStatistics(const TGame& game, QWidget* parent = nullptr);

    QLabel* Image1;
    QPushButton* btOk;
};

} // namespace kelvo::app
