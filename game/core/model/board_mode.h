#pragma once
// What the board is asking this program's player for, and so what a click on it means. The
// caption, colour, buttons and click of each mode are in one table (engine/board_modes.h).

#include <cstdint>

namespace kelvo {

enum class TBoardMode : std::uint8_t {
    None, // no game on the table (the map editor)
    NotYourTurn,
    Wait, // the clean-up after a throw
    EndOfTurn,
    YourTurn,
    ThrowDice,
    ThrowDiceOrPlayCard,
    SetupSettlement,
    SetupCity,
    SetupRoute,
    MovedShip,
    Metropolis,
    FirstSwap,
    SecondSwap,
    Diplomat,
    TurncoatPlace,
    TurncoatRemove,
    Intrigue,
    Driven,
    MoveKnight,
    Sabotage,
    Robber,
    Bishop,
    BarbarianCity,
    WaitForPlayers, // a game taken up again goes on once every player is back
};
inline constexpr int BoardModeCount = static_cast<int>(TBoardMode::WaitForPlayers) + 1;

} // namespace kelvo
