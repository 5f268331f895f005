#pragma once
// The board on the game table (PaintBox1): the drawn board scaled to the widget, kept sharp by
// drawing it anew at each scale, with the highlight rings over it; mouse positions are mapped back
// to board pixels.

#include "app/board_renderer.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace kelvo::app {

class THighlightRing;

class TBoardCanvas : public QWidget {
    Q_OBJECT
public:
    TBoardCanvas(const TGame& game, std::function<TBoardLook()> look, QWidget* parent = nullptr);
    ~TBoardCanvas() override;

    // The size that shows the board at its own scale.
    QSize sizeHint() const override;

    // The whole board anew from the game state.
    void RenderBoard();
    // One tile anew, as the map editor changes it.
    void DrawTile(TPoint tile);
    // A ring blinking at a board pixel; `mode` as THighlightRing takes it.
    void Highlight(TPoint boardPixel, std::function<int()> mode);

    // Widget pixels per board pixel, and the mappings between them.
    qreal Scale() const;
    QPointF WidgetPoint(QPointF boardPixel) const;
    TPoint BoardPixel(QPointF widgetPoint) const;
    // The board as drawn, at the widget's scale and pixel ratio.
    const QImage& Surface() const { return Picture; }
    std::vector<const THighlightRing*> Rings() const;
    // The white dots on the corners nearest to the mouse; NoPoint for none.
    void SetHoverCorners(const std::array<TPoint, 2>& corners);
    const std::array<TPoint, 2>& HoverCorners() const { return Hover; }

signals:
    // The pointer over the board, for the map editor's status lines.
    void MouseMoved(TPoint boardPixel);
    void Clicked(TPoint boardPixel, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointF Origin() const;
    // Draws anew when the scale has changed; true when it did.
    bool FitRendererToSize();

    const TGame& Game;
    std::function<TBoardLook()> Look;
    std::unique_ptr<TBoardRenderer> Renderer;
    QImage Picture;
    std::array<TPoint, 2> Hover{NoPoint, NoPoint};
};

} // namespace kelvo::app
