#pragma once
// The table of board modes: one row per mode with its prompt, the prompt's colour, the buttons the
// mode owns, whether Escape leaves it, and what a left click on the board does in it. A caption is
// shown, never compared: code asks for the mode.

#include "model/board_mode.h"

#include <iosfwd>
#include <optional>
#include <string_view>

namespace kelvo {

class TBoardCommands;
struct THover;

enum class TPromptColour { Red, Lime, Aqua };

struct TBoardModeRow {
    TBoardMode Mode;
    std::string_view Caption;
    TPromptColour Colour;
    std::optional<int> Buttons;                         // TCommandButton bits; none: the buttons stay
    bool EscapeLeaves;                                  // back to the end of the turn, nothing lost
    void (TBoardCommands::*Click)(const THover& hover); // null: a click means nothing
};

const TBoardModeRow& BoardModeRow(TBoardMode mode);

// A mode reads as its caption in logs and test reports.
std::ostream& operator<<(std::ostream& out, TBoardMode mode);

} // namespace kelvo
