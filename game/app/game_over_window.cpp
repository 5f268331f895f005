/*
 * Builds the game over dialog once, from the game as it stands when the constructor runs; later
 * changes to the game do not reach it. The seats are sorted first, and that order places each
 * row's labels and its colour disc. Labels are child widgets of the panel, while the discs are
 * only recorded there and drawn on each repaint, over the picture and under the labels.
 */
#include "app/game_over_window.h"

#include "app/wire_text.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <numeric>

namespace kelvo::app {

namespace {

constexpr QSize PanelSize{297, 169};
constexpr std::array<int, 3> Columns{24, 160, 224};

// The parent owns the label. Plain text keeps a player name containing markup from being rendered
// as such, and adjustSize() makes the geometry valid at once, which the constructor needs to
// measure the headings.
QLabel* Yellow(QWidget* parent, const QString& text, QPoint at, bool bold) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::yellow);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setBold(bold);
    label->setFont(font);
    label->move(at);
    label->adjustSize();
    return label;
}

// The panel's picture, stretched, and the players' colour discs on it.
class TListPanel : public QWidget {
public:
    TListPanel(QPixmap background, QWidget* parent) : QWidget(parent), Background(std::move(background)) {}
    std::vector<std::pair<QPoint, QColor>> Discs;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(rect(), Background);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        for (const auto& [at, colour] : Discs) {
            painter.setBrush(colour);
            // The half-pixel shift centres the thin outline on whole pixels, so antialiasing does
            // not smear it over two.
            painter.drawEllipse(QRectF(at, QSizeF(15, 15)).translated(0.5, 0.5));
        }
    }

private:
    QPixmap Background;
};

} // namespace

std::vector<int> GameOverOrder(const TGame& game) {
    std::vector<int> seats(game.Players.size());
    std::iota(seats.begin(), seats.end(), 0);
    // A winner with final score 8 comes before a loser with 10; scores are compared only between
    // players whose winner flags match.
    std::stable_sort(seats.begin(), seats.end(), [&](int a, int b) {
        const TPlayer& pa = game.Player(a);
        const TPlayer& pb = game.Player(b);
        if (pa.IsWinner != pb.IsWinner)
            return pa.IsWinner;
        return pa.FinalScore > pb.FinalScore;
    });
    return seats;
}

TfrmGameOver::TfrmGameOver(const TGame& game, QPixmap background, QWidget* parent)
    : QDialog(parent), btClose(new QPushButton(QStringLiteral("Close"), this)) {
    setObjectName(QStringLiteral("frmGameOver"));
    setWindowTitle(QStringLiteral("Game Over"));
    // The dialog deletes itself on closing, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* panel = new TListPanel(std::move(background), this);
    Panel1 = panel;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    const std::array<QString, 3> heads{QStringLiteral("Player"), QStringLiteral("Score"),
                                       QStringLiteral("Final score")};
    int right = 0;
    for (std::size_t column = 0; column < heads.size(); ++column)
        right = std::max(right, Yellow(Panel1, heads[column], {Columns[column], 4}, true)->geometry().right());
    // The last heading is as wide as the font makes it: the panel and the window grow to hold it.
    const QSize panelSize(std::max(PanelSize.width(), right + 8), PanelSize.height());
    // Headings reaching x = 300 give a panel 308 wide and an extra of 11, which also widens the
    // window and shifts the button.
    const int extra = panelSize.width() - PanelSize.width();
    setFixedSize(314 + extra, 208);
    Panel1->setGeometry(QRect(QPoint(8, 8), panelSize));
    const std::vector<int> order = GameOverOrder(game);
    // The added one is the heading's row and keeps the divisor above zero without players. Four
    // players give 169 / 5 = 33, so rows start at 33, 66, 99 and 132.
    const int rowHeight = PanelSize.height() / (static_cast<int>(order.size()) + 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TPlayer& player = game.Player(order[i]);
        const int y = static_cast<int>(i + 1) * rowHeight;
        const TColor c = PlayerColors[static_cast<std::size_t>(player.ColorIndex)];
        // The disc spans x 4 to 19, clear of the name at 24.
        panel->Discs.emplace_back(QPoint(4, y - 2), QColor(c.Red, c.Green, c.Blue));
        Rows.push_back({Yellow(Panel1, FromWire(player.GetPlayerName()), {Columns[0], y}, false),
                        Yellow(Panel1, QString::number(player.Score), {Columns[1], y}, false),
                        Yellow(Panel1, QString::number(player.FinalScore), {Columns[2], y}, false)});
    }
    btClose->setObjectName(QStringLiteral("btClose"));
    btClose->setGeometry(230 + extra, 180, 75, 25);
    connect(btClose, &QPushButton::clicked, this, &QDialog::close);
}

} // namespace kelvo::app
