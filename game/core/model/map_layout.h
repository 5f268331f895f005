#pragma once
// Byte layouts of map files, current and 3.2.x. Header-only on purpose: the map converter
// shares these numbers with the game and links nothing else of it.

namespace kelvo::layout {

inline constexpr char MapSignature[] = "Kelvo3";
inline constexpr int SignatureSize = 6;

// The rules record (also the body of the rules message).
inline constexpr int RulesSize = 70;
inline constexpr int DescriptionOffset = 6;  // length byte, then the characters
inline constexpr int DescriptionCapacity = 32;
inline constexpr int FirstOptionOffset = 39; // one-byte options 39..56
inline constexpr int LastOptionOffset = 56;
inline constexpr int MaxCardsInHandOffset = 59;
inline constexpr int SettlementsOffset = 60;
inline constexpr int CitiesOffset = 61;
inline constexpr int RoadsOffset = 62;
inline constexpr int ShipsOffset = 63;
inline constexpr int MaxScoreOffset = 64;
inline constexpr int MinPlayersOffset = 65;
inline constexpr int MaxPlayersOffset = 66;

inline constexpr int TileSize = 7;
inline constexpr int TileGridSide = 11; // columns and rows -1..9
inline constexpr int TileBlockSize = TileGridSide * TileGridSide * TileSize;
inline constexpr int CornerSize = 14;
inline constexpr int CornerColumns = 22; // -1..20
inline constexpr int CornerRows = 12;    // -1..10
inline constexpr int CornerBlockSize = CornerColumns * CornerRows * CornerSize;
inline constexpr int DeckSize = 96;
inline constexpr int DeckKindCount = 7;
inline constexpr int DeckBlockSize = DeckKindCount * DeckSize;

inline constexpr int MapRulesOffset = 0;
inline constexpr int MapTilesOffset = MapRulesOffset + RulesSize;
inline constexpr int MapCornersOffset = MapTilesOffset + TileBlockSize;
inline constexpr int MapDecksOffset = MapCornersOffset + CornerBlockSize;
inline constexpr int MapFileSize = MapDecksOffset + DeckBlockSize;

// The 3.2.x layout: a shorter rules record and decks of 48 bytes.
inline constexpr int OldRulesSize = 67;
inline constexpr int OldMaxCardsInHandOffset = 59;
inline constexpr int OldSettlementsOffset = 60;
inline constexpr int OldMaxScoreOffset = 61;
inline constexpr int OldMinPlayersOffset = 62;
inline constexpr int OldMaxPlayersOffset = 63;
inline constexpr int OldDeckSize = 48;
inline constexpr int OldDeckBlockSize = DeckKindCount * OldDeckSize;
inline constexpr int OldMapTilesOffset = OldRulesSize;
inline constexpr int OldMapCornersOffset = OldMapTilesOffset + TileBlockSize;
inline constexpr int OldMapDecksOffset = OldMapCornersOffset + CornerBlockSize;
inline constexpr int OldMapFileSize = OldMapDecksOffset + OldDeckBlockSize;

static_assert(TileBlockSize == 847);
static_assert(CornerBlockSize == 3696);
static_assert(DeckBlockSize == 672);
static_assert(MapTilesOffset == 70 && MapCornersOffset == 917 && MapDecksOffset == 4613);
static_assert(MapFileSize == 5285);
static_assert(OldMapCornersOffset == 914 && OldMapDecksOffset == 4610);
static_assert(OldMapFileSize == 4946);

} // namespace kelvo::layout
