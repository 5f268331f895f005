#include "model/map_file.h"

#include "model/map_layout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

namespace kelvo {

static_assert(MapFileSize == layout::MapFileSize);
static_assert(TileRecordSize == layout::TileSize && CornerRecordSize == layout::CornerSize);
static_assert(TTileGrid::Size * TileRecordSize == layout::TileBlockSize);
static_assert(TCornerGrid::Size * CornerRecordSize == layout::CornerBlockSize);

namespace {

TFileResult Failure(std::string message) {
    return TVerdict::Refuse(TRefusal::File, std::move(message));
}

template <std::size_t Size> std::span<std::uint8_t, Size> RecordAt(TMapImage& image, int offset) {
    return std::span<std::uint8_t, Size>(image.data() + offset, Size);
}
template <std::size_t Size> std::span<const std::uint8_t, Size> RecordAt(const TMapImage& image, int offset) {
    return std::span<const std::uint8_t, Size>(image.data() + offset, Size);
}

int TileOffset(int index) {
    return layout::MapTilesOffset + index * TileRecordSize;
}
int CornerOffset(int index) {
    return layout::MapCornersOffset + index * CornerRecordSize;
}
int DeckOffset(int kind) {
    return layout::MapDecksOffset + (kind - FirstDeckKind) * DeckRecordSize;
}

std::string DeckError(int kind, const TDeck& deck) {
    const std::string name(DeckNames[static_cast<std::size_t>(kind)]);
    if (deck.Count > DeckCapacity)
        return "the " + name + " deck holds " + std::to_string(deck.Count) + " cards";
    const int cardKinds = CardDescriptions().CardKindCount(kind);
    for (int i = 0; i < deck.Count; ++i) {
        const int card = deck.Cards[static_cast<std::size_t>(i)];
        if (card < 1 || card > cardKinds)
            return "the " + name + " deck holds the unknown card " + std::to_string(card);
    }
    return {};
}

std::string FileNameAsDescription(const std::string& fileName) {
    return std::filesystem::path(fileName).stem().string().substr(0, DescriptionCapacity);
}

bool IsBlank(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

TCorner CornerFromMap(const TCorner& stored) {
    TCorner corner;
    corner.Reserved = stored.Reserved;
    corner.HarborTile = stored.HarborTile;
    return corner;
}

TMapImage EncodeMap(const TMap& map) {
    TMapImage image{};
    EncodeGameRules(map.GameRules, RecordAt<GameRulesSize>(image, layout::MapRulesOffset));
    for (int i = 0; i < TTileGrid::Size; ++i)
        EncodeTile(map.Tiles.All()[static_cast<std::size_t>(i)],
                   RecordAt<TileRecordSize>(image, TileOffset(i)));
    for (int i = 0; i < TCornerGrid::Size; ++i) {
        TCorner stored = CornerFromMap(map.Corners.All()[static_cast<std::size_t>(i)]);
        stored.Owner = 0; // a map file carries no owners: the byte is written as 0
        EncodeCorner(stored, RecordAt<CornerRecordSize>(image, CornerOffset(i)));
    }
    for (int kind = FirstDeckKind; kind <= LastDeckKind; ++kind)
        EncodeDeck(map.Decks[kind], RecordAt<DeckRecordSize>(image, DeckOffset(kind)));
    return image;
}

TFileResult DecodeMap(const TMapImage& image, TMap& map) {
    TMap read;
    read.GameRules = DecodeGameRules(RecordAt<GameRulesSize>(image, layout::MapRulesOffset));
    if (!read.GameRules.HasSignature())
        return Failure(InvalidMapMessage);
    for (int i = 0; i < TTileGrid::Size; ++i)
        read.Tiles.All()[static_cast<std::size_t>(i)] =
            DecodeTile(RecordAt<TileRecordSize>(image, TileOffset(i)));
    if (const std::string error = TileGridError(read.Tiles); !error.empty())
        return Failure(std::string(InvalidMapMessage) + " The " + error + ".");
    for (int i = 0; i < TCornerGrid::Size; ++i)
        read.Corners.All()[static_cast<std::size_t>(i)] =
            CornerFromMap(DecodeCorner(RecordAt<CornerRecordSize>(image, CornerOffset(i))));
    for (int kind = FirstDeckKind; kind <= LastDeckKind; ++kind) {
        const TDeck deck = DecodeDeck(RecordAt<DeckRecordSize>(image, DeckOffset(kind)));
        if (const std::string error = DeckError(kind, deck); !error.empty())
            return Failure(std::string(InvalidMapMessage) + " The " + error + ".");
        read.Decks[kind] = deck;
    }
    // Loading a map starts a board without pieces, whatever the previous game left.
    map = std::move(read);
    return {};
}

TFileResult SaveMap(TMap& map, const std::string& fileName) {
    std::ranges::copy(std::string_view(layout::MapSignature), map.GameRules.Magic.begin());
    if (IsBlank(map.GameRules.Description))
        map.GameRules.Description = FileNameAsDescription(fileName);
    const TMapImage image = EncodeMap(map);

    // Written beside the target and renamed over it, so a failed write never costs the old map.
    const std::string partName = fileName + ".part";
    {
        std::ofstream out(partName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        out.close();
        if (!out) {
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
    if (!in || std::filesystem::is_directory(fileName))
        return Failure("Cannot open the map-file " + fileName + ".");
    TMapImage image{};
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    const auto got = in.gcount();
    if (got < static_cast<std::streamsize>(image.size()))
        return Failure("The map-file " + fileName + " is too short: " + std::to_string(got) + " of " +
                       std::to_string(MapFileSize) + " bytes.");
    return DecodeMap(image, map);
}

// The host draws every card a player buys or is dealt; from an empty deck there is none to draw.
TFileResult LoadMapForPlay(TMap& map, const std::string& fileName) {
    TMap read;
    if (TFileResult loaded = LoadMap(read, fileName); !loaded.Accepted())
        return loaded;
    const bool veldrane = read.GameRules.VeldraneRules;
    for (int kind = dkDevelopment; kind <= dkScience; ++kind)
        if ((kind != dkDevelopment) == veldrane && read.Decks[kind].Count == 0)
            return Failure(std::string(InvalidMapMessage) + " The " +
                           std::string(DeckNames[static_cast<std::size_t>(kind)]) + " deck holds no cards.");
    map = std::move(read);
    return {};
}

void NewMap(TMap& map) {
    NewBoard(map);
    ResetDecks(map.Decks);
}

void NewBoard(TBoard& map) {
    ClearRoutes(map.Routes);
    for (TTile& tile : map.Tiles.All())
        tile = {.Kind = tkSea, .Number = NumberToBeDealt, .Island = -1, .Harbor = hkNone, .Visible = true};
    for (TCorner& corner : map.Corners.All())
        corner = {.Reserved = corner.Reserved};
    map.GameRules.Reset();
}

} // namespace kelvo
