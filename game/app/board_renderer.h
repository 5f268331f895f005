#pragma once
// The board drawn from the game state onto an image: tiles, number chips, harbours, routes,
// pieces, robber and pirate, and the outlines of yielding tiles; also the dice picture and the
// barbarian track of the command bar. Board pixels are the logical coordinates at every scale.

#include "app/artwork.h"
#include "model/game.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace kelvo::app {

// Pieces on the outermost corners stand half off the tiles, so the drawn area reaches this far
// beyond them.
inline constexpr int BoardMargin = 12;
// The tiles reach 532 x 476 board pixels; the area shown adds the margin all round.
inline constexpr QRect BoardArea{-BoardMargin, -BoardMargin, 532 + 2 * BoardMargin, 476 + 2 * BoardMargin};

struct TBoardLook {
    bool Editor = false; // the map editor shows what hidden tiles hold
    bool HighlightYieldingTiles = false;
};

class TBoardRenderer {
public:
    // `scale`: device pixels per board pixel.
    explicit TBoardRenderer(qreal scale);

    qreal Scale() const { return Artwork.Scale(); }
    // A surface of BoardArea at this scale.
    QImage NewSurface() const;

    // The whole board, over black.
    void RenderBoard(QImage& surface, const TGame& game, const TBoardLook& look) const;
    // One tile onto the surface; the map editor redraws a tile it changed.
    void DrawTile(QImage& surface, const TBoard& map, TPoint tile, bool editor) const;

private:
    // Board pixels on a painter of a surface.
    void Prepare(QPainter& painter) const;
    void PaintTile(QPainter& painter, const TBoard& map, TPoint tile, bool editor) const;
    void PaintRoute(QPainter& painter, const TGame& game, const TRoutePiece& route) const;
    void PaintCorner(QPainter& painter, const TGame& game, TPoint corner) const;
    // A piece centred on a board pixel, in the colour of PlayerColors[colorIndex], black for -1.
    void DrawPawn(QPainter& painter, TPoint centre, int colorIndex, int image) const;

    TArtwork Artwork;
};

// What a tile's number chip says: its number, "?" for one still to be dealt.
QString ChipText(const TTile& tile);

// The colour index of a corner's or route's owner: -1 (black) for a seat nobody holds.
int OwnerColour(const TGame& game, int owner);

// The window colour behind the dice and around the board.
inline constexpr QRgb WindowColour = 0xff8080ff;

// The last dice, 116 x 39: the white and the red die, and the event die in a Veldrane game.
QImage DicePicture(const TArtwork& artwork, int first, int second, int event, bool veldrane);
// The barbarian track, 130 x 32, with the ship `distance` steps from the island.
QImage BarbarianTrackPicture(const TArtwork& artwork, int distance);
// "%d steps away...", or the attack when the ship has arrived.
QString BarbarianHint(int distance);

} // namespace kelvo::app
