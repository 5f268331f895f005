/*
 * Copies the game rules into the dialog's values and back by walking the two tables, whose member
 * pointers pick the field; a value and its table row share one index.
 */
#include "editor/rules_form.h"

#include <algorithm>

namespace kelvo {

TRulesFormValues ShowRules(const TGameRules& rules) {
    TRulesFormValues values;
    values.Description = rules.Description;
    for (std::size_t i = 0; i < RuleSwitches.size(); ++i)
        values.Switches[i] = rules.*RuleSwitches[i].Field;
    for (std::size_t i = 0; i < RuleCounts.size(); ++i)
        values.Counts[i] = rules.*RuleCounts[i].Field;
    return values;
}

void ReadRules(const TRulesFormValues& values, TGameRules& rules) {
    rules.Description = values.Description.substr(0, DescriptionCapacity);
    for (std::size_t i = 0; i < RuleSwitches.size(); ++i)
        rules.*RuleSwitches[i].Field = values.Switches[i];
    // The clamp works on the int before the cast to a byte. 260 typed for the most players becomes
    // 8; cast first, it would wrap to 4 and pass as valid.
    for (std::size_t i = 0; i < RuleCounts.size(); ++i)
        rules.*RuleCounts[i].Field =
            static_cast<std::uint8_t>(std::clamp(values.Counts[i], RuleCounts[i].Min, RuleCounts[i].Max));
    // Both counts must be read in before this: a minimum of 6 with a maximum of 4 becomes 4.
    rules.MinPlayers = std::min(rules.MinPlayers, rules.MaxPlayers);
}

} // namespace kelvo
