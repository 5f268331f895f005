#pragma once
// The texts of messages that are out of step with this program's copy of the game. The effect that
// finds one changes nothing; the engine shows the text.

namespace kelvo {

inline constexpr char SyncErrorUnknownPlayer[] = "Sync Error; unknown player.";
inline constexpr char SyncErrorOffTheBoard[] = "Sync Error; position is not on the board.";
inline constexpr char SyncErrorCornerTaken[] = "Sync Error; place is occupied.";

} // namespace kelvo
