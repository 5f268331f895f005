/*
 * Builds the panel of one seat and the column that stacks such panels. A panel keeps no copy of
 * the game's state: Repaint reads the player again and rebuilds the labels and both pictures,
 * while paintEvent draws the face behind them. Folding or moving a panel changes its geometry and
 * then emits Moved, on which the column sorts the panels by their top edges and closes the gaps.
 * The order of the panels is thus held in their y positions alone.
 */
#include "app/player_panel.h"

#include "app/player_pictures.h"
#include "app/wire_text.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace kelvo::app {

namespace {

constexpr int PanelWidth = 245;
constexpr int ColumnTop = 5;

QLabel* PanelLabel(QWidget* parent, const char* name, QRect place, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

// Game and Artwork are kept as references and must outlive the panel. The name and both pictures
// stay empty until the first Repaint.
TfraPlayer::TfraPlayer(const TGame& game, int seat, const TArtwork& artwork, QWidget* parent)
    : QFrame(parent), Seat(seat), lbPlayerName(PanelLabel(this, "lbPlayerName", {24, 5, 129, 13}, true)),
      lbScore(PanelLabel(this, "lbScore", {160, 5, 62, 13}, true)), SpeedButton1(new QToolButton(this)),
      imgGrondstof(PanelLabel(this, "imgGrondstof", {4, 21, 233, 50}, false)),
      imgCards(PanelLabel(this, "imgCards", {4, 74, 233, 50}, false)), PopupMenu1(new QMenu(this)),
      Movetotop1(PopupMenu1->addAction(QStringLiteral("Move to top"))), Game(game), Artwork(artwork) {
    setObjectName(QStringLiteral("fraPlayer%1").arg(seat));
    resize(PanelWidth, UnfoldedHeight);
    lbScore->setText(QStringLiteral("Score: 0"));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(223, 4, 14, 16);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setArrowType(Qt::UpArrow);
    Movetotop1->setObjectName(QStringLiteral("Movetotop1"));
    for (QWidget* part : {static_cast<QWidget*>(lbPlayerName), static_cast<QWidget*>(imgGrondstof),
                          static_cast<QWidget*>(imgCards)}) {
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in the coordinates of the clicked label, so that label has to map
        // it to the screen.
        connect(part, &QWidget::customContextMenuRequested, this,
                [this, part](QPoint at) { PopupMenu1->popup(part->mapToGlobal(at)); });
    }
    connect(SpeedButton1, &QToolButton::clicked, this, &TfraPlayer::SpeedButton1Click);
    connect(Movetotop1, &QAction::triggered, this, &TfraPlayer::Movetotop1Click);
}

// Looked up at every paint, so a changed ColorIndex shows after the next update. The index must
// lie within PlayerColors.
QColor TfraPlayer::Colour() const {
    const TColor c = PlayerColors[static_cast<std::size_t>(Game.Player(Seat).ColorIndex)];
    return {c.Red, c.Green, c.Blue};
}

void TfraPlayer::Repaint() {
    const TPlayer& player = Game.Player(Seat);
    // Seat 0 is shown as "1.". The name is filled in last, so a "%1" inside it stays plain text.
    lbPlayerName->setText(
        QStringLiteral("%1. %2").arg(player.Seat + 1).arg(FromWire(player.GetPlayerName())));
    lbScore->setText(QStringLiteral("Score: %1").arg(player.Score));
    // For any other seat only the number of resource cards is given away, not their kinds.
    const bool handShown = Game.IsLocal(Seat) || Game.GameRules.ResourcesVisible;
    imgGrondstof->setPixmap(QPixmap::fromImage(ResourcesPicture(Artwork, player, handShown)));
    imgCards->setPixmap(QPixmap::fromImage(CardsPicture(Artwork, player, Game.GameRules.VeldraneRules)));
    // The labels redraw themselves when their content changes; this is for the outline and disc,
    // which paintEvent draws.
    update();
}

void TfraPlayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192));
    // The lowered bevel, then the outline and the disc with its shadow.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(Qt::white);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.setPen(Colour());
    // drawRect reaches one pixel beyond the rectangle's width and height: at a width of 245 the
    // outline runs from x 1 to 243, just inside the bevel at 0 and 244.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    // Switched on only now, so that the straight lines above stay sharp.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 128, 128));
    // The shadow comes first and the disc covers most of it, leaving a grey rim at the right and
    // below.
    painter.drawEllipse(QRectF(7, 4, 16, 16));
    painter.setPen(Qt::black);
    painter.setBrush(Colour());
    painter.drawEllipse(QRectF(5.5, 3.5, 15, 15));
}

// The height itself tells whether the panel is folded. It must change before Moved is emitted,
// because Stack reads it; at 75 the picture of the cards, which starts at 74, is cut off.
void TfraPlayer::SpeedButton1Click() {
    const bool folding = height() != FoldedHeight;
    resize(width(), folding ? FoldedHeight : UnfoldedHeight);
    SpeedButton1->setArrowType(folding ? Qt::DownArrow : Qt::UpArrow);
    emit Moved();
}

void TfraPlayer::Movetotop1Click() {
    // Stack puts the first panel at 5, so -1 sorts before all the others; Stack then moves this
    // panel down to 5.
    move(x(), -1);
    emit Moved();
}

TPlayerColumn::TPlayerColumn(QWidget* parent) : QWidget(parent) {}

// setParent hides a widget, hence the show. Added in rising seat order, each panel starts at or
// below the earlier ones, seat 2 at 259 for example, and Stack then pulls it up against them.
void TPlayerColumn::Add(TfraPlayer* panel) {
    panel->setParent(this);
    panel->move(0, panel->Seat * TfraPlayer::UnfoldedHeight + ColumnTop);
    connect(panel, &TfraPlayer::Moved, this, &TPlayerColumn::Stack);
    panel->show();
    Stack();
}

std::vector<TfraPlayer*> TPlayerColumn::Panels() const {
    std::vector<TfraPlayer*> panels;
    for (TfraPlayer* panel : findChildren<TfraPlayer*>(Qt::FindDirectChildrenOnly))
        panels.push_back(panel);
    // Ties keep the seat order, so the stacking never depends on the order of the children.
    std::sort(panels.begin(), panels.end(), [](const TfraPlayer* a, const TfraPlayer* b) {
        return std::pair(a->y(), a->Seat) < std::pair(b->y(), b->Seat);
    });
    return panels;
}

// Moving a panel here does not emit Moved, so this does not call itself. With the first of three
// panels folded the tops are 5, 80 and 207.
void TPlayerColumn::Stack() {
    int top = ColumnTop;
    for (TfraPlayer* panel : Panels()) {
        panel->move(0, top);
        top += panel->height();
    }
    // The minimum is lowered before the resize, since a widget cannot shrink below it; without the
    // resize the column would not shrink after a fold.
    setMinimumSize(PanelWidth, top + ColumnTop);
    resize(PanelWidth, top + ColumnTop);
}

} // namespace kelvo::app
