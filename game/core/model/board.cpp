/*
 * Works out by plain arithmetic how the tiles, corners and sides of a hexagonal board relate,
 * where they lie in pixels, and which route piece lies on a side. Odd rows sit half a tile to the
 * right, so corner columns count half tiles and the parity of column and row tells which way a
 * corner points. CornerTiles underlies the side, coast and island answers, TileCorners and
 * CornerPixel the click lookup. Nothing is kept between calls: grids and route lists belong to the
 * caller.
 */
#include "model/board.h"

#include <algorithm>

namespace kelvo {

namespace {

bool IsOdd(int v) { return (v & 1) != 0; } // -1 counts as odd


} // namespace

std::string PointText(TPoint p) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about prepending to a temporary.
    std::string text = "(";
    text += std::to_string(p.X);
    text += ", ";
    text += std::to_string(p.Y);
    text += ")";
    return text;
}

// Border tiles are checked too, since CornerTiles names them for corners at the board's edge.
std::string TileGridError(const TTileGrid& tiles) {
    for (int i = 0; i < TTileGrid::Size; ++i) {
        const TTile& tile = tiles.All()[static_cast<std::size_t>(i)];
        std::string where = "tile ";
        where += PointText(TTileGrid::PointAt(i));
        if (tile.Kind >= TileKindCount)
            return where + " has the unknown kind " + std::to_string(tile.Kind);
        if (tile.Harbor >= HarborKindCount)
            return where + " has the unknown harbor " + std::to_string(tile.Harbor);
        if (tile.Island < -1 || tile.Island > 9)
            return where + " has the unknown island " + std::to_string(tile.Island);
    }
    return {};
}

std::vector<TPoint> PlayableTiles() {
    std::vector<TPoint> tiles;
    tiles.reserve(PlayableTileColumns * PlayableTileRows);
    for (int col = 0; col < PlayableTileColumns; ++col)
        for (int row = 0; row < PlayableTileRows; ++row)
            tiles.push_back({col, row});
    return tiles;
}

// Clockwise from the upper left: tile (2, 3) has a = 5, so its corners run (5, 3), (6, 3), (7, 3),
// (7, 4), (6, 4), (5, 4).
std::array<TPoint, 6> TileCorners(TPoint tile) {
    const int a = 2 * tile.X + (tile.Y & 1);
    const int r = tile.Y;
    return {{{a, r}, {a + 1, r}, {a + 2, r}, {a + 2, r + 1}, {a + 1, r + 1}, {a, r + 1}}};
}

// Clockwise from the upper left, so entry i lies across side i of TileSides. The upper pair of (2,
// 3) is (2, 2), (3, 2); that of (2, 2), in an even row, is (1, 1), (2, 1).
std::array<TPoint, 6> TileNeighbours(TPoint tile) {
    const int col = tile.X;
    const int row = tile.Y;
    const int left = IsOdd(row) ? col : col - 1;
    const int right = IsOdd(row) ? col + 1 : col;
    return {{{left, row - 1}, {right, row - 1}, {col + 1, row}, {right, row + 1}, {left, row + 1}, {col - 1, row}}};
}

std::array<TPoint, 3> CornerNeighbours(TPoint corner) {
    const int a = corner.X;
    const int b = corner.Y;
    // Unequal parity means the third side runs up, equal parity down: (6, 3) leads to (6, 2), and
    // (6, 2) back to (6, 3).
    const TPoint vertical = IsOdd(a) != IsOdd(b) ? TPoint{a, b - 1} : TPoint{a, b + 1};
    return {{{a - 1, b}, {a + 1, b}, vertical}};
}

// The inverse of TileCorners: (6, 3) gives (2, 2), (3, 2), (2, 3). For a playable corner all three
// lie inside the tile grid, border included.
std::array<TPoint, 3> CornerTiles(TPoint corner) {
    const int a = corner.X;
    const int b = corner.Y;
    const int k = a / 2;
    if (IsOdd(a))
        return IsOdd(b) ? std::array<TPoint, 3>{{{k, b - 1}, {k - 1, b}, {k, b}}}
                        : std::array<TPoint, 3>{{{k - 1, b - 1}, {k, b - 1}, {k, b}}};
    return IsOdd(b) ? std::array<TPoint, 3>{{{k - 1, b - 1}, {k, b - 1}, {k - 1, b}}}
                    : std::array<TPoint, 3>{{{k - 1, b - 1}, {k - 1, b}, {k, b}}};
}

bool AreNeighbours(TPoint a, TPoint b) {
    const auto neighbours = CornerNeighbours(a);
    return std::ranges::find(neighbours, b) != neighbours.end();
}

// The two ends of a side share exactly two tiles, listed in the order of CornerTiles(c1). Other
// pairs may leave NoPoint entries.
std::array<TPoint, 2> SideTiles(TPoint c1, TPoint c2) {
    std::array<TPoint, 2> result{NoPoint, NoPoint};
    std::size_t filled = 0;
    const auto second = CornerTiles(c2);
    for (TPoint tile : CornerTiles(c1))
        if (filled < result.size() && std::ranges::find(second, tile) != second.end())
            result[filled++] = tile;
    return result;
}

std::array<TSide, 6> TileSides(TPoint tile) {
    const auto c = TileCorners(tile);
    std::array<TSide, 6> sides;
    for (std::size_t i = 0; i < c.size(); ++i)
        sides[i] = {c[i], c[(i + 1) % c.size()]};
    return sides;
}

bool IsCoastSide(const TTileGrid& tiles, TPoint c1, TPoint c2) {
    // NoPoint is a position inside the grid, so an unfilled entry reads the border tile (-1, -1)
    // instead of throwing.
    const auto [t1, t2] = SideTiles(c1, c2);
    return (tiles[t1].Kind == tkSea) != (tiles[t2].Kind == tkSea);
}

// The first land tile in CornerTiles order decides, even if another one carries a different
// island.
int CornerIsland(const TTileGrid& tiles, TPoint corner) {
    for (TPoint t : CornerTiles(corner))
        if (tiles[t].Kind != tkSea)
            return tiles[t].Island;
    return -1;
}

THarborKind CornerHarbor(const TTileGrid& tiles, const TCornerGrid& corners, TPoint corner) {
    const TPoint harborTile = corners[corner].HarborTile;
    // NoPoint would pass as a border tile of the grid; the playable check turns it into hkNone.
    return IsPlayableTile(harborTile) ? tiles[harborTile].Harbor : hkNone;
}

// For an empty side the result is -1 and *isShip keeps its old value.
int FindRoute(const TRouteList& list, TPoint c1, TPoint c2, bool* isShip) {
    const int index = FindRouteIndex(list, c1, c2);
    if (index < 0)
        return -1;
    if (isShip)
        *isShip = list[static_cast<std::size_t>(index)].IsShip;
    return list[static_cast<std::size_t>(index)].Owner;
}

int FindRouteIndex(const TRouteList& list, TPoint c1, TPoint c2) {
    const auto it = std::ranges::find_if(list, [&](const TRoutePiece& p) { return OnSide(p, c1, c2); });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A side holds one piece, whoever owns it and whether road or ship. That c1 and c2 are neighbours
// is not checked here.
bool AddRoute(TRouteList& list, TPoint c1, TPoint c2, int owner, bool isShip) {
    if (FindRouteIndex(list, c1, c2) >= 0)
        return false;
    list.push_back({c1, c2, isShip, owner});
    return true;
}

void RemoveRoute(TRouteList& list, TPoint c1, TPoint c2) {
    const int index = FindRouteIndex(list, c1, c2);
    // Erasing moves the later pieces down one place, so indexes found earlier may no longer fit.
    if (index >= 0)
        list.erase(list.begin() + index);
}

void ClearRoutes(TRouteList& list) { list.clear(); }

// Rows are 51 pixels apart but tiles 68 high, so they overlap by 17. Tile (2, 3) starts at (140,
// 153).
TPoint TileOrigin(TPoint tile) {
    return {tile.X * 56 + (IsOdd(tile.Y) ? 28 : 0), tile.Y * 51};
}

TRect TileRect(TPoint tile) {
    const TPoint o = TileOrigin(tile);
    return {o.X, o.Y, o.X + TilePixelWidth, o.Y + TilePixelHeight};
}

TPoint TileCentre(TPoint tile) {
    const TPoint o = TileOrigin(tile);
    return {o.X + 28, o.Y + 34};
}

TPoint CornerPixel(TPoint corner) {
    // Equal parity marks a corner 17 pixels below the start of its row: (5, 3) is at (140, 170),
    // (6, 3) at (168, 153).
    const bool sameParity = IsOdd(corner.X) == IsOdd(corner.Y);
    return {corner.X * 28, corner.Y * 51 + (sameParity ? 17 : 0)};
}

std::array<TPoint, 7> TileOutline(TPoint tile) {
    // The steps add up to zero, which brings the seventh point back to the first.
    constexpr std::array<TPoint, 6> steps{{{28, 17}, {0, 34}, {-28, 17}, {-28, -17}, {0, -34}, {28, -17}}};
    std::array<TPoint, 7> outline;
    outline[0] = {(2 * tile.X + (tile.Y & 1)) * 28 + 28, tile.Y * 51};
    for (std::size_t i = 0; i < steps.size(); ++i)
        outline[i + 1] = {outline[i].X + steps[i].X, outline[i].Y + steps[i].Y};
    return outline;
}

TPoint PixelToTile(TPoint pixel) {
    // The lowest 17 pixels of a tile already count as the next row. Pixel (168, 187), the centre
    // of (2, 3), gives row 3 and 142 / 28 = 5, 5 / 2 = 2. The result is not clamped to the board.
    const int row = pixel.Y / 51;
    const int col = IsOdd(row) ? ((pixel.X - 26) / 28) / 2 : ((pixel.X + 2) / 28) / 2;
    return {col, row};
}

std::array<TPoint, 2> PixelToCorners(TPoint pixel) {
    constexpr int CatchRadiusSquared = 729; // 27 pixels, exclusive
    std::array<TPoint, 2> result{NoPoint, NoPoint};
    std::size_t filled = 0;
    for (TPoint corner : TileCorners(PixelToTile(pixel))) {
        const TPoint at = CornerPixel(corner);
        const int dx = at.X - pixel.X;
        const int dy = at.Y - pixel.Y;
        // Corners that are not neighbours lie at least 56 pixels apart, so no more than two can
        // match. They come in TileCorners order, not nearest first: (42, 9) gives (1, 0), then (2,
        // 0).
        if (filled < result.size() && dx * dx + dy * dy < CatchRadiusSquared)
            result[filled++] = corner;
    }
    return result;
}

} // namespace kelvo
