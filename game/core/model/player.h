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

// The three values one after another, Science, Trade, Politics.
template <typename T> struct TWire<TTrackArray<T>> {
    static constexpr std::size_t Size = 3 * TWire<T>::Size;
    static void Put(const TTrackArray<T>& values, std::span<std::uint8_t> out) {
        for (int track = FirstCommodity; track <= LastCommodity; ++track)
            TWire<T>::Put(values[track], out.subspan(Offset(track), TWire<T>::Size));
    }
    static void Get(std::span<const std::uint8_t> in, TTrackArray<T>& values) {
        for (int track = FirstCommodity; track <= LastCommodity; ++track)
            TWire<T>::Get(in.subspan(Offset(track), TWire<T>::Size), values[track]);
    }

private:
    static std::size_t Offset(int track) {
        return static_cast<std::size_t>(track - FirstCommodity) * TWire<T>::Size;
    }
};

struct THandCard {
    std::uint8_t Deck = 0;
    std::uint8_t Number = 0;
    std::uint8_t Playable = 0;
    std::uint8_t Played = 0;
    bool operator==(const THandCard&) const = default;
};
template <> struct TLayout<THandCard> {
    using R = THandCard;
    static constexpr std::size_t Size = 4;
    static constexpr auto Fields =
        std::tuple{Field("deck", 0, &R::Deck), Field("number", 1, &R::Number),
                   Field("playable", 2, &R::Playable), Field("played", 3, &R::Played)};
};
static_assert(LayoutHasNoGaps<THandCard>());

struct TKnightSlot {
    bool Placed = false;
    bool Active = false;
    bool UsedThisTurn = false;
    bool PromotedThisTurn = false;
    bool operator==(const TKnightSlot&) const = default;
};
template <> struct TLayout<TKnightSlot> {
    using R = TKnightSlot;
    static constexpr std::size_t Size = 4;
    static constexpr auto Fields = std::tuple{Field("placed", 0, &R::Placed), Field("active", 1, &R::Active),
                                              Field("used this turn", 2, &R::UsedThisTurn),
                                              Field("promoted this turn", 3, &R::PromotedThisTurn)};
};
static_assert(LayoutHasNoGaps<TKnightSlot>());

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
    int FreeChoicesOwed = 0; // resources of its choice the bank owes it (gold, the aqueduct, a card)
    std::array<TKnightSlot, KnightSlotCount> Knights{}; // slot k is Knights[k - 1]
    int KnightStrength = 0;
    int CityCount = 0;
    std::array<int, 13> DiceCounts{}; // indexed by dice sum 1..12; entry 0 unused

    TPlayer() = default;
    explicit TPlayer(const TGameRules& rules);

    void ResetForGame(const TGameRules& rules);
    // On every copy as the player's turn starts (TSharedGame::BeginTurn).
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

// A player's name as the seat table and a saved game carry it.
inline constexpr std::size_t PlayerNameCapacity = 24;

// A player as a saved game holds it: everything but the ships built this turn, which only stop the
// player's own program from moving them again in the same turn.
template <> struct TLayout<TPlayer> {
    using R = TPlayer;
    static constexpr std::size_t Size = 745;
    static constexpr auto Fields = std::tuple{
        Text("name", 0, &R::PlayerName, PlayerNameCapacity),
        Field("colour", 25, &R::ColorIndex),
        Field("connected", 29, &R::Connected),
        Field("seat", 30, &R::Seat),
        Field("resources", 34, &R::Resources),
        Field("clean-up pending", 43, &R::CleanupPending),
        Field("score", 44, &R::Score),
        Field("knights played", 48, &R::KnightsPlayed),
        Field("longest route held", 52, &R::HasLongestRoute),
        Field("largest army held", 53, &R::HasLargestArmy),
        Field("owns trader", 54, &R::OwnsTrader),
        Field("trader resource", 55, &R::TraderResource),
        Field("city levels", 56, &R::CityLevel),
        Field("card count", 59, &R::CardCount),
        Field("cards", 63, &R::Cards),
        Field("victory cards", 575, &R::VictoryCards),
        Field("longest route", 579, &R::LongestRoute),
        Field("final score", 583, &R::FinalScore),
        Field("winner", 587, &R::IsWinner),
        Field("set-up corners", 588, &R::SetupCorners),
        Field("settlements left", 604, &R::SettlementsLeft),
        Field("cities left", 608, &R::CitiesLeft),
        Field("roads left", 612, &R::RoadsLeft),
        Field("ships left", 616, &R::ShipsLeft),
        Field("city walls left", 620, &R::CityWallsLeft),
        Field("played card this turn", 624, &R::PlayedCardThisTurn),
        Field("ship moved this turn", 625, &R::ShipMovedThisTurn),
        Field("built this turn", 626, &R::BuiltThisTurn),
        Field("island bonuses", 627, &R::IslandBonuses),
        Field("islands settled", 631, &R::IslandsSettled),
        Field("merchant fleet", 641, &R::MerchantFleet),
        Field("medicine", 650, &R::MedicineActive),
        Field("crane", 651, &R::CraneActive),
        Field("engineer", 652, &R::EngineerActive),
        Field("free knight upgrades", 653, &R::FreeKnightUpgrades),
        Field("knights", 657, &R::Knights),
        Field("knight strength", 681, &R::KnightStrength),
        Field("city count", 685, &R::CityCount),
        Field("dice counts", 689, &R::DiceCounts),
        Field("free choices owed", 741, &R::FreeChoicesOwed),
    };
};
static_assert(LayoutHasNoGaps<TPlayer>());

} // namespace kelvo
