// Builds the maps that come with the game, through the map editor's own tools, into the folder
// given on the command line: plain.map (3-4 players), large.map (5-6), isles.map (ships needed)
// and veldrane.map (the Veldrane rules).

#include "editor/map_editor.h"
#include "model/map_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// One run of tiles in a row; both end columns belong to it, so {2, 3, 5} is three tiles.
struct TRow {
    int Row;
    int FirstColumn;
    int LastColumn;
};

// A hexagonal island of Random tiles, row by row.
const std::vector<TRow> PlainRows{{2, 3, 5}, {3, 2, 5}, {4, 2, 6}, {5, 2, 5}, {6, 3, 5}};
// 37 tiles in all. MakeLarge turns two into desert, and its tile and number decks hold a card for
// each of the other 35, so a change here changes those strings too.
const std::vector<TRow> LargeRows{{1, 2, 5}, {2, 2, 6}, {3, 1, 6}, {4, 1, 7},
                                  {5, 1, 6}, {6, 2, 6}, {7, 2, 5}};
// PlainRows moved one column to the left. No row goes past column 5, so column 6 stays sea between
// this island and the islets of MakeIsles.
const std::vector<TRow> IslesMainRows{{2, 2, 4}, {3, 1, 4}, {4, 1, 5}, {5, 1, 4}, {6, 2, 4}};

// The editor's click acts with whatever is selected, so island and kind are chosen anew before
// each one. The empty corner list makes it a click on the tile itself, not on a side as in
// PlaceHarbors.
void Place(TMapEditor& editor, TPoint tile, TTileKind kind, int island) {
    editor.SelectIsland(island);
    editor.SelectTileKind(kind);
    editor.Click(tile, {});
}

void PlaceRows(TMapEditor& editor, const std::vector<TRow>& rows, int island) {
    for (const TRow& row : rows)
        for (int column = row.FirstColumn; column <= row.LastColumn; ++column)
            Place(editor, {column, row.Row}, tkRandom, island);
}

// Random harbours on every `step`-th coast side of `island`, walking round it, as long as the
// editor accepts them, until `count` stand.
void PlaceHarbors(TMapEditor& editor, int island, int count, int step) {
    // One coast side of the island: the land tile to click, the side on it, and the direction in
    // which its middle lies from the island's centre.
    struct TCoast {
        double Angle;
        TPoint Land;
        TSide Side;
    };
    std::vector<TCoast> coast;
    // Both start outside the expected pixel range, so the first tile of the island replaces them.
    // With no such tile the coast stays empty and no harbour is placed.
    TPoint low{1 << 20, 1 << 20};
    TPoint high{-1, -1};
    for (const TPoint tile : PlayableTiles()) {
        if (editor.Map.Tiles[tile].Kind == tkSea || editor.Map.Tiles[tile].Island != island)
            continue;
        const TPoint centre = TileCentre(tile);
        low = {std::min(low.X, centre.X), std::min(low.Y, centre.Y)};
        high = {std::max(high.X, centre.X), std::max(high.Y, centre.Y)};
    }
    // The middle of the box round the tile centres, not their average, so a bulge with many tiles
    // on one side does not pull it over.
    const double middleX = (low.X + high.X) / 2.0;
    const double middleY = (low.Y + high.Y) / 2.0;
    for (const TPoint tile : PlayableTiles()) {
        if (editor.Map.Tiles[tile].Kind == tkSea || editor.Map.Tiles[tile].Island != island)
            continue;
        for (const TSide& side : TileSides(tile)) {
            // Sides between two land tiles are left out, so the island's tiles must be laid before
            // its harbours.
            if (!IsCoastSide(editor.Map.Tiles, side.Corner1, side.Corner2))
                continue;
            const TPoint a = CornerPixel(side.Corner1);
            const TPoint b = CornerPixel(side.Corner2);
            coast.push_back(
                {std::atan2((a.Y + b.Y) / 2.0 - middleY, (a.X + b.X) / 2.0 - middleX), tile, side});
        }
    }
    // Tiles were visited in board order; sorting by angle turns their sides into one walk round
    // the island, which is what makes `step` a distance along the coast.
    std::ranges::sort(coast, [](const TCoast& x, const TCoast& y) { return x.Angle < y.Angle; });
    editor.SelectHarbor(hkRandom);
    int placed = 0;
    std::size_t next = 0;
    // A single walk round: when the coast runs out first, fewer than `count` harbours stand and
    // the caller is not told.
    while (next < coast.size() && placed < count) {
        const TCoast& candidate = coast[next];
        // A refused side is too close to the last harbour: the next one along may do.
        if (editor.Click(candidate.Land, {candidate.Side.Corner1, candidate.Side.Corner2}).BoardChanged) {
            ++placed;
            // With a step of 3, a harbour on side 0 leads to side 3; if that is refused, side 4 is
            // tried, and success there leads on to side 7.
            next += static_cast<std::size_t>(step);
        } else {
            ++next;
        }
    }
}

// Replaces a whole deck with one card per letter, A being 1, B 2 and so on: "AAB" gives the cards
// 1, 1, 2 and a count of 3. The string must fit into Cards.
void SetDeck(TMap& map, int kind, const std::string& letters) {
    TDeck& deck = map.Decks[kind];
    deck = TDeck{};
    deck.Count = static_cast<std::uint8_t>(letters.size());
    for (std::size_t i = 0; i < letters.size(); ++i)
        deck.Cards[i] = static_cast<std::uint8_t>(letters[i] - 'A' + 1);
}

bool Save(TMapEditor& editor, const std::string& folder, const char* file) {
    const TFileResult saved = editor.Save(folder + "/" + file);
    if (!saved.Accepted())
        std::fprintf(stderr, "%s\n", saved.Message.c_str());
    return saved.Accepted();
}

// Makes both plain.map and veldrane.map: the board is the same, while the rule flag, the winning
// score, the description and the file name differ. It sets no decks, so those a new TMap starts
// with are used.
bool MakePlain(const std::string& folder, const char* file, const char* description, bool veldrane) {
    TMap map;
    TMapEditor editor(map);
    PlaceRows(editor, PlainRows, 0);
    // PlaceRows has already laid this tile as Random; the later click makes the middle of the
    // island desert, leaving 18 Random tiles.
    Place(editor, {4, 4}, tkDesert, 0);
    PlaceHarbors(editor, 0, 9, 3);
    map.GameRules.Description = description;
    // Two friends alone can play too.
    map.GameRules.MinPlayers = 2;
    map.GameRules.MaxPlayers = 4;
    map.GameRules.VeldraneRules = veldrane;
    map.GameRules.MaxScore = veldrane ? 13 : 10;
    return Save(editor, folder, file);
}

bool MakeLarge(const std::string& folder) {
    TMap map;
    TMapEditor editor(map);
    PlaceRows(editor, LargeRows, 0);
    Place(editor, {3, 4}, tkDesert, 0);
    Place(editor, {5, 4}, tkDesert, 0);
    PlaceHarbors(editor, 0, 11, 3);
    // Seven each of five kinds, 35 cards for 35 Random tiles. The number deck below also has 35,
    // and the harbour deck has 11 for the 11 harbours asked for above.
    SetDeck(map, dkTile, "DDDDDDDEEEEEEEFFFFFFFGGGGGGGHHHHHHH");
    SetDeck(map, dkNumber, "AABBBBCCCCDDDDEEEEFFFFGGGGHHHHIIIIJ");
    SetDeck(map, dkHarbors, "AAAAABCDEFF");
    map.GameRules.Description = "Kelvo for five or six";
    map.GameRules.MinPlayers = 5;
    map.GameRules.MaxPlayers = 6;
    map.GameRules.MaxScore = 10;
    return Save(editor, folder, "large.map");
}

bool MakeIsles(const std::string& folder) {
    TMap map;
    TMapEditor editor(map);
    PlaceRows(editor, IslesMainRows, 0);
    Place(editor, {3, 4}, tkDesert, 0);
    PlaceHarbors(editor, 0, 7, 3);
    struct TFixed {
        TPoint Tile;
        TTileKind Kind;
        int Number;
        int Island;
    };
    // Two islets of three tiles with fixed kinds and numbers. They carry island numbers 1 and 2,
    // apart from the main island's 0.
    for (const TFixed& fixed :
         {TFixed{{7, 1}, tkGold, 4, 1}, TFixed{{7, 2}, tkForest, 10, 1}, TFixed{{8, 2}, tkMountains, 9, 1},
          TFixed{{7, 6}, tkMeadow, 3, 2}, TFixed{{7, 7}, tkHills, 11, 2}, TFixed{{8, 7}, tkPlains, 5, 2}}) {
        Place(editor, fixed.Tile, fixed.Kind, fixed.Island);
        // The number belongs to a tile that already has its kind, so it is set after Place.
        editor.SetDiceValue(fixed.Tile, fixed.Number);
    }
    SetDeck(map, dkHarbors, "AAABCDE");
    map.GameRules.Description = "Kelvo isles";
    map.GameRules.ShipsAllowed = true;
    map.GameRules.NewIslandBonus = true;
    map.GameRules.MinPlayers = 3;
    map.GameRules.MaxPlayers = 4;
    map.GameRules.MaxScore = 12;
    return Save(editor, folder, "isles.map");
}

} // namespace
} // namespace kelvo

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_maps FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The chain stops at the first map that cannot be saved; maps written before it stay in the
    // folder.
    const bool made = kelvo::MakePlain(folder, "plain.map", "Kelvo", false) && kelvo::MakeLarge(folder) &&
                      kelvo::MakeIsles(folder) &&
                      kelvo::MakePlain(folder, "veldrane.map", "Kelvo with Veldrane", true);
    return made ? 0 : 1;
}
