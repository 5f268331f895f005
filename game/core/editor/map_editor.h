#pragma once
// The map editor's model: the tools that edit a map by clicks on the board, the dice-value menu,
// the status lines, and the map's file with its saved state. Its window shows this and forwards
// the player's clicks; nothing here knows of windows.

#include "model/map.h"
#include "model/map_file.h"

#include <array>
#include <string>

namespace kelvo {

enum class TEditorTool { Tiles, Harbor, Island };

inline constexpr int IslandChoiceCount = 10;
inline constexpr char HarborTooCloseMessage[] = "Harbor to close to another one.";
inline constexpr char UnsavedCloseQuestion[] = "This map is not saved. Do you wish to close it anyway?";
inline constexpr char UnsavedDropQuestion[] = "This map is not saved. Do you wish to drop your changes?";

// The harbour list's rows: "None" and "Random" first, then the kinds in their order.
inline constexpr std::array<THarborKind, HarborKindCount> HarborListOrder{
    hkNone, hkRandom, hkThreeToOne, hkGrain, hkBricks, hkWood, hkWool, hkOre};

// The island drop-down's captions; the index is the island number.
std::string IslandCaption(int island);

// What a click changed, for the window to redraw, and a refusal to show.
struct TEditResult {
    bool TileChanged = false;
    bool BoardChanged = false;
    std::string Refusal;
};

class TMapEditor {
public:
    // Edits a board and its decks in place: a window shows the board as it changes.
    TMapEditor(TBoard& board, TDecks& decks);
    explicit TMapEditor(TMap& map) : TMapEditor(map, map.Decks) {}

    TBoard& Map;
    TDecks& Decks;
    std::string MapFileName;
    // False from any change until the map is saved or another is loaded: nothing edited is lost
    // without the player being asked first.
    bool MapSaved = true;

    TEditorTool Tool = TEditorTool::Tiles;
    TTileKind SelectedKind = tkRandom;
    THarborKind SelectedHarbor = hkNone;
    int SelectedIsland = 0;
    bool PlaceVisible = true;
    bool PlaceNoSea = false;

    void SelectTileKind(TTileKind kind);
    void SelectHarbor(THarborKind kind);
    void SelectIsland(int island);
    // "No sea" is offered only for Random tiles.
    bool NoSeaOffered() const { return SelectedKind == tkRandom; }

    // A click with the chosen tool on `tile`, the pointer nearest to `corners` (the second may be
    // NoPoint). Tiles in the last column and row are outside the map and ignored.
    TEditResult Click(TPoint tile, const std::array<TPoint, 2>& corners);
    // The dice-value menu: 2..12, or NumberToBeDealt for "Random"; the whole byte, so the "No sea"
    // mark goes too.
    void SetDiceValue(TPoint tile, int value);
    void ToggleVisible(TPoint tile);
    // The rules or a deck were confirmed in their dialogs.
    void MarkChanged() { MapSaved = false; }

    // "cell: (%d,%d)    point: (%d,%d)" and "island:%d, visible:%d%s".
    static std::string CellStatus(TPoint tile, TPoint corner);
    std::string TileStatus(TPoint tile) const;
    std::string Caption() const;

    // A new empty map that is not saved anywhere yet: the next "Save" asks for a file.
    void Clear();
    TFileResult Load(const std::string& fileName);
    TFileResult Save(const std::string& fileName);
    // What "Save as" offers: the file's name, else the map's description.
    std::string SaveAsSuggestion() const;

private:
    TEditResult PlaceTile(TPoint tile);
    TEditResult PlaceHarbor(const std::array<TPoint, 2>& corners);
    TEditResult MarkIsland(TPoint tile);
    void UnlinkHarborOf(TPoint seaTile);
};

} // namespace kelvo
