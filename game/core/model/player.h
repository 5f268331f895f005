#pragma once
// The complete state of one seated player. Its panel is a view that the front end repaints from
// this state once each applied message is done; the record itself reports nothing.

#include "model/board.h"
#include "model/game_rules.h"
#include "model/random.h"
#include "model/vocabulary.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// An array indexed by the commodity of an improvement track: 6 paper (Science), 7 cloth (Trade),
// 8 coins (Politics). Any other index throws std::out_of_range.
template <typename T> class TTrackArray {
public:
    explicit constexpr TTrackArray(T fill = {}) { Values.fill(fill); }
    T& operator[](int track) { return Values.at(Slot(track)); }
    const T& operator[](int track) const { return Values.at(Slot(track)); }
    void Fill(T value) { Values.fill(value); }
    bool operator==(const TTrackArray&) const = default;

private:
    static std::size_t Slot(int track) {
        return track >= FirstCommodity && track <= LastCommodity
                   ? static_cast<std::size_t>(track - FirstCommodity)
                   : 99;
    }
    std::array<T, 3> Values{};
};

struct THandCard {
    std::uint8_t Deck = 0;
    std::uint8_t Number = 0;
    std::uint8_t Playable = 0;
    std::uint8_t Played = 0;
    bool operator==(const THandCard&) const = default;
};

struct TKnightSlot {
    bool Placed = false;
    bool Active = false;
    bool UsedThisTurn = false;
    bool PromotedThisTurn = false;
    bool operator==(const TKnightSlot&) const = default;
};

inline constexpr int MaxHandCards = 128;
inline constexpr int KnightSlotCount = 6;
inline constexpr int MaxResourceCount = 127;
inline constexpr int IslandCount = 10;

// Slot k (1..6) holds a knight of strength (k + 1) div 2.
constexpr int KnightSlotStrength(int slot) {
    return (slot + 1) / 2;
}
// In a knight message's code, bits 0-2 carry a level or slot and this bit an active knight.
inline constexpr int KnightActiveBit = 8;

class TPlayer {
public:
    std::string PlayerName;
    int ColorIndex = 0;
    bool Connected = true;
    int Seat = 0;
    TResourceCounts Resources{};
    bool CleanupPending = false;
    int Score = 0;
    int KnightsPlayed = 0;
    bool HasLongestRoute = false;
    bool HasLargestArmy = false;
    bool OwnsTrader = false;
    TResourceKind TraderResource = rkNothing;
    TTrackArray<std::int8_t> CityLevel;
    int CardCount = 0;
    std::array<THandCard, MaxHandCards> Cards{};
    std::vector<TSide> ShipsBuiltThisTurn;
    int VictoryCards = 0;
    int LongestRoute = 0;
    int FinalScore = 0;
    bool IsWinner = false;
    std::array<TPoint, 2> SetupCorners{NoPoint, NoPoint}; // set-up turns 1 and 2
    int SettlementsLeft = 0;
    int CitiesLeft = 0;
    int RoadsLeft = 0;
    int ShipsLeft = 0;
    int CityWallsLeft = 0;
    bool PlayedCardThisTurn = false;
    bool ShipMovedThisTurn = false;
    bool BuiltThisTurn = false;
    int IslandBonuses = 0;
    std::array<bool, IslandCount> IslandsSettled{};
    std::array<bool, ResourceKindCount> MerchantFleet{};
    bool MedicineActive = false;
    bool CraneActive = false;
    bool EngineerActive = false;
    int FreeKnightUpgrades = 0;
    std::array<TKnightSlot, KnightSlotCount> Knights{}; // slot k is Knights[k - 1]
    int KnightStrength = 0;
    int CityCount = 0;
    std::array<int, 13> DiceCounts{}; // indexed by dice sum 1..12; entry 0 unused

    TPlayer() = default;
    explicit TPlayer(const TGameRules& rules);

    void ResetForGame(const TGameRules& rules);
    // Only for this program's own player, when its turn starts. The chase corner is the game's.
    void BeginTurn();

    void SetPlayerName(const std::string& name);
    const std::string& GetPlayerName() const { return PlayerName; }
    void SetSeat(int seat);
    // Throws std::out_of_range for a colour outside 0..7.
    void SetColor(int colorIndex);
    void SetConnected(bool connected);
    void SetScore(int score);

    void SetHasLongestRoute(bool value);
    void SetHasLargestArmy(bool value);
    void SetOwnsTrader(bool value);
    void SetTraderResource(TResourceKind kind);
    void AddVictoryCard();
    void SetLongestRoute(int length);

    // False, and nothing changes, when all 128 slots are used.
    bool AddCard(THandCard card, bool playable);
    bool HasRoomForCard() const { return CardCount < MaxHandCards; }
    int CountCards(bool inHandOnly) const;
    bool HasPlayableCard(int deck, int number) const;
    int GetCityLevel(int track) const { return CityLevel[track]; }
    void SetCityLevel(int track, int level);

    int GetResource(int kind) const;
    void SetResource(int kind, int value);
    // Counts stay within 0..127: below 0 becomes 0, above 127 becomes 127.
    void AddResource(int kind, int delta);
    void AddResources(const TResourceCounts& counts, int factor);
    bool CanAfford(const TResourceCounts& price) const;
    int ResourceCount() const;
    int CommodityCount() const;
    // A kind drawn weighted by the counts; rkNothing for an empty hand.
    TResourceKind RandomResource(TRandom& random) const;
    // The resource cards the player may hold when a 7 is thrown.
    int HandLimit(const TCornerGrid& corners, int handLimitBase) const;
};

} // namespace kelvo
