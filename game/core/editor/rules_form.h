#pragma once
// The game rules as the rules dialog shows them: a check box per switch, a number field per count
// with its bounds, and the description. The dialog builds its controls from these tables.

#include "model/game_rules.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelvo {

struct TRuleSwitch {
    const char* Control;
    const char* Caption;
    bool TGameRules::*Field;
    bool Indented; // the island options sit under "Ships allowed"
};

struct TRuleCount {
    const char* Control;
    const char* Caption;
    std::uint8_t TGameRules::*Field;
    int Min;
    int Max;
};

inline constexpr std::array<TRuleSwitch, 18> RuleSwitches{{
    {"chkShips", "Ships allowed", &TGameRules::ShipsAllowed, false},
    {"chkNewIslandIsExtraPoint", "Settlements on new island is extra VP", &TGameRules::NewIslandBonus, true},
    {"chkOnlyFirstGetBonus", "Only first player on island gets extra VP",
     &TGameRules::OnlyFirstGetsIslandBonus, true},
    {"chkIncreaseBonusForEveryRegion", "Each consecutive new island one point more",
     &TGameRules::IncreasingIslandBonus, true},
    {"chkFirstTwoVillsOnSameIsland", "First two settlements on same island",
     &TGameRules::FirstTwoOnSameIsland, true},
    {"chkBridges", "Allow bridges", &TGameRules::AllowBridges, false},
    {"chkKnights", "Veldrane", &TGameRules::VeldraneRules, false},
    {"chkTradeAfterBuild", "Trade after build", &TGameRules::TradeAfterBuild, false},
    {"chkBonusImmedialtely", "Play Bonuscards immediately", &TGameRules::BonusCardsImmediately, false},
    {"chkPlayMoreCards", "Play more cards per turn", &TGameRules::PlayMoreCards, false},
    {"chkBreakRoute", "Enemy buildings break up route", &TGameRules::EnemyBreaksRoute, false},
    {"chkPlayCardsImmediately", "Can play cards immediately", &TGameRules::PlayCardsImmediately, false},
    {"chkMustMoveRobber", "Must move robber to different position", &TGameRules::MustMoveRobber, false},
    {"chkResourceCardsVisible", "Resources of other players visible", &TGameRules::ResourcesVisible, false},
    {"chkGetResourceOnDiscover", "Get resources for discovered landtiles", &TGameRules::ResourcesOnDiscover,
     false},
    {"chkNoAdjecentSixEight", "No adjacent 6 & 8", &TGameRules::NoAdjacentSixEight, false},
    {"chkNoRobberTurn3", "No Robber / Barbarians in turn 3", &TGameRules::NoRobberTurn3, false},
    {"chkHideTradings", "Hide opponents tradings", &TGameRules::HideTradings, false},
}};

inline constexpr std::array<TRuleCount, 8> RuleCounts{{
    {"edtCardsInHand", "Max. developmentcards in hand", &TGameRules::MaxCardsInHand, 1, 24},
    {"edtVillages", "Settlements", &TGameRules::Settlements, 3, 16},
    {"edtCities", "Cities", &TGameRules::Cities, 3, 16},
    {"edtRoads", "Roads", &TGameRules::Roads, 3, 48},
    {"edtShips", "Ships", &TGameRules::Ships, 3, 48},
    {"edtScore", "Max. score", &TGameRules::MaxScore, 4, 32},
    {"edtMinPlayers", "Players min.", &TGameRules::MinPlayers, 1, 8},
    {"edtMaxPlayers", "max. ", &TGameRules::MaxPlayers, 1, 8},
}};

// What the dialog's controls hold, in the order of the tables.
struct TRulesFormValues {
    std::string Description;
    std::array<bool, RuleSwitches.size()> Switches{};
    std::array<int, RuleCounts.size()> Counts{};
    bool operator==(const TRulesFormValues&) const = default;
};

TRulesFormValues ShowRules(const TGameRules& rules);
// Every control into its field, each count brought into its bounds and the description cut to its
// capacity; the fewest players never exceed the most. Magic and the reserved bytes stay.
void ReadRules(const TRulesFormValues& values, TGameRules& rules);

} // namespace kelvo
