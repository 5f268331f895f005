/*
 * Draws the board in layers onto an image whose device pixel ratio equals the scale, so that the
 * drawing code works in board pixels throughout. RenderBoard clears to black and lays down tiles,
 * outlines of yielding tiles, routes and corner pieces in that order, later layers covering
 * earlier ones. DrawTile runs the same tile painting for one tile and adds none of the later
 * layers. The free functions at the end compose the dice and the barbarian track from the same
 * kind of artwork. A renderer holds no game state; game and surface come with each call.
 */
#include "app/board_renderer.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <utility>

namespace kelvo::app {

namespace {

constexpr int ChipSize = 16;

QPointF At(TPoint p) {
    return QPointF(p.X, p.Y);
}

bool ShowsChip(const TTile& tile, bool editor) {
    // Sea and desert get no chip even when their Number is set, and a hidden tile shows its chip
    // to the editor alone.
    return tile.Kind != tkSea && tile.Kind != tkDesert && tile.Number != 0 && (tile.Visible || editor);
}

QFont ChipFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

// The four corners of a road on the side between two corner pixels, P left of (or above) Q.
std::array<QPoint, 4> RoadOutline(TPoint a, TPoint b) {
    TPoint p = CornerPixel(a);
    TPoint q = CornerPixel(b);
    // Ordering the ends by X, then Y, leaves three cases: upright, falling to the right and rising
    // to the right. Ends (30, 28) and (10, 40) are swapped, p.Y is the larger, and the last
    // outline results: (12, 35), (27, 26), (29, 31), (14, 40).
    if (q.X < p.X || (q.X == p.X && q.Y < p.Y))
        std::swap(p, q);
    if (p.X == q.X)
        return {{{p.X - 3, p.Y + 1}, {p.X + 2, p.Y + 1}, {p.X + 2, q.Y - 2}, {p.X - 3, q.Y - 2}}};
    if (p.Y < q.Y)
        return {{{p.X + 3, p.Y - 1}, {q.X - 2, q.Y - 4}, {q.X - 4, q.Y + 1}, {p.X + 1, p.Y + 4}}};
    return {{{p.X + 2, p.Y - 5}, {q.X - 3, q.Y - 2}, {q.X - 1, q.Y + 3}, {p.X + 4, p.Y}}};
}

QColor PlayerColour(int colorIndex) {
    // The index must be a real one: -1, the colour of no owner, would become a huge subscript, so
    // callers sort it out first.
    const TColor c = PlayerColors[static_cast<std::size_t>(colorIndex)];
    return {c.Red, c.Green, c.Blue};
}

} // namespace

QString ChipText(const TTile& tile) {
    // The text uses the low four bits of Number alone: 21 is written as 5.
    const int number = tile.Number & 15;
    return number == NumberToBeDealt ? QStringLiteral("?") : QString::number(number);
}

int OwnerColour(const TGame& game, int owner) {
    return game.IsSeat(owner) ? game.Player(owner).ColorIndex : -1;
}

TBoardRenderer::TBoardRenderer(qreal scale) : Artwork(scale) {}

QImage TBoardRenderer::NewSurface() const {
    // The size is in device pixels: scale 1.5 gives 834 by 750. The pixel ratio set next lets
    // painters keep to board pixels.
    QImage surface((QSizeF(BoardArea.size()) * Scale()).toSize(), QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(Scale());
    return surface;
}

void TBoardRenderer::Prepare(QPainter& painter) const {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    // BoardArea begins at (-12, -12), so board pixel (0, 0) lands at (12, 12) and the margin
    // becomes drawable.
    painter.translate(-BoardArea.topLeft());
}

void TBoardRenderer::RenderBoard(QImage& surface, const TGame& game, const TBoardLook& look) const {
    QPainter painter(&surface);
    Prepare(painter);
    painter.fillRect(BoardArea, Qt::black);
    for (int c = 0; c < PlayableTileColumns; ++c)
        for (int r = 0; r < PlayableTileRows; ++r)
            PaintTile(painter, game, {c, r}, look.Editor);
    // Without the range test a sum of 0 would match visible tiles whose Number is 0.
    if (look.HighlightYieldingTiles && game.LastDiceSum >= 2 && game.LastDiceSum <= 12) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        for (TPoint tile : PlayableTiles()) {
            const TTile& t = game.Tiles[tile];
            if (t.Number == game.LastDiceSum && t.Visible) {
                const std::array<TPoint, 7> outline = TileOutline(tile);
                QPolygon polygon;
                for (TPoint p : outline)
                    polygon << QPoint(p.X, p.Y);
                // drawPolyline does not close a figure, so the seventh outline point has to return
                // to the first.
                painter.drawPolyline(polygon);
            }
        }
    }
    for (const TRoutePiece& route : game.Routes)
        PaintRoute(painter, game, route);
    for (int a = 0; a < PlayableCornerColumns; ++a)
        for (int b = 0; b < PlayableCornerRows; ++b)
            PaintCorner(painter, game, {a, b});
}

void TBoardRenderer::DrawTile(QImage& surface, const TBoard& map, TPoint tile, bool editor) const {
    QPainter painter(&surface);
    Prepare(painter);
    PaintTile(painter, map, tile, editor);
}

void TBoardRenderer::PaintTile(QPainter& painter, const TBoard& map, TPoint tile, bool editor) const {
    const TTile& t = map.Tiles[tile];
    const TPoint o = TileOrigin(tile);
    // A player sees a hidden tile as tkRandom; the editor sees its real kind, with a further
    // picture laid over it as the mark of a hidden tile.
    painter.drawImage(At(o), Artwork.Picture(TPictureList::Tiles, t.Visible || editor ? t.Kind : tkRandom));
    if (!t.Visible && editor)
        painter.drawImage(At(o), Artwork.Picture(TPictureList::Tiles, 9));

    const QRect chip(o.X + 20, o.Y + 26, ChipSize, ChipSize);
    const TPoint robberAt{o.X + 28, o.Y + 33};
    if (ShowsChip(t, editor)) {
        const QString text = ChipText(t);
        QColor ink = Qt::black;
        // The robber replaces the white disc and the number is written over him in grey. The test
        // for 6 and 8 comes later, so those stay red even under the robber.
        if (t.Robber) {
            DrawPawn(painter, robberAt, -1, PawnRobber);
            ink = QColor(128, 128, 128);
        } else {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::white);
            // Half a pixel inwards on each side keeps the outline, 1 pixel wide, inside the
            // 16-pixel square.
            painter.drawEllipse(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        if (text == QLatin1String("6") || text == QLatin1String("8"))
            ink = QColor(220, 0, 0);
        painter.setFont(ChipFont());
        painter.setPen(ink);
        painter.drawText(chip, Qt::AlignCenter, text);
    } else if (t.Kind != tkSea && t.Robber) {
        // The robber on a tile without a number is the same robber as on any other.
        DrawPawn(painter, robberAt, -1, PawnRobber);
    }

    bool harbourLines = false;
    if (t.Harbor != hkNone && (t.Visible || editor)) {
        const TPoint centre = TileCentre(tile);
        painter.setPen(QPen(Qt::white, 1.5));
        // Lines run just to the corners that name this tile as their harbour. They are drawn
        // before the harbour picture, which covers their inner ends.
        for (TPoint corner : TileCorners(tile))
            if (map.Corners[corner].HarborTile == tile) {
                const TPoint end = CornerPixel(corner);
                painter.drawLine(QPoint(centre.X - 1, centre.Y - 1), QPoint(end.X - 1, end.Y - 1));
                harbourLines = true;
            }
        painter.drawImage(QPointF(o.X + 16, o.Y + 22), Artwork.Picture(TPictureList::Harbors, t.Harbor - 1));
    }
    // With harbour lines on the tile the pirate moves 8 pixels right and 8 down, from (28, 34) to
    // (36, 42).
    if (t.Pirate)
        DrawPawn(painter, harbourLines ? TPoint{o.X + 36, o.Y + 42} : TPoint{o.X + 28, o.Y + 34}, -1,
                 PawnPirate);
}

void TBoardRenderer::PaintRoute(QPainter& painter, const TGame& game, const TRoutePiece& route) const {
    const int colour = OwnerColour(game, route.Owner);
    if (route.IsShip) {
        const TPoint p = CornerPixel(route.Corner1);
        const TPoint q = CornerPixel(route.Corner2);
        // A ship is centred on the side: corners (10, 40) and (30, 28) give (20, 34).
        DrawPawn(painter, {(p.X + q.X) / 2, (p.Y + q.Y) / 2}, colour, PawnShip);
        return;
    }
    const std::array<QPoint, 4> outline = RoadOutline(route.Corner1, route.Corner2);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour < 0 ? QColor(Qt::black) : PlayerColour(colour));
    painter.drawPolygon(outline.data(), static_cast<int>(outline.size()));
}

void TBoardRenderer::PaintCorner(QPainter& painter, const TGame& game, TPoint corner) const {
    const TCorner& c = game.Corners[corner];
    const TPoint at = CornerPixel(corner);
    const int colour = OwnerColour(game, c.Owner);
    // Walls and sabotage are laid over the city from their own flags below, so both special kinds
    // use the plain city picture here.
    const int piece = c.Piece == cpCityWalls || c.Piece == cpSabotagedCity ? cpCity : c.Piece;
    if (piece != cpNothing)
        DrawPawn(painter, at, colour, piece);
    if (c.Sabotaged)
        DrawPawn(painter, at, colour, PawnSabotage);
    if (c.Walls)
        DrawPawn(painter, at, colour, PawnWalls);
}

void TBoardRenderer::DrawPawn(QPainter& painter, TPoint centre, int colorIndex, int image) const {
    const QImage& pawn = Artwork.Pawn(image, colorIndex);
    if (pawn.isNull())
        return;
    // The size must be in board pixels; size() would count device pixels and shift the piece at
    // other scales. Halves are cut: a width of 15 starts 7 left of the centre.
    const QSizeF size = pawn.deviceIndependentSize();
    painter.drawImage(QPointF(centre.X - static_cast<int>(size.width()) / 2,
                              centre.Y - static_cast<int>(size.height()) / 2),
                      pawn);
}

QImage DicePicture(const TArtwork& artwork, int first, int second, int event, bool veldrane) {
    QImage picture((QSizeF(116, 39) * artwork.Scale()).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(artwork.Scale());
    picture.fill(QColor::fromRgb(WindowColour));
    QPainter painter(&picture);
    // Dice pictures go by face: from 0 for the first die, from 6 for the second and from 12 for
    // the event. In a Veldrane game 3, 4 and event 2 use pictures 2, 9 and 13; otherwise the
    // second die shares the first one's pictures.
    painter.drawImage(QPointF(4, 4), artwork.Picture(TPictureList::Dice, first - 1));
    if (veldrane) {
        painter.drawImage(QPointF(40, 4), artwork.Picture(TPictureList::Dice, second + 5));
        painter.drawImage(QPointF(80, 4), artwork.Picture(TPictureList::Dice, event + 11));
    } else {
        painter.drawImage(QPointF(40, 4), artwork.Picture(TPictureList::Dice, second - 1));
    }
    return picture;
}

QImage BarbarianTrackPicture(const TArtwork& artwork, int distance) {
    QImage picture = artwork.Single(TPicture::BarbarianTrack);
    // Painting detaches this image from any data it shares, so the artwork's own track stays
    // without a ship.
    QPainter painter(&picture);
    // A step is 14 pixels: distance 0 puts the ship at 10, distance 7 at 108.
    painter.drawImage(QPointF(distance * 14 + 10, 0),
                      artwork.Picture(TPictureList::Dice, BarbarianShipPicture));
    return picture;
}

QString BarbarianHint(int distance) {
    return distance == 0 ? QStringLiteral("Barbarians attacked this turn!")
                         : QStringLiteral("%1 steps away...").arg(distance);
}

} // namespace kelvo::app
