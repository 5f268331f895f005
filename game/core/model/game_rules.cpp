#include "model/game_rules.h"

#include "model/bytes.h"
#include "model/map_layout.h"

#include <algorithm>
#include <string_view>

namespace kelvo {

static_assert(GameRulesSize == layout::RulesSize);
static_assert(DescriptionCapacity == layout::DescriptionCapacity);

namespace {

// The one-byte options in their stored order, offsets 39..56.
template <typename TRules>
auto Options(TRules& r) {
    return std::array{&r.ShipsAllowed,         &r.IncreasingIslandBonus, &r.OnlyFirstGetsIslandBonus,
                      &r.VeldraneRules,        &r.TradeAfterBuild,       &r.BonusCardsImmediately,
                      &r.PlayMoreCards,        &r.EnemyBreaksRoute,      &r.PlayCardsImmediately,
                      &r.AllowBridges,         &r.MustMoveRobber,        &r.ResourcesVisible,
                      &r.FirstTwoOnSameIsland, &r.NewIslandBonus,        &r.ResourcesOnDiscover,
                      &r.NoAdjacentSixEight,   &r.NoRobberTurn3,         &r.HideTradings};
}
static_assert(std::tuple_size_v<decltype(Options(std::declval<TGameRules&>()))> ==
              layout::LastOptionOffset - layout::FirstOptionOffset + 1);

template <typename TRules>
auto Counts(TRules& r) {
    return std::array{&r.MaxCardsInHand, &r.Settlements, &r.Cities,     &r.Roads,
                      &r.Ships,          &r.MaxScore,    &r.MinPlayers, &r.MaxPlayers};
}

} // namespace

void TGameRules::Reset() {
    TGameRules defaults;
    defaults.Magic = Magic;
    defaults.Reserved57 = Reserved57;
    defaults.Reserved67 = Reserved67;
    defaults.Description = NewMapDescription;
    *this = defaults;
}

bool TGameRules::HasSignature() const {
    return std::string_view(Magic.data(), Magic.size()) == layout::MapSignature;
}

void EncodeGameRules(const TGameRules& rules, std::span<std::uint8_t, GameRulesSize> out) {
    TByteWriter w(out);
    w.PutChars(std::string_view(rules.Magic.data(), rules.Magic.size()), layout::SignatureSize);
    w.PutShortString(rules.Description, DescriptionCapacity);
    for (const bool* option : Options(rules))
        w.PutBool(*option);
    w.PutBytes(rules.Reserved57);
    for (const std::uint8_t* count : Counts(rules))
        w.PutU8(*count);
    w.PutBytes(rules.Reserved67);
}

TGameRules DecodeGameRules(std::span<const std::uint8_t, GameRulesSize> in) {
    TByteReader r(in);
    TGameRules rules;
    const std::string magic = r.GetChars(layout::SignatureSize);
    std::copy_n(magic.begin(), rules.Magic.size(), rules.Magic.begin());
    rules.Description = r.GetShortString(DescriptionCapacity);
    for (bool* option : Options(rules))
        *option = r.GetBool();
    r.GetBytes(rules.Reserved57);
    for (std::uint8_t* count : Counts(rules))
        *count = r.GetU8();
    r.GetBytes(rules.Reserved67);
    return rules;
}

} // namespace kelvo
