/*
 * Holds the options and limits a map is played by, together with the table that gives each field
 * its place in the 70-byte record. The member initialisers are the default rules, and Reset builds
 * on them. The table pairs each member with a name and an offset, so a change to a member has to
 * be carried into it, and the offsets must also agree with the map layout that game_rules.cpp
 * compares them with.
 */
#pragma once
// The rules of the loaded map: header of a map file and body of the rules message.

#include "model/record_layout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kelvo {

struct TGameRules {
    std::array<char, 6> Magic{};
    // Empty in a fresh object but "new map" after Reset, so the two compare unequal.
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
    // When on, DealBoard first places 6s and 8s on tiles that do not touch, then draws past these
    // numbers for up to about one round of the deck as it fills the rest.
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
    // Fills the record to its end: 67 + 3 = 70.
    std::array<std::uint8_t, 3> Reserved67{};

    // Magic and the reserved bytes count too, so records with the same options can still differ.
    bool operator==(const TGameRules&) const = default;

    // "New map": every field to its default, description "new map"; Magic and the reserved
    // bytes stay as they are.
    void Reset();
    // Looks at Magic alone, which Reset keeps, so a reset does not change the answer.
    bool HasSignature() const;
};

inline constexpr int GameRulesSize = 70;
inline constexpr int DescriptionCapacity = 32;
inline constexpr char NewMapDescription[] = "new map";

// Seventy bytes without gaps; every option one byte, every count one unsigned byte.
template <> struct TLayout<TGameRules> {
    using R = TGameRules;
    static constexpr std::size_t Size = GameRulesSize;
    // Each offset is the previous one plus that field's size. The description takes 33 bytes, one
    // more than its capacity, so the eighteen one-byte options begin at 6 + 33 = 39 and end at 56.
    static constexpr auto Fields = std::tuple{
        Field("magic", 0, &R::Magic),
        Text("description", 6, &R::Description, DescriptionCapacity),
        Field("ships allowed", 39, &R::ShipsAllowed),
        Field("increasing island bonus", 40, &R::IncreasingIslandBonus),
        Field("only first gets island bonus", 41, &R::OnlyFirstGetsIslandBonus),
        Field("veldrane rules", 42, &R::VeldraneRules),
        Field("trade after build", 43, &R::TradeAfterBuild),
        Field("bonus cards immediately", 44, &R::BonusCardsImmediately),
        Field("play more cards", 45, &R::PlayMoreCards),
        Field("enemy breaks route", 46, &R::EnemyBreaksRoute),
        Field("play cards immediately", 47, &R::PlayCardsImmediately),
        Field("allow bridges", 48, &R::AllowBridges),
        Field("must move robber", 49, &R::MustMoveRobber),
        Field("resources visible", 50, &R::ResourcesVisible),
        Field("first two on same island", 51, &R::FirstTwoOnSameIsland),
        Field("new island bonus", 52, &R::NewIslandBonus),
        Field("resources on discover", 53, &R::ResourcesOnDiscover),
        Field("no adjacent six eight", 54, &R::NoAdjacentSixEight),
        Field("no robber turn 3", 55, &R::NoRobberTurn3),
        Field("hide tradings", 56, &R::HideTradings),
        Field("reserved 57", 57, &R::Reserved57),
        Field("max cards in hand", 59, &R::MaxCardsInHand),
        Field("settlements", 60, &R::Settlements),
        Field("cities", 61, &R::Cities),
        Field("roads", 62, &R::Roads),
        Field("ships", 63, &R::Ships),
        Field("max score", 64, &R::MaxScore),
        Field("min players", 65, &R::MinPlayers),
        Field("max players", 66, &R::MaxPlayers),
        Field("reserved 67", 67, &R::Reserved67),
    };
};
static_assert(LayoutHasNoGaps<TGameRules>());

} // namespace kelvo
