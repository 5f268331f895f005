/*
 * Draws a histogram of dice sums into an image and shows it in a dialog of fixed size. The
 * constructor hands the game's players to DiceStatisticsPicture, which adds up their counts per
 * sum, scales the columns with BarHeight and stacks one box per player. The result is kept as a
 * pixmap in a label, so later throws do not change an open window.
 */
#include "app/statistics_window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace kelvo::app {

namespace {
constexpr QSize PictureSize{457, 289};
constexpr int FirstSum = 2;
constexpr int LastSum = 12;
} // namespace

// Both branches divide by most, so it must not be zero; the picture code returns before that can
// happen. At height 259 and most 10 a throw is 25 pixels, so 4 throws stand 100 high; at most 300
// the same 4 get 4 * 259 / 300 = 3.
int BarHeight(int count, int most, int height) {
    return most <= height ? count * (height / most) : count * height / most;
}

QImage DiceStatisticsPicture(const std::vector<TPlayer>& players, QSize size, qreal pixelRatio) {
    std::array<int, LastSum + 1> totals{};
    for (const TPlayer& player : players)
        for (int sum = FirstSum; sum <= LastSum; ++sum)
            totals[static_cast<std::size_t>(sum)] += player.DiceCounts[static_cast<std::size_t>(sum)];
    const int most = *std::max_element(totals.begin(), totals.end());
    if (most == 0)
        return {};
    const int height = size.height() - 30;
    // A column is followed by a gap of the same width. A picture 457 wide gives 18, so sum 2
    // starts at x 36 and sum 12 ends at 414.
    const int width = (size.width() - 10) / 24;

    // The image is allocated in physical pixels; the ratio set next lets the drawing below work in
    // logical ones.
    QImage picture(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    // The 16 pixels on top keep room for the total, which is written 14 pixels above the tallest
    // column.
    const auto top = [&](int count) { return height - BarHeight(count, most, height) + 16; };
    for (int sum = FirstSum; sum <= LastSum; ++sum) {
        const int x = (sum - 1) * 2 * width;
        int below = 0;
        for (const TPlayer& player : players) {
            const int count = player.DiceCounts[static_cast<std::size_t>(sum)];
            if (count == 0)
                continue;
            const TColor c = PlayerColors[static_cast<std::size_t>(player.ColorIndex)];
            painter.setBrush(QColor(c.Red, c.Green, c.Blue));
            // Both edges come from running totals, not from the box's own height, so rounding
            // opens no gaps in the stack.
            painter.drawRect(QRect(QPoint(x, top(below + count)), QPoint(x + width, top(below))));
            below += count;
        }
        const int total = totals[static_cast<std::size_t>(sum)];
        painter.drawText(QPoint(x + 4, height + 16 + painter.fontMetrics().ascent()), QString::number(sum));
        const QString above = total == 0 ? QStringLiteral("-") : QString::number(total);
        const int y = total == 0 ? height : top(total) - 14;
        painter.drawText(QPoint(x + 4, y + painter.fontMetrics().ascent()), above);
    }
    return picture;
}

TfrmStatistics::TfrmStatistics(const TGame& game, QWidget* parent)
    : QDialog(parent), Image1(new QLabel(this)), btOk(new QPushButton(QStringLiteral("Ok"), this)) {
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(QStringLiteral("Dice statistics"));
    setFixedSize(471, 333);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(8, 8), PictureSize));
    Image1->setPixmap(
        QPixmap::fromImage(DiceStatisticsPicture(game.Players, PictureSize, devicePixelRatioF())));
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setGeometry(390, 304, 75, 25);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kelvo::app
