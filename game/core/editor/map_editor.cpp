/*
 * Turns clicks on the board into edits: the Select methods set the tool and its choice, Click
 * passes the click to that tool's method, and the result says what to redraw or which refusal to
 * show. A harbour is stored twice, as a kind on its sea tile and as a link to that tile on two
 * corners, and the placing methods change both together. Edits go straight into the caller's board
 * and clear MapSaved, which a successful Load or Save sets again.
 */
#include "editor/map_editor.h"

#include <filesystem>

namespace kelvo {

namespace {

constexpr std::int8_t SeaIsland = -1; // 255 in the files
constexpr int FirstDefaultIslands = 4;

bool IsCorner(TPoint corner) {
    return corner != NoPoint && TCornerGrid::Contains(corner);
}

} // namespace

std::string IslandCaption(int island) {
    return "Island " + std::to_string(island) + (island < FirstDefaultIslands ? " (Default)" : "");
}

// Whatever the caller's board and decks held is replaced by a new board and reset decks. MapSaved
// stays true, as there is nothing of the player's to lose yet.
TMapEditor::TMapEditor(TBoard& board, TDecks& decks) : Map(board), Decks(decks) {
    NewBoard(Map);
    ResetDecks(Decks);
}

void TMapEditor::SelectTileKind(TTileKind kind) {
    Tool = TEditorTool::Tiles;
    SelectedKind = kind;
}

void TMapEditor::SelectHarbor(THarborKind kind) {
    Tool = TEditorTool::Harbor;
    SelectedHarbor = kind;
}

void TMapEditor::SelectIsland(int island) {
    Tool = TEditorTool::Island;
    SelectedIsland = island;
}

TEditResult TMapEditor::Click(TPoint tile, const std::array<TPoint, 2>& corners) {
    // The tile tools index the grid without a check of their own, so tiles outside the playable
    // area must stop here.
    if (!IsPlayableTile(tile))
        return {};
    switch (Tool) {
    case TEditorTool::Tiles:
        return PlaceTile(tile);
    case TEditorTool::Harbor:
        return PlaceHarbor(corners);
    case TEditorTool::Island:
        return MarkIsland(tile);
    }
    return {};
}

// Frees only the corners that name this tile; a corner serving a neighbouring sea tile keeps its
// link. Corners outside the grid are skipped before they are used as an index.
void TMapEditor::UnlinkHarborOf(TPoint seaTile) {
    for (const TPoint corner : TileCorners(seaTile))
        if (TCornerGrid::Contains(corner) && Map.Corners[corner].HarborTile == seaTile)
            Map.Corners[corner].HarborTile = NoPoint;
}

TEditResult TMapEditor::PlaceTile(TPoint tile) {
    TTile& placed = Map.Tiles[tile];
    placed.Kind = SelectedKind;
    placed.Island = static_cast<std::int8_t>(SelectedIsland);
    // Any placement removes the tile's harbour, even sea placed on sea. The corner links have to
    // go with it, or they would name a tile that has no harbour.
    placed.Harbor = hkNone;
    UnlinkHarborOf(tile);
    // Sea overrides the selected island set above and leaves the number byte alone. For other
    // kinds only the mark's bit changes, so a dice value set earlier survives a change of kind.
    if (SelectedKind == tkSea)
        placed.Island = SeaIsland;
    else if (PlaceNoSea)
        placed.Number |= NoSeaMark;
    else
        placed.Number &= static_cast<std::uint8_t>(~NoSeaMark);
    placed.Visible = PlaceVisible;
    MapSaved = false;
    return {.TileChanged = true, .BoardChanged = false, .Refusal = {}};
}

// A sea tile serves one harbour: linking a new side first unlinks the corners of its old one.
TEditResult TMapEditor::PlaceHarbor(const std::array<TPoint, 2>& corners) {
    const auto [first, second] = corners;
    if (!IsCorner(first) || !IsCorner(second) || !IsCoastSide(Map.Tiles, first, second))
        return {};
    // Both corners must be free or belong to the same harbour, which may then be replaced or
    // removed. If one is free and the other linked, or they name different tiles, the side would
    // share a corner with another harbour.
    if (Map.Corners[first].HarborTile != Map.Corners[second].HarborTile)
        return {.TileChanged = false, .BoardChanged = false, .Refusal = HarborTooCloseMessage};
    const std::array<TPoint, 2> tiles = SideTiles(first, second);
    if (SelectedHarbor == hkNone) {
        // Clearing both tiles of the side saves finding out which one is the sea.
        for (const TPoint tile : tiles) {
            Map.Tiles[tile].Harbor = hkNone;
            UnlinkHarborOf(tile);
        }
    } else {
        // The side has passed IsCoastSide, so if the first tile is not sea the second is taken to
        // be.
        const TPoint sea = Map.Tiles[tiles[0]].Kind == tkSea ? tiles[0] : tiles[1];
        // This has to come before the new links are set: they name the same tile, so unlinking
        // afterwards would clear them too.
        UnlinkHarborOf(sea);
        Map.Tiles[sea].Harbor = SelectedHarbor;
        Map.Corners[first].HarborTile = sea;
        Map.Corners[second].HarborTile = sea;
    }
    MapSaved = false;
    return {.TileChanged = false, .BoardChanged = true, .Refusal = {}};
}

TEditResult TMapEditor::MarkIsland(TPoint tile) {
    // A sea tile keeps its island value, whichever island is selected.
    if (Map.Tiles[tile].Kind != tkSea)
        Map.Tiles[tile].Island = static_cast<std::int8_t>(SelectedIsland);
    MapSaved = false;
    return {};
}

void TMapEditor::SetDiceValue(TPoint tile, int value) {
    if (!IsPlayableTile(tile))
        return;
    Map.Tiles[tile].Number = static_cast<std::uint8_t>(value);
    MapSaved = false;
}

void TMapEditor::ToggleVisible(TPoint tile) {
    if (!IsPlayableTile(tile))
        return;
    Map.Tiles[tile].Visible = !Map.Tiles[tile].Visible;
    MapSaved = false;
}

std::string TMapEditor::CellStatus(TPoint tile, TPoint corner) {
    return "cell: (" + std::to_string(tile.X) + "," + std::to_string(tile.Y) + ")    point: (" +
           std::to_string(corner.X) + "," + std::to_string(corner.Y) + ")";
}

std::string TMapEditor::TileStatus(TPoint tile) const {
    // This covers the whole grid, including the last column and row that clicks ignore.
    if (!TTileGrid::Contains(tile))
        return {};
    const TTile& shown = Map.Tiles[tile];
    const bool noSea = shown.Kind == tkRandom && (shown.Number & NoSeaMark) != 0;
    // The cast to an unsigned byte makes a sea tile's -1 read as 255.
    return "island:" + std::to_string(static_cast<std::uint8_t>(shown.Island)) +
           ", visible:" + std::to_string(shown.Visible ? 1 : 0) + (noSea ? ", no sea" : "");
}

std::string TMapEditor::Caption() const {
    return MapFileName.empty() ? "Map editor"
                               : "Editor: " + std::filesystem::path(MapFileName).filename().string();
}

void TMapEditor::Clear() {
    NewBoard(Map);
    ResetDecks(Decks);
    MapFileName.clear();
    MapSaved = false;
}

TFileResult TMapEditor::Load(const std::string& fileName) {
    // Reading into a separate map means a refused file leaves the board, decks, name and saved
    // state as they were.
    TMap read;
    const TFileResult loaded = LoadMap(read, fileName);
    if (loaded.Accepted()) {
        // Map refers to the board part only, so this assignment does not bring the decks along;
        // they are copied on their own.
        Map = read;
        Decks = read.Decks;
        MapFileName = fileName;
        MapSaved = true;
    }
    return loaded;
}

TFileResult TMapEditor::Save(const std::string& fileName) {
    TMap written{Map, Decks};
    const TFileResult saved = SaveMap(written, fileName);
    // After a failed save the old name and saved state stay, so unsaved changes are still asked
    // about.
    if (saved.Accepted()) {
        MapFileName = fileName;
        MapSaved = true;
    }
    return saved;
}

std::string TMapEditor::SaveAsSuggestion() const {
    return MapFileName.empty() ? Map.GameRules.Description
                               : std::filesystem::path(MapFileName).filename().string();
}

} // namespace kelvo
