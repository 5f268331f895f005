/*
 * Turns a map in memory into the fixed-size image of a map file and back, and moves that image to
 * and from disk. Saving runs from SaveMap through EncodeMap to the file; loading runs from
 * LoadMapForPlay through LoadMap to DecodeMap, and a refusal at any step is handed up unchanged.
 * Both directions pass through one record whose layout is checked at compile time. A loaded map is
 * built in a local variable and assigned to the caller's only after the last check.
 */
#include "model/map_file.h"

#include "model/map_layout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

namespace kelvo {

namespace {

// A corner as a map file keeps it. The writer leaves the record's other bytes (piece, owner, knight
// slot, walls, sabotage) zero and the reader ignores them: a map holds no pieces.
struct TStoredCorner {
    std::uint8_t Reserved = 0;
    TPoint HarborTile = NoPoint;
};

// The whole file: rules, tiles, corners and the decks of kinds 1..7, four blocks without gaps.
struct TMapFileRecord {
    TGameRules GameRules;
    TTileGrid Tiles;
    // Has the dimensions of TCornerGrid, so index i in All() names the same corner in both grids;
    // EncodeMap and DecodeMap copy by that index.
    TGrid<TStoredCorner, TCornerGrid::ColumnCount, TCornerGrid::RowCount> Corners;
    // Indexed from zero while deck kinds start at FirstDeckKind: kind 3 sits at index 2, which is
    // byte 4613 + 2 * 96 = 4805 of the file.
    std::array<TDeck, LastDeckKind> Decks;
};

} // namespace

template <> struct TLayout<TStoredCorner> {
    using R = TStoredCorner;
    static constexpr std::size_t Size = CornerRecordSize;
    static constexpr auto Fields =
        std::tuple{Field("reserved", 2, &R::Reserved), Field("harbor tile", 3, &R::HarborTile)};
};

template <> struct TLayout<TMapFileRecord> {
    using R = TMapFileRecord;
    static constexpr std::size_t Size = MapFileSize;
    static constexpr auto Fields = std::tuple{
        Field("rules", layout::MapRulesOffset, &R::GameRules),
        Field("tiles", layout::MapTilesOffset, &R::Tiles),
        Field("corners", layout::MapCornersOffset, &R::Corners),
        Field("decks", layout::MapDecksOffset, &R::Decks),
    };
};

// The corner record has gaps on purpose, so it is only checked to fit. Comparing both offsets with
// TCorner's stops the build if a field moves there, since harbours would otherwise be read from
// the wrong bytes.
static_assert(LayoutFits<TStoredCorner>() &&
              OffsetOf<TStoredCorner>("reserved") == OffsetOf<TCorner>("reserved") &&
              OffsetOf<TStoredCorner>("harbor tile") == OffsetOf<TCorner>("harbor tile"));
static_assert(LayoutHasNoGaps<TMapFileRecord>());
// The sizes exist twice, here and in map_layout.h, which the converter uses without the game's
// types. These checks keep the two sets equal.
static_assert(MapFileSize == layout::MapFileSize);
static_assert(TileRecordSize == layout::TileSize && CornerRecordSize == layout::CornerSize);
static_assert(TWire<TTileGrid>::Size == layout::TileBlockSize &&
              TWire<TCornerGrid>::Size == layout::CornerBlockSize);

namespace {

TFileResult Failure(std::string message) {
    return TVerdict::Refuse(TRefusal::File, std::move(message));
}

// An empty result means that the deck is good.
std::string DeckError(int kind, const TDeck& deck) {
    const std::string name(DeckNames[static_cast<std::size_t>(kind)]);
    // The count comes from the file and bounds the loop below, so it is checked before any card is
    // looked at.
    if (deck.Count > DeckCapacity)
        return "the " + name + " deck holds " + std::to_string(deck.Count) + " cards";
    const int cardKinds = CardDescriptions().CardKindCount(kind);
    // Only the first Count entries matter. With five card kinds, 1 and 5 pass while 0 and 6 are
    // refused.
    for (int i = 0; i < deck.Count; ++i) {
        const int card = deck.Cards[static_cast<std::size_t>(i)];
        if (card < 1 || card > cardKinds)
            return "the " + name + " deck holds the unknown card " + std::to_string(card);
    }
    return {};
}

// Drops the directory and the last extension, so "maps/Two Isles.map" gives "Two Isles", then cuts
// the rest to what the description can hold.
std::string FileNameAsDescription(const std::string& fileName) {
    return std::filesystem::path(fileName).stem().string().substr(0, DescriptionCapacity);
}

// Empty text counts as blank, as do control characters. Without the cast, characters above 127
// would be negative where char is signed and would pass for blanks.
bool IsBlank(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

// Fields not named here take TCorner's defaults, so a piece field added to TCorner is cleared
// without a change to this function.
TCorner CornerFromMap(const TCorner& stored) {
    return {.Reserved = stored.Reserved, .HarborTile = stored.HarborTile};
}

// Encodes the rules as they stand and does not stamp the signature; DecodeMap refuses an image
// without it. Routes and pieces have no place in the record and are dropped.
TMapImage EncodeMap(const TMap& map) {
    TMapFileRecord file;
    file.GameRules = map.GameRules;
    file.Tiles = map.Tiles;
    for (std::size_t i = 0; i < TCornerGrid::Size; ++i) {
        const TCorner& corner = map.Corners.All()[i];
        file.Corners.All()[i] = {corner.Reserved, corner.HarborTile};
    }
    for (int kind = FirstDeckKind; kind <= LastDeckKind; ++kind)
        file.Decks[static_cast<std::size_t>(kind - FirstDeckKind)] = map.Decks[kind];
    return EncodeRecord(file);
}

TFileResult DecodeMap(const TMapImage& image, TMap& map) {
    const TMapFileRecord file = DecodeRecord<TMapFileRecord>(image);
    // Tested first, so that a file of some other type gets the plain message and not a complaint
    // about one of its tiles.
    if (!file.GameRules.HasSignature())
        return Failure(InvalidMapMessage);
    if (const std::string error = TileGridError(file.Tiles); !error.empty())
        return Failure(std::string(InvalidMapMessage) + " The " + error + ".");
    // Loading a map starts a board without pieces, whatever the previous game left.
    TMap read;
    read.GameRules = file.GameRules;
    read.Tiles = file.Tiles;
    for (std::size_t i = 0; i < TCornerGrid::Size; ++i) {
        const TStoredCorner& stored = file.Corners.All()[i];
        read.Corners.All()[i] = {.Reserved = stored.Reserved, .HarborTile = stored.HarborTile};
    }
    for (int kind = FirstDeckKind; kind <= LastDeckKind; ++kind) {
        const TDeck& deck = file.Decks[static_cast<std::size_t>(kind - FirstDeckKind)];
        // A bad deck abandons the whole map: the decks already copied go away with the local one.
        if (const std::string error = DeckError(kind, deck); !error.empty())
            return Failure(std::string(InvalidMapMessage) + " The " + error + ".");
        read.Decks[kind] = deck;
    }
    map = std::move(read);
    return {};
}

// The signature and description are written into the caller's map itself and stay there even if
// the write fails.
TFileResult SaveMap(TMap& map, const std::string& fileName) {
    // The view ends before the array's closing zero, so exactly six characters are copied.
    std::ranges::copy(std::string_view(layout::MapSignature), map.GameRules.Magic.begin());
    if (IsBlank(map.GameRules.Description))
        map.GameRules.Description = FileNameAsDescription(fileName);
    const TMapImage image = EncodeMap(map);

    // Written beside the target and renamed over it, so a failed write never costs the old map.
    const std::string partName = fileName + ".part";
    {
        std::ofstream out(partName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        // Closed by hand because buffered bytes may fail only now. The single test below covers
        // opening, writing and closing, as each failure leaves the stream in a failed state.
        out.close();
        if (!out) {
            // The error code keeps remove from throwing; the failed write is what the user needs
            // to hear about.
            std::error_code ignored;
            std::filesystem::remove(partName, ignored);
            return Failure("Cannot write the map-file " + fileName + ".");
        }
    }
    std::error_code error;
    std::filesystem::rename(partName, fileName, error);
    if (error) {
        std::filesystem::remove(partName, error);
        return Failure("Cannot write the map-file " + fileName + ".");
    }
    return {};
}

TFileResult LoadMap(TMap& map, const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    // Some platforms let a directory be opened as a stream, which would then be reported as a file
    // that is too short.
    if (!in || std::filesystem::is_directory(fileName))
        return Failure("Cannot open the map-file " + fileName + ".");
    TMapImage image{};
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    const auto got = in.gcount();
    // A 3.2.x map has 4946 bytes and is refused here. Bytes after the first 5285 are not read.
    if (got < static_cast<std::streamsize>(image.size()))
        return Failure("The map-file " + fileName + " is too short: " + std::to_string(got) + " of " +
                       std::to_string(MapFileSize) + " bytes.");
    return DecodeMap(image, map);
}

// The host draws every card a player buys or is dealt; from an empty deck there is none to draw.
TFileResult LoadMapForPlay(TMap& map, const std::string& fileName) {
    // A second local map is needed because LoadMap fills its argument before the decks are checked
    // for play.
    TMap read;
    if (TFileResult loaded = LoadMap(read, fileName); !loaded.Accepted())
        return loaded;
    const bool veldrane = read.GameRules.VeldraneRules;
    // Without VeldraneRules only the development deck must hold cards; with them that deck may be
    // empty and the later kinds up to dkScience must not be.
    for (int kind = dkDevelopment; kind <= dkScience; ++kind)
        if ((kind != dkDevelopment) == veldrane && read.Decks[kind].Count == 0)
            return Failure(std::string(InvalidMapMessage) + " The " +
                           std::string(DeckNames[static_cast<std::size_t>(kind)]) + " deck holds no cards.");
    map = std::move(read);
    return {};
}

// NewBoard sees only the TBoard part of the map, so the decks need a reset of their own.
void NewMap(TMap& map) {
    NewBoard(map);
    ResetDecks(map.Decks);
}

void NewBoard(TBoard& map) {
    ClearRoutes(map.Routes);
    for (TTile& tile : map.Tiles.All())
        tile = {.Kind = tkSea, .Number = NumberToBeDealt, .Island = -1, .Harbor = hkNone, .Visible = true};
    // Clears piece and harbour but carries the reserved byte over from the old corner.
    for (TCorner& corner : map.Corners.All())
        corner = {.Reserved = corner.Reserved};
    map.GameRules.Reset();
}

} // namespace kelvo
