#pragma once
// The rules of the loaded map: header of a map file and body of the rules message.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kelvo {

struct TGameRules {
    std::array<char, 6> Magic{};
    std::string Description; // at most 32 characters
    bool ShipsAllowed = false;
    bool IncreasingIslandBonus = false;
    bool OnlyFirstGetsIslandBonus = false;
    bool VeldraneRules = false;
    bool TradeAfterBuild = false;
    bool BonusCardsImmediately = false;
    bool PlayMoreCards = false;
    bool EnemyBreaksRoute = false;
    bool PlayCardsImmediately = false;
    bool AllowBridges = false;
    bool MustMoveRobber = true;
    bool ResourcesVisible = false;
    bool FirstTwoOnSameIsland = false;
    bool NewIslandBonus = false;
    bool ResourcesOnDiscover = false;
    bool NoAdjacentSixEight = true;
    bool NoRobberTurn3 = false;
    bool HideTradings = false;
    std::array<std::uint8_t, 2> Reserved57{}; // carried unchanged, read by nothing
    std::uint8_t MaxCardsInHand = 16;
    std::uint8_t Settlements = 5;
    std::uint8_t Cities = 4;
    std::uint8_t Roads = 15;
    std::uint8_t Ships = 15;
    std::uint8_t MaxScore = 12;
    std::uint8_t MinPlayers = 2;
    std::uint8_t MaxPlayers = 4;
    std::array<std::uint8_t, 3> Reserved67{};

    bool operator==(const TGameRules&) const = default;

    // "New map": every field to its default, description "new map"; Magic and the reserved
    // bytes stay as they are.
    void Reset();
    bool HasSignature() const;
};

inline constexpr int GameRulesSize = 70;
inline constexpr int DescriptionCapacity = 32;
inline constexpr char NewMapDescription[] = "new map";

void EncodeGameRules(const TGameRules& rules, std::span<std::uint8_t, GameRulesSize> out);
TGameRules DecodeGameRules(std::span<const std::uint8_t, GameRulesSize> in);

} // namespace kelvo
