/*
 * Checks how maps are saved, loaded and converted in memory, against a fixed image of 5285 bytes.
 * TileAt, CornerAt and DeckAt turn board positions into byte positions, so tests can inspect or
 * damage one field. VariedMap fills what an image stores, while PlayedMap adds game state that
 * must not survive on the corners. The MapFiles tests go through real files in a temporary
 * directory, and the later ones call EncodeMap, DecodeMap, CornerFromMap and NewMap directly. A
 * recurring rule is that a refused load leaves the target map exactly as it was.
 */
#include "model/map_file.h"

#include "support/island_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using P = TPoint;
using TBytes = std::vector<std::uint8_t>;

// Columns and rows run from -1 to 9, hence the + 1. A tile takes 7 bytes and a column of 11 tiles
// 77. Tile (-1, -1) sits at 70, right behind the rules record, and tile (9, 9) at 70 + 770 + 70 =
// 910, so the tiles end at 917.
std::size_t TileAt(int c, int r) {
    return static_cast<std::size_t>(70 + (c + 1) * 77 + (r + 1) * 7);
}
// The first index runs from -1 to 20 and the second from -1 to 10. A corner takes 14 bytes, and 12
// of them make 168. The last corner, (20, 10), starts at 917 + 3528 + 154 = 4599 and ends where
// the decks begin, at 4613.
std::size_t CornerAt(int a, int b) {
    return static_cast<std::size_t>(917 + (a + 1) * 168 + (b + 1) * 14);
}
// Deck kinds count from 1. Each deck takes 96 bytes, one for the count and 95 for cards, so deck 7
// starts at 5189 and ends at 5285, the size of the image.
std::size_t DeckAt(int kind) {
    return static_cast<std::size_t>(4613 + (kind - 1) * 96);
}

// A map that uses every stored field with values away from the defaults.
TMap VariedMap() {
    TMap map = sample::IslandMap();
    map.GameRules.Description = "Varied";
    map.GameRules.ShipsAllowed = true;
    map.GameRules.NoAdjacentSixEight = false;
    map.GameRules.Roads = 0;
    map.GameRules.Reserved57 = {7, 8};
    map.GameRules.Reserved67 = {9, 10, 11};
    // The initialisers begin with kind, number, island, harbour and visible. NoSeaMark is combined
    // with the number, so a single byte has to carry both through the file.
    map.Tiles[{3, 2}] = {tkRandom, NoSeaMark | NumberToBeDealt, 9, hkNone, false, false, false};
    map.Tiles[{4, 2}] = {tkMountains, NoSeaMark | 11, 4, hkNone, true, true, false};
    map.Tiles[{5, 2}] = {tkGold, 6, 2, hkNone, false, false, false};
    // Island -1 is stored in one byte as 255.
    map.Tiles[{0, 0}] = {tkSea, 0, -1, hkRandom, true, false, true};
    map.Tiles[{-1, 9}] = {tkHills, 3, 1, hkOre, false, true, true};
    map.Tiles[{8, 8}] = {tkRandom, 12, 0, hkWool, true, false, false};
    map.Corners[{0, 0}].Reserved = 0xC3;
    // This corner and the next are the first and last of the grid, where a wrong stride or a
    // missed border row would show.
    map.Corners[{-1, -1}].HarborTile = {9, -1};
    // Coordinates far off the board prove that all four bytes and the sign are kept: 123456 is
    // stored as 40 E2 01 00 and -7 as F9 FF FF FF.
    map.Corners[{20, 10}] = {.Reserved = 1, .HarborTile = {123456, -7}};
    map.Decks[dkPolitics] = {};
    map.Decks[dkTrade].Count = 1;
    // 95 cards fill the deck to its capacity. The values cycle through 1 to 10, so the last card,
    // at index 94, is 5. They have to stay in that range because loading refuses a number card of
    // 11.
    map.Decks[dkNumber].Count = 95;
    for (std::size_t i = 0; i < 95; ++i)
        map.Decks[dkNumber].Cards[i] = static_cast<std::uint8_t>(1 + i % 10);
    return map;
}

// The state a map is in after a game: pieces with owners, walls, knights and the robber.
TMap PlayedMap() {
    // Used in two ways. As the target of a load it shows that success clears the old pieces and
    // refusal keeps them, and as the map being saved it shows that the pieces are not written.
    TMap map = sample::IslandMap();
    map.Corners[{6, 4}] = {.Piece = cpCity, .Owner = 2, .HarborTile = {3, 3}, .Walls = true};
    map.Corners[{7, 4}] = {.Piece = cpSabotagedCity, .Owner = 0, .Sabotaged = true};
    map.Corners[{8, 5}] = {.Piece = cpKnight3Active, .Owner = 7, .KnightSlot = 6};
    map.Tiles[{4, 3}].Robber = true;
    return map;
}

// Gives each test its own empty directory, so file names can be reused between tests without
// meeting.
class MapFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tv_map_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
        // Afterwards pattern holds the name of the directory it created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    // Removes whole trees, which the failed-save test needs because it creates a directory inside
    // Dir.
    void TearDown() override { fs::remove_all(Dir); }

    std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

    // A file that cannot be opened gives an empty vector and no error, so tests check the save
    // first or compare the size.
    static TBytes ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& path, const TBytes& bytes) {
        // Truncation matters where a test writes a shorter file over a longer one under the same
        // name.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Takes the map by value because SaveMap changes its argument: it stamps the signature and may
    // fill in the description. The caller's map stays as it was, so tests that compare afterwards
    // have to allow for the signature.
    std::string Saved(TMap map, const std::string& name) {
        const std::string path = PathOf(name);
        // Not an ASSERT, since a fatal assertion can only be used in a function returning void.
        EXPECT_TRUE(SaveMap(map, path).Accepted());
        return path;
    }

    fs::path Dir;
};

// ---- saving ----

TEST_F(MapFiles, AGameRefusesAMapWhoseRulesDealFromAnEmptyDeck) {
    struct TCase {
        bool Veldrane;
        int EmptyDeck;
        const char* Refusal; // empty when the map is played
    };
    // Which deck must hold cards depends on VeldraneRules: Development without them, Trade with
    // them. An empty deck that the chosen rules do not need is no reason to refuse.
    const TCase cases[] = {
        {false, dkDevelopment, "Not a valid map-file. The Development deck holds no cards."},
        {false, dkScience, ""},
        {true, dkDevelopment, ""},
        {true, dkTrade, "Not a valid map-file. The Trade deck holds no cards."},
    };
    for (const TCase& c : cases) {
        TMap map = sample::IslandMap();
        map.GameRules.VeldraneRules = c.Veldrane;
        map.Decks[c.EmptyDeck] = {};
        const std::string path = Saved(map, "deck.map");
        TMap loaded;
        // A marker that a successful load overwrites. If it is still there, nothing was loaded.
        loaded.GameRules.Description = "untouched";
        const TFileResult result = LoadMapForPlay(loaded, path);
        EXPECT_EQ(result.Message, c.Refusal) << c.EmptyDeck;
        EXPECT_EQ(loaded.GameRules.Description == "untouched", !result.Accepted()) << c.EmptyDeck;
        // The same file passes the plain load every time: an empty deck only matters when the map
        // is to be played.
        EXPECT_TRUE(LoadMap(loaded, path).Accepted()) << c.EmptyDeck;
    }
}

TEST_F(MapFiles, AFreshMapHasTheDocumentedLayout) {
    TMap map;
    NewMap(map);
    const TBytes bytes = ReadBytes(Saved(map, "fresh.map"));
    // 70 for the rules, 121 tiles of 7, 264 corners of 14 and 7 decks of 96 make 5285. A fatal
    // check, because the code below indexes up to the end.
    ASSERT_EQ(bytes.size(), 5285u);

    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "Kelvo3");
    EXPECT_EQ(bytes[6], 7);
    EXPECT_EQ(std::string(bytes.begin() + 7, bytes.begin() + 14), "new map");
    for (std::size_t i = 39; i <= 56; ++i)
        EXPECT_EQ(bytes[i], i == 49 || i == 54 ? 1 : 0) << "offset " << i;
    EXPECT_EQ(TBytes(bytes.begin() + 59, bytes.begin() + 67), (TBytes{16, 5, 4, 15, 15, 12, 2, 4}));

    for (int c = -1; c <= 9; ++c)
        for (int r = -1; r <= 9; ++r) {
            const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(TileAt(c, r));
            // Sea, number 1, island -1 as 255, no harbour, visible, and neither robber nor pirate.
            EXPECT_EQ(TBytes(at, at + 7), (TBytes{1, 1, 255, 0, 1, 0, 0})) << "tile " << c << "," << r;
        }
    for (int a = -1; a <= 20; ++a)
        for (int b = -1; b <= 10; ++b) {
            const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(CornerAt(a, b));
            // The eight bytes of 255 are the two coordinates of NoPoint, each -1 in four bytes.
            // The byte before them is the reserved one.
            EXPECT_EQ(TBytes(at, at + 14), (TBytes{0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0}))
                << "corner " << a << "," << b;
        }
    for (int kind = 1; kind <= 7; ++kind) {
        const std::string_view letters =
            DefaultDeckStrings[static_cast<std::size_t>(kind)]; // pinned by the deck tests
        EXPECT_EQ(bytes[DeckAt(kind)], letters.size()) << "deck " << kind;
        // A letter stands for its place in the alphabet: 'A' is 65 and gives card 1, 'B' gives 2.
        for (std::size_t i = 0; i < letters.size(); ++i)
            EXPECT_EQ(bytes[DeckAt(kind) + 1 + i], letters[i] - 64) << "deck " << kind << " card " << i;
    }
}

TEST_F(MapFiles, AFreshMapLoadsBackEqual) {
    TMap map;
    NewMap(map);
    const std::string path = Saved(map, "fresh.map");
    // Saved stamped only its own copy, so the expected map needs the signature before it can equal
    // the loaded one.
    map.GameRules.Magic = {'K', 'e', 'l', 'v', 'o', '3'};
    // Loading into a played map also proves that its cities, knight and robber are replaced.
    TMap loaded = PlayedMap();
    ASSERT_TRUE(LoadMap(loaded, path).Accepted());
    EXPECT_EQ(loaded, map);
}

TEST_F(MapFiles, SavingAndLoadingKeepEveryStoredField) {
    const TMap varied = VariedMap();
    const std::string path = Saved(varied, "varied.map");
    TMap loaded;
    ASSERT_TRUE(LoadMap(loaded, path).Accepted());
    EXPECT_EQ(loaded.GameRules.Description, "Varied");
    EXPECT_TRUE(loaded.GameRules.HasSignature());
    EXPECT_EQ(loaded.Tiles, varied.Tiles);
    EXPECT_EQ(loaded.Corners, varied.Corners);
    EXPECT_EQ(loaded.Decks, varied.Decks);
    TGameRules expectedRules = varied.GameRules;
    // The one permitted difference: the loaded map carries the signature and varied does not.
    // Taking it over lets the comparison cover all other rules.
    expectedRules.Magic = loaded.GameRules.Magic;
    EXPECT_EQ(loaded.GameRules, expectedRules);
    // Saving what was loaded writes the same file again.
    TMap again = loaded;
    ASSERT_TRUE(SaveMap(again, PathOf("again.map")).Accepted());
    EXPECT_EQ(ReadBytes(PathOf("again.map")), ReadBytes(path));
}

TEST_F(MapFiles, SavingStampsTheSignature) {
    TMap map = VariedMap();
    map.GameRules.Magic = {'x', 'x', 'x', 'x', 'x', 'x'};
    ASSERT_TRUE(SaveMap(map, PathOf("stamped.map")).Accepted());
    // The caller's map is stamped too, not just the file.
    EXPECT_TRUE(map.GameRules.HasSignature());
    const TBytes bytes = ReadBytes(PathOf("stamped.map"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "Kelvo3");
}

TEST_F(MapFiles, ABlankDescriptionBecomesTheFileName) {
    struct TCase {
        std::string Description, FileName, Expected;
    };
    // Blank means empty or only spaces. Only the last extension is dropped, so "a.b.map" gives
    // "a.b", and a name of 40 characters is cut to the 32 a description holds. Any other text is
    // kept with its outer spaces.
    const TCase cases[] = {
        {"", "harbour town.map", "harbour town"},
        {"   ", "Six Isles.map", "Six Isles"},
        {"", "a.b.map", "a.b"},
        {"", std::string(40, 'w') + ".map", std::string(32, 'w')},
        {"Kept", "ignored.map", "Kept"},
        {" padded ", "ignored2.map", " padded "},
    };
    for (const auto& c : cases) {
        TMap map;
        NewMap(map);
        map.GameRules.Description = c.Description;
        ASSERT_TRUE(SaveMap(map, PathOf(c.FileName)).Accepted()) << c.FileName;
        // The name is also put into the map that was passed in, so memory and file agree after the
        // save.
        EXPECT_EQ(map.GameRules.Description, c.Expected);
        TMap loaded;
        ASSERT_TRUE(LoadMap(loaded, PathOf(c.FileName)).Accepted());
        EXPECT_EQ(loaded.GameRules.Description, c.Expected);
    }
}

TEST_F(MapFiles, TheWriterZeroesEverythingButReservedAndHarbourLinks) {
    const TMap played = PlayedMap();
    const TBytes bytes = ReadBytes(Saved(played, "played.map"));
    for (P corner : {P{6, 4}, P{7, 4}, P{8, 5}}) {
        const std::size_t at = CornerAt(corner.X, corner.Y);
        // These five bytes surround what is kept: byte 2 is the reserved byte and bytes 3 to 10
        // are the harbour link.
        for (std::size_t i : {0u, 1u, 11u, 12u, 13u})
            EXPECT_EQ(bytes[at + i], 0) << corner.X << "," << corner.Y << " byte " << i;
    }
    // The link {3, 3} as two four-byte integers, low byte first.
    EXPECT_EQ(TBytes(bytes.begin() + static_cast<std::ptrdiff_t>(CornerAt(6, 4)) + 3,
                     bytes.begin() + static_cast<std::ptrdiff_t>(CornerAt(6, 4)) + 11),
              (TBytes{3, 0, 0, 0, 3, 0, 0, 0}));
}

TEST_F(MapFiles, SavingReplacesALongerFileAndLeavesNoScratchFile) {
    const std::string path = PathOf("over.map");
    // Longer than a map on purpose. Writing over it without shortening would leave 3715 old bytes
    // at the end.
    WriteBytes(path, TBytes(9000, 0xAB));
    TMap map;
    NewMap(map);
    ASSERT_TRUE(SaveMap(map, path).Accepted());
    EXPECT_EQ(fs::file_size(path), 5285u);
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(MapFiles, AFailedSaveReportsAndKeepsTheOldFile) {
    TMap map;
    NewMap(map);
    const TFileResult missingFolder = SaveMap(map, PathOf("no such folder/x.map"));
    EXPECT_FALSE(missingFolder.Accepted());
    EXPECT_FALSE(missingFolder.Message.empty());
    // The save must not create the missing folder on its own.
    EXPECT_FALSE(fs::exists(PathOf("no such folder")));

    const std::string path = Saved(VariedMap(), "old.map");
    const TBytes old = ReadBytes(path);
    fs::create_directory(path + ".part"); // the scratch file cannot be written
    const TFileResult blocked = SaveMap(map, path);
    EXPECT_FALSE(blocked.Accepted());
    EXPECT_FALSE(blocked.Message.empty());
    // The old file holds the varied map and the save tried to write a new one, so equal bytes mean
    // the file was not replaced or partly overwritten.
    EXPECT_EQ(ReadBytes(path), old);
}

// ---- loading ----

TEST_F(MapFiles, LoadingLeavesNoPiecesWhateverTheFileHolds) {
    TMapImage image = EncodeMap(VariedMap());
    // EncodeMap does not stamp the signature, so it is written here. The string_view matters: the
    // bare literal has a seventh, zero character, which would overwrite the length of the
    // description at byte 6.
    std::ranges::copy(std::string_view("Kelvo3"), image.begin());
    for (int a = -1; a <= 20; ++a)
        for (int b = -1; b <= 10; ++b)
            for (std::size_t i : {0u, 1u, 11u, 12u, 13u})
                image[CornerAt(a, b) + i] = 0x03;
    // Every piece byte of every corner now holds 3, so a loader that read any of them would
    // produce a corner different from the expected one.
    const std::string path = PathOf("dirty.map");
    WriteBytes(path, TBytes(image.begin(), image.end()));

    TMap loaded = PlayedMap();
    ASSERT_TRUE(LoadMap(loaded, path).Accepted());
    const TMap varied = VariedMap();
    for (int i = 0; i < TCornerGrid::Size; ++i) {
        const TCorner& corner = loaded.Corners.All()[static_cast<std::size_t>(i)];
        const TCorner& stored = varied.Corners.All()[static_cast<std::size_t>(i)];
        // Fields left out of the initialiser take their defaults, so this demands that only the
        // reserved byte and the link came from the file.
        EXPECT_EQ(corner, (TCorner{.Reserved = stored.Reserved, .HarborTile = stored.HarborTile})) << i;
    }
}

TEST_F(MapFiles, BytesAfterTheMapAreIgnored) {
    const std::string path = Saved(VariedMap(), "long.map");
    TBytes bytes = ReadBytes(path);
    TMap expected;
    ASSERT_TRUE(LoadMap(expected, path).Accepted());
    // Adds 715 bytes of filler behind the 5285 that count.
    bytes.resize(6000, 0xEE);
    WriteBytes(path, bytes);
    TMap loaded;
    ASSERT_TRUE(LoadMap(loaded, path).Accepted());
    EXPECT_EQ(loaded, expected);
}

TEST_F(MapFiles, ValuesAtTheEdgeOfTheirTablesAreAccepted) {
    TMapImage image = EncodeMap(VariedMap());
    std::ranges::copy(std::string_view("Kelvo3"), image.begin());
    // The highest values that pass. One more is refused in the RefusedMapFile cases: tile kind 9,
    // harbour 8, island 10, deck count 96 and harbour card 7.
    image[TileAt(0, 0) + 0] = 8;   // Mountains
    image[TileAt(0, 0) + 3] = 7;   // Random harbour
    image[TileAt(1, 0) + 2] = 9;   // the last island
    image[TileAt(2, 0) + 2] = 255; // sea
    image[DeckAt(dkHarbors)] = 95;
    for (std::size_t i = 1; i <= 95; ++i)
        image[DeckAt(dkHarbors) + i] = 6; // Ore, the last harbour card
    image[DeckAt(dkDevelopment)] = 0;     // an empty deck holds nothing to check
    image[DeckAt(dkDevelopment) + 1] = 200;
    const std::string path = PathOf("edge.map");
    WriteBytes(path, TBytes(image.begin(), image.end()));
    TMap loaded;
    const TFileResult result = LoadMap(loaded, path);
    ASSERT_TRUE(result.Accepted()) << result.Message;
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ((loaded.Tiles[{1, 0}].Island), 9);
    EXPECT_EQ(loaded.Decks[dkHarbors].Count, 95);
}

// One way to spoil a good image: the byte at Offset is set to Value and everything else stays
// valid, so a refusal can only come from that byte.
struct TBadFile {
    const char* What;
    std::size_t Offset;
    std::uint8_t Value;
    bool ExactMessage; // only a wrong signature has no further explanation
};

// GoogleTest finds this by argument-dependent lookup and prints the description instead of the raw
// bytes of the struct.
void PrintTo(const TBadFile& file, std::ostream* os) {
    *os << file.What;
}

class RefusedMapFile : public MapFiles, public ::testing::WithParamInterface<TBadFile> {};

TEST_P(RefusedMapFile, ChangesNothing) {
    TMapImage image = EncodeMap(VariedMap());
    std::ranges::copy(std::string_view("Kelvo3"), image.begin());
    image[GetParam().Offset] = GetParam().Value;
    const std::string path = PathOf("bad.map");
    WriteBytes(path, TBytes(image.begin(), image.end()));

    TMap map = PlayedMap();
    // Routes are not in the file, so one is added to check that a refused load does not clear them
    // either.
    AddRoute(map.Routes, {6, 4}, {7, 4}, 2, false);
    const TMap before = map;
    const TFileResult result = LoadMap(map, path);
    EXPECT_FALSE(result.Accepted());
    if (GetParam().ExactMessage)
        EXPECT_EQ(result.Message, "Not a valid map-file.");
    else
        EXPECT_TRUE(result.Message.starts_with("Not a valid map-file.")) << result.Message;
    // Holds only if the loader checks the whole image before it touches the target, since some of
    // the bad bytes lie far behind valid tiles and corners.
    EXPECT_EQ(map, before);
}

// Card offsets count from 1 behind the deck's count byte. DeckAt(dkTrade) + 1 is the single card
// VariedMap leaves in that deck, and DeckAt(dkNumber) + 95 is the last card of a full one. Card 0
// is refused as well as a value above the range, because cards are numbered from 1.
INSTANTIATE_TEST_SUITE_P(
    Contents, RefusedMapFile,
    ::testing::Values(TBadFile{"lower-case signature", 0, 'k', true},
                      TBadFile{"upper-case signature", 1, 'E', true},
                      TBadFile{"older signature", 5, '2', true}, TBadFile{"no signature", 0, 0, true},
                      TBadFile{"tile kind 9", TileAt(4, 4), 9, false},
                      TBadFile{"border tile kind 255", TileAt(-1, -1), 255, false},
                      TBadFile{"harbour 8", TileAt(0, 0) + 3, 8, false},
                      TBadFile{"island -2", TileAt(3, 3) + 2, 0xFE, false},
                      TBadFile{"island 10", TileAt(9, 9) + 2, 10, false},
                      TBadFile{"deck count 96", DeckAt(dkTrade), 96, false},
                      TBadFile{"deck count 255", DeckAt(dkHarbors), 255, false},
                      TBadFile{"development card 6", DeckAt(dkDevelopment) + 1, 6, false},
                      TBadFile{"trade card 7", DeckAt(dkTrade) + 1, 7, false},
                      TBadFile{"science card 11", DeckAt(dkScience) + 18, 11, false},
                      TBadFile{"tile card 0", DeckAt(dkTile) + 5, 0, false},
                      TBadFile{"tile card 9", DeckAt(dkTile) + 18, 9, false},
                      TBadFile{"number card 11", DeckAt(dkNumber) + 95, 11, false},
                      TBadFile{"harbour card 7", DeckAt(dkHarbors) + 9, 7, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "island -2" becomes
        // "island__2". Two descriptions must therefore not differ in punctuation alone.
        std::string name = info.param.What;
        std::ranges::replace_if(
            name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST_F(MapFiles, AShortFileIsRefusedWithItsLength) {
    const std::string path = Saved(VariedMap(), "short.map");
    const TBytes whole = ReadBytes(path);
    // One byte short, everything but the decks, the rules record alone, and an empty file.
    for (std::size_t length : {5284u, 4613u, 70u, 0u}) {
        WriteBytes(path, TBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        TMap map = PlayedMap();
        const TMap before = map;
        const TFileResult result = LoadMap(map, path);
        EXPECT_FALSE(result.Accepted());
        EXPECT_EQ(result.Message,
                  "The map-file " + path + " is too short: " + std::to_string(length) + " of 5285 bytes.");
        EXPECT_EQ(map, before);
    }
}

TEST_F(MapFiles, AFileThatCannotBeOpenedIsRefused) {
    // The second path is the directory itself. It exists, yet it has to be reported as a file that
    // cannot be opened and not as one that is too short.
    for (const std::string& path : {PathOf("missing.map"), Dir.string()}) {
        TMap map = PlayedMap();
        const TMap before = map;
        const TFileResult result = LoadMap(map, path);
        EXPECT_FALSE(result.Accepted());
        EXPECT_EQ(result.Message, "Cannot open the map-file " + path + ".");
        EXPECT_EQ(map, before);
    }
}

// ---- in memory ----

// The image of a map written out from the documented layout, apart from the encoder: the rules
// record, then every tile and every corner column by column (a corner keeps its reserved byte and
// harbour link only), then the decks by kind.
TBytes ReferenceImage(const TMap& map) {
    // Bytes that nothing is put into stay zero, which is what the encoder must write for the
    // pieces on corners and behind a short description.
    TBytes image(5285, 0);
    auto put = [&](std::size_t at, const TBytes& bytes) {
        std::ranges::copy(bytes, image.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // Writes the low byte first. Going through the unsigned type keeps the bit pattern of a
    // negative value: -1 becomes four bytes of 255.
    auto i32 = [](std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        return TBytes{static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                      static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    };
    const TGameRules& r = map.GameRules;
    put(0, TBytes(r.Magic.begin(), r.Magic.end()));
    put(6, {static_cast<std::uint8_t>(r.Description.size())});
    put(7, TBytes(r.Description.begin(), r.Description.end()));
    // The order of this list is the layout: 18 options, 2 reserved bytes, 8 counts and 3 reserved
    // bytes are 31 values, filling 39 to 69.
    put(39, {r.ShipsAllowed, r.IncreasingIslandBonus, r.OnlyFirstGetsIslandBonus, r.VeldraneRules,
             r.TradeAfterBuild, r.BonusCardsImmediately, r.PlayMoreCards, r.EnemyBreaksRoute,
             r.PlayCardsImmediately, r.AllowBridges, r.MustMoveRobber, r.ResourcesVisible,
             r.FirstTwoOnSameIsland, r.NewIslandBonus, r.ResourcesOnDiscover, r.NoAdjacentSixEight,
             r.NoRobberTurn3, r.HideTradings, r.Reserved57[0], r.Reserved57[1], r.MaxCardsInHand,
             r.Settlements, r.Cities, r.Roads, r.Ships, r.MaxScore, r.MinPlayers, r.MaxPlayers,
             r.Reserved67[0], r.Reserved67[1], r.Reserved67[2]});
    for (int c = -1; c <= 9; ++c)
        for (int row = -1; row <= 9; ++row) {
            const TTile& t = map.Tiles[{c, row}];
            put(TileAt(c, row), {t.Kind, t.Number, static_cast<std::uint8_t>(t.Island), t.Harbor, t.Visible,
                                 t.Robber, t.Pirate});
        }
    for (int a = -1; a <= 20; ++a)
        for (int b = -1; b <= 10; ++b) {
            const TCorner& corner = map.Corners[{a, b}];
            put(CornerAt(a, b) + 2, {corner.Reserved});
            put(CornerAt(a, b) + 3, i32(corner.HarborTile.X));
            put(CornerAt(a, b) + 7, i32(corner.HarborTile.Y));
        }
    for (int kind = 1; kind <= 7; ++kind) {
        put(DeckAt(kind), {map.Decks[kind].Count});
        // The whole card array goes in, including entries past Count, so the encoder has to copy
        // those as well.
        put(DeckAt(kind) + 1, TBytes(map.Decks[kind].Cards.begin(), map.Decks[kind].Cards.end()));
    }
    return image;
}

TEST(MapImage, MapsEncodeToTheirDocumentedImageAndBack) {
    TMap varied = VariedMap();
    std::ranges::copy(std::string_view("Kelvo3"), varied.GameRules.Magic.begin());
    TMap fresh;
    NewMap(fresh);
    std::ranges::copy(std::string_view("Kelvo3"), fresh.GameRules.Magic.begin());
    for (const TMap& map : {varied, fresh, sample::IslandMap()}) {
        const TMapImage image = EncodeMap(map);
        const TBytes expected = ReferenceImage(map);
        ASSERT_EQ(TBytes(image.begin(), image.end()), expected);
        TMap decoded;
        const TFileResult result = DecodeMap(image, decoded);
        // EncodeMap takes any map, but decoding insists on the signature. A map without it is
        // compared with the reference image and must then be refused.
        if (!map.GameRules.HasSignature()) {
            EXPECT_EQ(result.Message, "Not a valid map-file.");
            continue;
        }
        ASSERT_TRUE(result.Accepted()) << result.Message;
        EXPECT_EQ(decoded, map);
    }
    // The pieces of a played map are not part of its image.
    TMap played = PlayedMap();
    std::ranges::copy(std::string_view("Kelvo3"), played.GameRules.Magic.begin());
    // Only the corners are stripped. The robber on tile {4, 3} is part of the image and stays in
    // both maps.
    TMap cleared = played;
    for (TCorner& corner : cleared.Corners.All())
        corner = CornerFromMap(corner);
    const TMapImage image = EncodeMap(played);
    EXPECT_EQ(TBytes(image.begin(), image.end()), ReferenceImage(cleared));
}

TEST(MapImage, EncodeAndDecodeAreInverse) {
    TMap varied = VariedMap();
    std::ranges::copy(std::string_view("Kelvo3"), varied.GameRules.Magic.begin());
    const TMapImage image = EncodeMap(varied);
    TMap decoded;
    ASSERT_TRUE(DecodeMap(image, decoded).Accepted());
    EXPECT_EQ(decoded, varied);
    // The reverse direction: encoding what was decoded gives the same bytes, so decoding loses
    // nothing of this image.
    EXPECT_EQ(EncodeMap(decoded), image);
}

TEST(MapImage, BoardMessageCornersKeepOnlyTheirLinks) {
    // Every field differs from what NewMap leaves on a clean corner, so any field carried over by
    // mistake is seen.
    const TCorner played{.Piece = cpCity,
                         .Owner = 3,
                         .Reserved = 0x44,
                         .HarborTile = {2, 5},
                         .KnightSlot = 2,
                         .Walls = true,
                         .Sabotaged = true};
    EXPECT_EQ(CornerFromMap(played), (TCorner{.Reserved = 0x44, .HarborTile = {2, 5}}));
}

TEST(NewMap, ClearsAPlayedMap) {
    TMap map = VariedMap();
    map.Corners[{6, 4}] = {
        .Piece = cpCity, .Owner = 2, .Reserved = 0x21, .HarborTile = {3, 3}, .Walls = true};
    // These three options are switched on so that the checks at the end of the test show NewMap
    // turning them off.
    map.GameRules.FirstTwoOnSameIsland = true;
    map.GameRules.NewIslandBonus = true;
    map.GameRules.ResourcesOnDiscover = true;
    AddRoute(map.Routes, {6, 4}, {7, 4}, 2, false);
    NewMap(map);

    for (const TTile& tile : map.Tiles.All())
        EXPECT_EQ(tile, (TTile{.Kind = tkSea, .Number = 1, .Island = -1, .Harbor = hkNone, .Visible = true}));
    // Compared field by field instead of as whole corners, because the reserved byte keeps its old
    // value and may differ between corners.
    for (int i = 0; i < TCornerGrid::Size; ++i) {
        const TCorner& corner = map.Corners.All()[static_cast<std::size_t>(i)];
        EXPECT_EQ(corner.Piece, cpNothing);
        EXPECT_EQ(corner.Owner, -1);
        EXPECT_EQ(corner.HarborTile, NoPoint);
        EXPECT_EQ(corner.KnightSlot, 0);
        EXPECT_FALSE(corner.Walls);
        EXPECT_FALSE(corner.Sabotaged);
    }
    EXPECT_EQ((map.Corners[{6, 4}].Reserved), 0x21); // not touched
    EXPECT_EQ((map.Corners[{0, 0}].Reserved), 0xC3);
    EXPECT_TRUE(map.Routes.empty());
    TDecks fresh;
    ResetDecks(fresh);
    for (int kind = 1; kind <= 7; ++kind) {
        ASSERT_EQ(map.Decks[kind].Count, fresh[kind].Count);
        // Only the first Count cards are compared. What NewMap leaves in the entries behind them
        // is not laid down here.
        EXPECT_TRUE(std::equal(fresh[kind].Cards.begin(), fresh[kind].Cards.begin() + fresh[kind].Count,
                               map.Decks[kind].Cards.begin()))
            << "deck " << kind;
    }
    TGameRules rules;
    rules.Reset();
    // Reset does not set the signature and the reserved bytes, so they are taken from the map
    // under test. The comparison then says nothing about them and covers all other rules.
    rules.Magic = map.GameRules.Magic;
    rules.Reserved57 = map.GameRules.Reserved57;
    rules.Reserved67 = map.GameRules.Reserved67;
    EXPECT_EQ(map.GameRules, rules);
    EXPECT_FALSE(map.GameRules.FirstTwoOnSameIsland);
    EXPECT_FALSE(map.GameRules.NewIslandBonus);
    EXPECT_FALSE(map.GameRules.ResourcesOnDiscover);
}

} // namespace
} // namespace kelvo
