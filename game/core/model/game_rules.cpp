/*
 * Restores the default rules, recognises the signature of a map, and has the compiler compare the
 * record's offsets with those of the map layout.
 */
#include "model/game_rules.h"

#include "model/map_layout.h"

#include <string_view>

namespace kelvo {

// The converter reads and writes these offsets apart from the game; both must agree.
static_assert(GameRulesSize == layout::RulesSize);
static_assert(DescriptionCapacity == layout::DescriptionCapacity);
// Fields are looked up by their names in the layout table, so a name changed there must change
// here. Of the options just the first and the last are compared; the order between them rests on
// that table.
static_assert(OffsetOf<TGameRules>("magic") == 0 &&
              OffsetOf<TGameRules>("description") == layout::DescriptionOffset &&
              OffsetOf<TGameRules>("ships allowed") == layout::FirstOptionOffset &&
              OffsetOf<TGameRules>("hide tradings") == layout::LastOptionOffset &&
              OffsetOf<TGameRules>("max cards in hand") == layout::MaxCardsInHandOffset &&
              OffsetOf<TGameRules>("settlements") == layout::SettlementsOffset &&
              OffsetOf<TGameRules>("cities") == layout::CitiesOffset &&
              OffsetOf<TGameRules>("roads") == layout::RoadsOffset &&
              OffsetOf<TGameRules>("ships") == layout::ShipsOffset &&
              OffsetOf<TGameRules>("max score") == layout::MaxScoreOffset &&
              OffsetOf<TGameRules>("min players") == layout::MinPlayersOffset &&
              OffsetOf<TGameRules>("max players") == layout::MaxPlayersOffset);

void TGameRules::Reset() {
    // Built aside and assigned whole, so a field added later returns to its default unless it is
    // copied here.
    TGameRules defaults;
    defaults.Magic = Magic;
    defaults.Reserved57 = Reserved57;
    defaults.Reserved67 = Reserved67;
    defaults.Description = NewMapDescription;
    *this = defaults;
}

bool TGameRules::HasSignature() const {
    // The length is passed because the six bytes need not end in a zero.
    return std::string_view(Magic.data(), Magic.size()) == layout::MapSignature;
}

} // namespace kelvo
