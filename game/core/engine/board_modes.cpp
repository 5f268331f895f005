/*
 * Holds what each board mode means in one constant table and makes a mode the current one.
 * BoardModeRow looks a mode up by its number; the click handling, the warnings at the end of a
 * turn and the printing of a mode all read the row it returns. SetMode stores the mode, tells the
 * user interface, and then sets the buttons if the row names any.
 */
#include "engine/board_modes.h"

#include "engine/board_commands.h"
#include "ports/game_ui.h"

#include <array>
#include <ostream>

namespace kelvo {

const TBoardModeRow& BoardModeRow(TBoardMode mode) {
    using M = TBoardMode;
    using C = TBoardCommands;
    constexpr auto Red = TPromptColour::Red;
    constexpr auto Lime = TPromptColour::Lime;
    constexpr auto Aqua = TPromptColour::Aqua;
    constexpr int EndOfTurnButtons = cbPlayCard | cbBuyCard | cbTrade | cbEndTurn;
    // Static, so the references handed out stay valid for the whole run. In the buttons column {}
    // and 0 differ: going from EndOfTurn to MoveKnight keeps the four buttons as they were, while
    // Wait switches them all off.
    static constexpr std::array<TBoardModeRow, BoardModeCount> Rows{{
        {M::None, "", Lime, {}, false, nullptr},
        {M::NotYourTurn, "Not your turn", Red, cbPlayCard, false, nullptr},
        {M::Wait, "Wait for other players to finish cleaning up.", Aqua, 0, false, nullptr},
        {M::EndOfTurn, "Click <end of turn> when finished", Lime, EndOfTurnButtons, false, nullptr},
        {M::YourTurn, "Your turn", Lime, {}, false, nullptr},
        {M::ThrowDice, "Throw dice", Lime, {}, false, nullptr},
        {M::ThrowDiceOrPlayCard, "Throw dice or play card", Lime, {}, false, nullptr},
        {M::SetupSettlement, "Build settlement", Lime, {}, false, &C::BuildSetupSettlement},
        {M::SetupCity, "Build city", Lime, {}, false, &C::BuildSetupSettlement},
        {M::SetupRoute, "Build road", Lime, {}, false, &C::BuildSetupRoute},
        {M::MovedShip, "Place ship on new location", Lime, {}, false, &C::PlaceMovedShip},
        {M::Metropolis, "Select a city to turn into a Metropole", Lime, {}, false, &C::PlaceMetropolis},
        {M::FirstSwap, "Select the first number you want to swap...", Lime, {}, false, &C::SwapTile},
        {M::SecondSwap, "Select the second number you want to swap", Lime, {}, false, &C::SwapTile},
        {M::Diplomat, "Remove any open-ended road or ship", Lime, {}, false, &C::RemoveRoute},
        {M::TurncoatPlace,
         "Turncoat: Select where to place the turncoat.",
         Lime,
         {},
         false,
         &C::PlaceTurncoat},
        {M::TurncoatRemove,
         "Turncoat: Select a knight to remove from the board.",
         Lime,
         {},
         false,
         &C::RemoveTurncoatKnight},
        {M::Intrigue, "Select an opponents knight to drive away.", Lime, {}, false, &C::DriveAwayKnight},
        {M::Driven,
         "Your knight has been driven. Select new place for this knight",
         Lime,
         {},
         false,
         &C::PlaceDrivenKnight},
        {M::MoveKnight, "Select new place for this knight", Lime, {}, true, &C::MoveKnight},
        {M::Sabotage, "Select an enemy's city to pillage", Lime, {}, false, &C::SabotageCity},
        {M::Robber, "Place robber", Lime, {}, false, &C::PlaceRobber},
        {M::Bishop, "Place the robber or pirate", Lime, {}, false, &C::PlaceRobberOrPirate},
        {M::BarbarianCity,
         "Select the city which is attacked by the barbarians.",
         Lime,
         {},
         false,
         &C::PillageCity},
        {M::WaitForPlayers, "Wait for the players to come back.", Aqua, 0, false, nullptr},
    }};
    // The lookup uses the mode's number as the index. A row out of place would give a mode
    // another's prompt and click handler, so a wrong order stops the build.
    static_assert(
        [] {
            for (int i = 0; i < BoardModeCount; ++i)
                if (static_cast<int>(Rows[static_cast<std::size_t>(i)].Mode) != i)
                    return false;
            return true;
        }(),
        "the rows follow the order of TBoardMode");
    // There is no range check: the value must be one of the modes in the table.
    return Rows[static_cast<std::size_t>(mode)];
}

std::ostream& operator<<(std::ostream& out, TBoardMode mode) {
    return out << BoardModeRow(mode).Caption;
}

// Beside the table it reads, so the model needs no copy of it.
void TGame::SetMode(TBoardMode mode) {
    // Stored first, so that code reached from the two calls below already finds the new mode in
    // the game.
    Mode = mode;
    Ui.SetCommand(mode);
    // The condition asks whether the row has a value, not whether it is nonzero. A row with 0
    // therefore does call SetButtons.
    if (const std::optional<int> buttons = BoardModeRow(mode).Buttons)
        SetButtons(*buttons);
}

} // namespace kelvo
