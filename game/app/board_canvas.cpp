/*
 * Shows the board as an image rendered at the widget's scale, and paints hover dots and blinking
 * rings over it at each repaint. FitRendererToSize replaces image and renderer together when the
 * scale or the pixel ratio changes; RenderBoard and DrawTile call it first, so that a fresh image
 * is not drawn twice. Mouse positions go the other way, through BoardPixel, and leave as signals
 * in board pixels, so listeners need not know the widget's size.
 */
#include "app/board_canvas.h"

#include "app/board_highlight.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kelvo::app {

namespace {
constexpr int RingRadius = 26;
constexpr int RingWidth = 8;
constexpr qreal HoverDotRadius = 3.5;
} // namespace

TBoardCanvas::TBoardCanvas(const TGame& game, std::function<TBoardLook()> look, QWidget* parent)
    : QWidget(parent), Game(game), Look(std::move(look)) {
    setObjectName(QStringLiteral("PaintBox1"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(BoardArea.size() / 2);
}

TBoardCanvas::~TBoardCanvas() = default;

QSize TBoardCanvas::sizeHint() const {
    return BoardArea.size();
}

qreal TBoardCanvas::Scale() const {
    // The smaller ratio keeps the whole board in view. BoardArea is 556 by 500, so a widget of
    // 1112 by 600 gives min(2, 1.2) = 1.2.
    return std::min(width() / qreal(BoardArea.width()), height() / qreal(BoardArea.height()));
}

// The board sits in the middle of the widget.
QPointF TBoardCanvas::Origin() const {
    // In a widget of 1112 by 600 the board is 667.2 wide, which leaves 222.4 on either side and
    // nothing above or below.
    return QPointF(width() - BoardArea.width() * Scale(), height() - BoardArea.height() * Scale()) / 2;
}

QPointF TBoardCanvas::WidgetPoint(QPointF boardPixel) const {
    return Origin() + (boardPixel - QPointF(BoardArea.topLeft())) * Scale();
}

TPoint TBoardCanvas::BoardPixel(QPointF widgetPoint) const {
    const QPointF board = (widgetPoint - Origin()) / Scale() + QPointF(BoardArea.topLeft());
    // Rounding down matters in the margin, where board pixels are negative: -0.5 becomes -1, while
    // a plain cast would make it 0.
    return {static_cast<int>(std::floor(board.x())), static_cast<int>(std::floor(board.y()))};
}

bool TBoardCanvas::FitRendererToSize() {
    const qreal deviceScale = Scale() * devicePixelRatioF();
    if (deviceScale <= 0 || (Renderer && Renderer->Scale() == deviceScale))
        return false;
    Renderer = std::make_unique<TBoardRenderer>(deviceScale);
    Picture = Renderer->NewSurface();
    Renderer->RenderBoard(Picture, Game, Look());
    return true;
}

void TBoardCanvas::RenderBoard() {
    // After a refit the picture already shows the current game and look, so drawing is needed here
    // just when the scale was unchanged.
    if (!FitRendererToSize())
        Renderer->RenderBoard(Picture, Game, Look());
    update();
}

void TBoardCanvas::DrawTile(TPoint tile) {
    if (!FitRendererToSize())
        Renderer->DrawTile(Picture, Game, tile, Look().Editor);
    update();
}

void TBoardCanvas::Highlight(TPoint boardPixel, std::function<int()> mode) {
    // The canvas has to be the parent: Rings() looks for rings among its direct children, and a
    // ring drops out of them when it deletes itself.
    auto* ring = new THighlightRing(boardPixel, std::move(mode), this);
    connect(ring, &THighlightRing::Changed, this, qOverload<>(&QWidget::update));
}

std::vector<const THighlightRing*> TBoardCanvas::Rings() const {
    std::vector<const THighlightRing*> rings;
    for (const THighlightRing* ring : findChildren<THighlightRing*>(Qt::FindDirectChildrenOnly))
        rings.push_back(ring);
    return rings;
}

void TBoardCanvas::SetHoverCorners(const std::array<TPoint, 2>& corners) {
    // With mouse tracking on, moves arrive constantly; unchanged corners cost no repaint.
    if (corners == Hover)
        return;
    Hover = corners;
    update();
}

void TBoardCanvas::resizeEvent(QResizeEvent*) {
    // No update() is needed, as Qt repaints a resized widget by itself.
    FitRendererToSize();
}

void TBoardCanvas::paintEvent(QPaintEvent*) {
    // A window moved to a screen of another pixel ratio is repainted without being resized.
    FitRendererToSize();
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(WindowColour));
    if (Picture.isNull())
        return;
    painter.drawImage(QRectF(Origin(), QSizeF(BoardArea.size()) * Scale()), Picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const TPoint corner : Hover) {
        if (corner == NoPoint)
            continue;
        const TPoint pixel = CornerPixel(corner);
        painter.drawEllipse(WidgetPoint(QPointF(pixel.X, pixel.Y)), HoverDotRadius * Scale(),
                            HoverDotRadius * Scale());
    }
    // Without exclusive-or drawing the ring needs its own contrast: white on a dark rim.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const THighlightRing* ring : Rings()) {
        if (!ring->Visible())
            continue;
        const QPointF centre = WidgetPoint(QPointF(ring->Pixel.X, ring->Pixel.Y));
        const qreal radius = RingRadius * Scale();
        // The dark pass is 11 board pixels wide and the white one over it 8, which leaves a rim of
        // 1.5 on both sides.
        painter.setPen(QPen(QColor(0, 0, 0, 150), (RingWidth + 3) * Scale()));
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(QPen(Qt::white, RingWidth * Scale()));
        painter.drawEllipse(centre, radius, radius);
    }
}

void TBoardCanvas::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMoved(BoardPixel(event->position()));
}

void TBoardCanvas::mousePressEvent(QMouseEvent* event) {
    emit Clicked(BoardPixel(event->position()), event->button());
}

// The board's own pop-up menu is the build menu; the window's options menu is for elsewhere.
void TBoardCanvas::contextMenuEvent(QContextMenuEvent* event) {
    // An ignored event would travel up to the window, whose handler opens the options menu.
    event->accept();
}

} // namespace kelvo::app
