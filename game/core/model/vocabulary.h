#pragma once
// The small vocabulary every part of the game speaks. The numbering is the numbering of map
// files and network messages and must never change.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

enum TResourceKind : std::uint8_t {
    rkNothing, rkGrain, rkBricks, rkWood, rkWool, rkOre, rkPaper, rkCloth, rkCoins
};
inline constexpr int ResourceKindCount = 9;
inline constexpr int FirstRawMaterial = rkGrain;
inline constexpr int LastRawMaterial = rkOre;
inline constexpr int FirstCommodity = rkPaper;
inline constexpr int LastCommodity = rkCoins;

inline constexpr std::array<std::string_view, ResourceKindCount> ResourceNames{
    "Nothing", "grain", "bricks", "wood", "wool", "ore", "paper", "cloth", "coins"};

// One signed byte per resource kind: counts in hands and prices, deltas in messages.
using TResourceCounts = std::array<std::int8_t, ResourceKindCount>;

inline constexpr TResourceCounts NoResources{};
inline constexpr TResourceCounts MaxResources{99, 99, 99, 99, 99, 99, 99, 99, 99};
//                                                 -  grain bricks wood wool ore paper cloth coins
inline constexpr TResourceCounts CostRoad{           0, 0, 1, 1, 0, 0, 0, 0, 0};
inline constexpr TResourceCounts CostShip{           0, 0, 0, 1, 1, 0, 0, 0, 0};
inline constexpr TResourceCounts CostSettlement{     0, 1, 1, 1, 1, 0, 0, 0, 0};
inline constexpr TResourceCounts CostCity{           0, 2, 0, 0, 0, 3, 0, 0, 0};
inline constexpr TResourceCounts CostMedicineCity{   0, 1, 0, 0, 0, 2, 0, 0, 0};
inline constexpr TResourceCounts CostDevelopmentCard{0, 1, 0, 0, 1, 1, 0, 0, 0};
inline constexpr TResourceCounts CostCityWall{       0, 0, 2, 0, 0, 0, 0, 0, 0};
inline constexpr TResourceCounts CostRepairCity{     0, 0, 0, 1, 0, 1, 0, 0, 0};
inline constexpr TResourceCounts CostKnight{         0, 0, 0, 0, 1, 1, 0, 0, 0};
inline constexpr TResourceCounts CostActivateKnight{ 0, 1, 0, 0, 0, 0, 0, 0, 0};

enum TTileKind : std::uint8_t {
    tkRandom, tkSea, tkDesert, tkGold, tkPlains, tkHills, tkForest, tkMeadow, tkMountains
};
inline constexpr int TileKindCount = 9;
// The five lands whose tiles yield a raw material.
constexpr bool IsProducingLand(TTileKind kind) {
    return kind >= tkPlains && kind <= tkMountains;
}
inline constexpr std::array<std::string_view, TileKindCount> TileKindNames{
    "Random", "Sea", "Desert", "Gold", "Plains", "Hills", "Forest", "Meadow", "Mountains"};
inline constexpr std::array<TResourceKind, TileKindCount> TileResource{
    rkNothing, rkNothing, rkNothing, rkNothing, rkGrain, rkBricks, rkWood, rkWool, rkOre};

enum THarborKind : std::uint8_t { hkNone, hkThreeToOne, hkGrain, hkBricks, hkWood, hkWool, hkOre, hkRandom };
inline constexpr int HarborKindCount = 8;
inline constexpr std::array<std::string_view, HarborKindCount> HarborNames{
    "None", "3-to-1", "Grain", "Bricks", "Wood", "Wool", "Ore", "Random"};

enum TDeckKind : std::uint8_t {
    dkNone, dkDevelopment, dkPolitics, dkTrade, dkScience, dkTile, dkNumber, dkHarbors
};
inline constexpr int FirstDeckKind = dkDevelopment;
inline constexpr int LastDeckKind = dkHarbors;
inline constexpr std::array<std::string_view, LastDeckKind + 1> DeckNames{
    "None", "Development", "Politics", "Trade", "Science", "Tile", "Number", "Harbors"};

inline constexpr bool IsDeckKind(int kind) { return kind >= FirstDeckKind && kind <= LastDeckKind; }

struct TCardDiscription {
    std::string Name;
    std::string Description;
    bool operator==(const TCardDiscription&) const = default;
};

// Card names and descriptions by (deck kind 1..7, card number 1..25): the card kinds players hold
// (model/card_kinds.h), then the tiles, numbers and harbours the board is dealt from. Read-only once
// filled.
class TCardDescriptions {
public:
    static constexpr int MaxCardNumber = 25;

    // The start-up routine: empties every entry, then writes the table of every deck.
    void Fill();

    // Throws std::out_of_range for a deck kind or card number outside the table.
    const TCardDiscription& At(int deckKind, int cardNumber) const;
    // The card kinds a deck offers: the entries before its "-" entry.
    int CardKindCount(int deckKind) const;

private:
    std::array<std::array<TCardDiscription, MaxCardNumber>, LastDeckKind> Entries;
};

// The filled table, shared read-only by everything in the process.
const TCardDescriptions& CardDescriptions();

struct TColor {
    std::uint8_t Red, Green, Blue;
    bool operator==(const TColor&) const = default;
};
inline constexpr int PlayerColorCount = 8;
inline constexpr std::array<TColor, PlayerColorCount> PlayerColors{{
    {0, 255, 255}, {61, 196, 21}, {220, 56, 1}, {255, 255, 0},
    {192, 192, 192}, {1, 133, 241}, {235, 103, 250}, {255, 255, 255}}};

enum TEventSound : std::uint8_t {
    soDefault, soYourTurn, soBuildStreet, soBuildShip, soMoveShip, soBuildVillage, soBuildCity,
    soBuildCityWalls, soBuildMetropole, soBuyCard, soPlayCard, soReceiveGold, soDiscardResources,
    soStolen, soRobbed, soStartTrade, soYouTraded, soSomeOneElseTraded, soMakeTradeOffer, soNoTraders,
    soTwo, soThree, soFour, soFive, soSix, soSeven, soNothingStolen, soCannotAfford, soEight, soNine,
    soTen, soEleven, soTwelve, soDisconnect, soChat, soError, soLongestRoute, soLargestArmy, soWinner,
    soLoser, soBarbariansProgress, soBarbariansWin, soBarbariansLose, soIncreaseCityLevel,
    soBuildKnight, soActivateKnight, soMoveKnight
};
inline constexpr int EventSoundCount = 47;

// The value names double as the keys of the sound settings.
inline constexpr std::array<std::string_view, EventSoundCount> EventSoundNames{
    "soDefault", "soYourTurn", "soBuildStreet", "soBuildShip", "soMoveShip", "soBuildVillage",
    "soBuildCity", "soBuildCityWalls", "soBuildMetropole", "soBuyCard", "soPlayCard", "soReceiveGold",
    "soDiscardResources", "soStolen", "soRobbed", "soStartTrade", "soYouTraded", "soSomeOneElseTraded",
    "soMakeTradeOffer", "soNoTraders", "soTwo", "soThree", "soFour", "soFive", "soSix", "soSeven",
    "soNothingStolen", "soCannotAfford", "soEight", "soNine", "soTen", "soEleven", "soTwelve",
    "soDisconnect", "soChat", "soError", "soLongestRoute", "soLargestArmy", "soWinner", "soLoser",
    "soBarbariansProgress", "soBarbariansWin", "soBarbariansLose", "soIncreaseCityLevel",
    "soBuildKnight", "soActivateKnight", "soMoveKnight"};

// The sound of a dice sum 2..12; the sums are not contiguous among the events.
constexpr TEventSound DiceSound(int sum) {
    return static_cast<TEventSound>(sum <= 7 ? 18 + sum : 20 + sum);
}

} // namespace kelvo
