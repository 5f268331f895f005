#pragma once
// The board: tile grid, corner grid and route pieces, with every neighbour relation between
// tiles, corners and sides and the mapping between board positions and board pixels.

#include "model/record_layout.h"
#include "model/vocabulary.h"

#include <array>
#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvo {

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    auto operator<=>(const TPoint&) const = default;
};
inline constexpr TPoint NoPoint{-1, -1};

// Two 32-bit integers, column then row.
template <> struct TLayout<TPoint> {
    using R = TPoint;
    static constexpr std::size_t Size = 8;
    static constexpr auto Fields = std::tuple{Field("column", 0, &R::X), Field("row", 4, &R::Y)};
};
static_assert(LayoutHasNoGaps<TPoint>());

struct TTile {
    TTileKind Kind = tkSea;
    std::uint8_t Number = 0; // low four bits the dice number, bit 4 the "no sea" mark
    std::int8_t Island = -1;
    THarborKind Harbor = hkNone;
    bool Visible = false;
    bool Robber = false;
    bool Pirate = false;
    bool operator==(const TTile&) const = default;
};
inline constexpr std::uint8_t NoSeaMark = 16;
inline constexpr std::uint8_t NumberToBeDealt = 1;

// The record of a tile in map files and the tiles message.
inline constexpr int TileRecordSize = 7;
template <> struct TLayout<TTile> {
    using R = TTile;
    static constexpr std::size_t Size = TileRecordSize;
    static constexpr auto Fields = std::tuple{
        Field("kind", 0, &R::Kind),
        Field("number", 1, &R::Number),
        Field("island", 2, &R::Island),
        Field("harbor", 3, &R::Harbor),
        Field("visible", 4, &R::Visible),
        Field("robber", 5, &R::Robber),
        Field("pirate", 6, &R::Pirate),
    };
};
static_assert(LayoutHasNoGaps<TTile>());

enum TCornerPiece : std::uint8_t {
    cpNothing,
    cpSettlement,
    cpIslandSettlement,
    cpCity,
    cpCityWalls, // build messages only; a corner never holds it
    cpSabotagedCity,
    cpScienceMetropolis,
    cpTradeMetropolis,
    cpPoliticsMetropolis,
    cpKnight1,
    cpKnight1Active,
    cpKnight2,
    cpKnight2Active,
    cpKnight3,
    cpKnight3Active,
    cpRoad, // build messages only
    cpShip  // build messages only
};

// A settlement, city or metropolis (corner pieces 1..8).
constexpr bool IsBuilding(TCornerPiece piece) {
    return piece >= cpSettlement && piece <= cpPoliticsMetropolis;
}
// Any city where walls are concerned (3..8), and a plain city that may become a metropolis (3, 4).
constexpr bool IsCity(TCornerPiece piece) {
    return piece >= cpCity && piece <= cpPoliticsMetropolis;
}
constexpr bool IsPlainCity(TCornerPiece piece) {
    return piece == cpCity || piece == cpCityWalls;
}
constexpr bool IsKnight(TCornerPiece piece) { return piece >= cpKnight1 && piece <= cpKnight3Active; }

struct TCorner {
    TCornerPiece Piece = cpNothing;
    std::int8_t Owner = -1;
    std::uint8_t Reserved = 0;
    TPoint HarborTile = NoPoint;
    std::uint8_t KnightSlot = 0;
    bool Walls = false;
    bool Sabotaged = false;
    bool operator==(const TCorner&) const = default;
};

// The record of a corner in the corners message, as held in memory. A map file keeps only its
// reserved byte and harbour link (map_file.cpp).
inline constexpr int CornerRecordSize = 14;
template <> struct TLayout<TCorner> {
    using R = TCorner;
    static constexpr std::size_t Size = CornerRecordSize;
    static constexpr auto Fields = std::tuple{
        Field("piece", 0, &R::Piece),
        Field("owner", 1, &R::Owner),
        Field("reserved", 2, &R::Reserved),
        Field("harbor tile", 3, &R::HarborTile),
        Field("knight slot", 11, &R::KnightSlot),
        Field("walls", 12, &R::Walls),
        Field("sabotaged", 13, &R::Sabotaged),
    };
};
static_assert(LayoutHasNoGaps<TCorner>());

struct TRoutePiece {
    TPoint Corner1;
    TPoint Corner2;
    bool IsShip = false;
    std::int32_t Owner = 0;
    bool operator==(const TRoutePiece&) const = default;
};
template <> struct TLayout<TRoutePiece> {
    using R = TRoutePiece;
    static constexpr std::size_t Size = 21;
    static constexpr auto Fields = std::tuple{
        Field("corner 1", 0, &R::Corner1),
        Field("corner 2", 8, &R::Corner2),
        Field("ship", 16, &R::IsShip),
        Field("owner", 17, &R::Owner),
    };
};
static_assert(LayoutHasNoGaps<TRoutePiece>());
// In insertion order; searches scan from the start.
using TRouteList = std::vector<TRoutePiece>;

struct TSide {
    TPoint Corner1;
    TPoint Corner2;
    bool operator==(const TSide&) const = default;
};

// A grid addressed by (column, row) from -1, stored column-major like the files that carry it.
// Access outside the grid throws std::out_of_range; nothing reads past it.
template <typename TRecord, int Columns, int Rows>
class TGrid {
public:
    static constexpr int ColumnCount = Columns;
    static constexpr int RowCount = Rows;
    static constexpr int Size = Columns * Rows;

    static constexpr bool Contains(TPoint p) {
        return p.X >= -1 && p.X < Columns - 1 && p.Y >= -1 && p.Y < Rows - 1;
    }
    // Position of (column, row) in storage order.
    static constexpr int IndexOf(TPoint p) { return (p.X + 1) * Rows + (p.Y + 1); }
    static constexpr TPoint PointAt(int index) { return {index / Rows - 1, index % Rows - 1}; }

    TRecord& operator[](TPoint p) { return Records.at(CheckedIndex(p)); }
    const TRecord& operator[](TPoint p) const { return Records.at(CheckedIndex(p)); }

    std::span<TRecord, Size> All() { return Records; }
    std::span<const TRecord, Size> All() const { return Records; }

    bool operator==(const TGrid&) const = default;

private:
    static std::size_t CheckedIndex(TPoint p) {
        return Contains(p) ? static_cast<std::size_t>(IndexOf(p)) : static_cast<std::size_t>(Size);
    }
    std::array<TRecord, Size> Records{};
};

// A grid's records one after another in storage order.
template <typename TRecord, int Columns, int Rows> struct TWire<TGrid<TRecord, Columns, Rows>> {
    using TRecords = TGrid<TRecord, Columns, Rows>;
    static constexpr std::size_t RecordSize = TWire<TRecord>::Size;
    static constexpr std::size_t Size = TRecords::Size * RecordSize;
    static void Put(const TRecords& grid, std::span<std::uint8_t> out) {
        for (std::size_t i = 0; i < TRecords::Size; ++i)
            TWire<TRecord>::Put(grid.All()[i], out.subspan(i * RecordSize, RecordSize));
    }
    static void Get(std::span<const std::uint8_t> in, TRecords& grid) {
        for (std::size_t i = 0; i < TRecords::Size; ++i)
            TWire<TRecord>::Get(in.subspan(i * RecordSize, RecordSize), grid.All()[i]);
    }
};

using TTileGrid = TGrid<TTile, 11, 11>;    // columns and rows -1..9
using TCornerGrid = TGrid<TCorner, 22, 12>; // columns -1..20, rows -1..10

inline constexpr int PlayableTileColumns = 9;
inline constexpr int PlayableTileRows = 9;
inline constexpr int PlayableCornerColumns = 20;
inline constexpr int PlayableCornerRows = 10;

constexpr bool IsPlayableTile(TPoint t) {
    return t.X >= 0 && t.X < PlayableTileColumns && t.Y >= 0 && t.Y < PlayableTileRows;
}
constexpr bool IsPlayableCorner(TPoint c) {
    return c.X >= 0 && c.X < PlayableCornerColumns && c.Y >= 0 && c.Y < PlayableCornerRows;
}

// The playable tiles column by column, within a column row by row: the order of dealing.
std::vector<TPoint> PlayableTiles();

// "(x, y)", for error texts.
std::string PointText(TPoint p);
// Every value of a tile that later indexes a table must lie inside it: the first one that does
// not, as "tile (x, y) has the unknown ...", or empty.
std::string TileGridError(const TTileGrid& tiles);

// Grid relations: pure functions of their arguments.
std::array<TPoint, 6> TileCorners(TPoint tile);
std::array<TPoint, 6> TileNeighbours(TPoint tile);
std::array<TPoint, 3> CornerNeighbours(TPoint corner);
std::array<TPoint, 3> CornerTiles(TPoint corner);
std::array<TPoint, 2> SideTiles(TPoint c1, TPoint c2);
std::array<TSide, 6> TileSides(TPoint tile);

// Whether two corners are the two ends of one side.
bool AreNeighbours(TPoint a, TPoint b);
// Whether a side, or a piece lying on one, is the side c1-c2, its corners in either order.
constexpr bool OnSide(const TSide& side, TPoint c1, TPoint c2) {
    return (side.Corner1 == c1 && side.Corner2 == c2) || (side.Corner1 == c2 && side.Corner2 == c1);
}
constexpr bool OnSide(const TRoutePiece& piece, TPoint c1, TPoint c2) {
    return OnSide(TSide{piece.Corner1, piece.Corner2}, c1, c2);
}

// Relations that read the tiles or corners.
bool IsCoastSide(const TTileGrid& tiles, TPoint c1, TPoint c2);
int CornerIsland(const TTileGrid& tiles, TPoint corner);
THarborKind CornerHarbor(const TTileGrid& tiles, const TCornerGrid& corners, TPoint corner);

// The route list. A piece matches a side when its corners equal (c1, c2) in either order.
int FindRoute(const TRouteList& list, TPoint c1, TPoint c2, bool* isShip = nullptr);
int FindRouteIndex(const TRouteList& list, TPoint c1, TPoint c2);
bool AddRoute(TRouteList& list, TPoint c1, TPoint c2, int owner, bool isShip);
void RemoveRoute(TRouteList& list, TPoint c1, TPoint c2);
void ClearRoutes(TRouteList& list);

// Board pixels, origin at the top left of the board picture.
inline constexpr int BoardPixelWidth = 596;
inline constexpr int BoardPixelHeight = 532;
inline constexpr int TilePixelWidth = 56;
inline constexpr int TilePixelHeight = 68;

struct TRect {
    int Left, Top, Right, Bottom;
    bool operator==(const TRect&) const = default;
};

TPoint TileOrigin(TPoint tile);
TRect TileRect(TPoint tile);
TPoint TileCentre(TPoint tile);
TPoint CornerPixel(TPoint corner);
// The outline of a tile: its top vertex, then the six further vertices clockwise (back to the top).
std::array<TPoint, 7> TileOutline(TPoint tile);
// An estimate: near the zig-zag between rows it may name the neighbour tile.
TPoint PixelToTile(TPoint pixel);
// Up to two corners within 27 pixels of the point, NoPoint where not filled.
std::array<TPoint, 2> PixelToCorners(TPoint pixel);

} // namespace kelvo
