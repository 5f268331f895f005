#pragma once
// The whole game of one program: the map stores, the players and the state of the rules.
// Every program holds its own; nothing of it is process-wide.

#include "model/map.h"
#include "model/player.h"
#include "model/random.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class TGameUi;

// A knight driven away whose owner chooses where it goes: its code (level, plus 8 when it was
// active) and the corner it was driven from.
struct TPendingRelocation {
    int Owner = -1;
    int Code = 0;
    TPoint Origin = NoPoint;
    bool operator==(const TPendingRelocation&) const = default;
};

// The last dice throw: the thrower and the three dice.
struct TDiceThrow {
    int Thrower = -1;
    int First = 0;
    int Second = 0; // the red die of the Veldrane rules
    int Event = 0;
    bool operator==(const TDiceThrow&) const = default;
};

// The prompts whose colour and buttons differ from the others'.
inline constexpr char NotYourTurnPrompt[] = "Not your turn";
inline constexpr char WaitPrompt[] = "Wait for other players to finish cleaning up.";
inline constexpr char EndOfTurnPrompt[] = "Click <end of turn> when finished";

enum class TPromptColour { Red, Lime, Aqua };
TPromptColour PromptColour(std::string_view prompt);

struct TGame : TMap {
    TGame(TRandom& random, TGameUi& ui) : Random(random), Ui(ui) {}

    std::vector<TPlayer> Players; // in seat order
    int LocalPlayer = -1;
    int ActivePlayer = 0;
    int TurnNumber = 1; // 1 and 2 are the set-up turns
    int NetState = 0;   // 0 no network game, 1 players gathering in the lobby, 2 game running
    TTrackArray<std::int8_t> MetropolisOwner{-1};
    int HandLimitBase = 7;
    int BarbarianDistance = 7;
    TDiceThrow LastDice;
    int LastDiceSum = -1; // -1 before the first throw of a game
    TPoint ChaseCorner = NoPoint;
    int TradeInitiator = -1; // the player whose trade session is open, -1 while none is
    // The turn number and player of the last Merchant fleet played. Only its player's program
    // learns the kind it is for; every program learns that one is in play.
    std::pair<int, int> MerchantFleetTurn{-1, -1};

    // Choices the game waits for, alike on every program; the host accepts a client's answer only
    // while its choice is open.
    std::vector<TPendingRelocation> PendingRelocations; // in the order the knights were driven
    int TurncoatVictim = -1;                            // must take one of his knights off the board
    int TurncoatCode = 0; // the active player may place a turncoat of this code (slot, +8 active)

    // This program's own player only.
    // The prompt: what the player is asked to do, and so what a click on the board means.
    std::string CommandText;
    int ButtonMask = 0;    // TCommandButton bits
    bool AutoDice = false; // the player's option: its dice are thrown as its turn starts
    bool ShipMovePending = false;
    TSide LiftedShip;           // where the ship to be placed again was
    int FreeRoadsLeft = 0;      // roads or ships it may still place free of charge (card play)
    bool DiceThrown = false;    // it has thrown in the current turn
    bool RobberPending = false; // it threw a 7 and must still place the robber
    // Board modes that live between two clicks.
    TPoint KnightOrigin = NoPoint; // the knight being moved, or the corner a driven knight left
    int KnightCode = 0;            // the knight to place again: a level or the turncoat's slot, +8 active
    TPoint SwapFirst = NoPoint;    // the Inventor's first tile
    int MetropolisTrack = 0;       // the track (6, 7 or 8) whose metropolis is to be placed

    TRandom& Random;
    TGameUi& Ui;

    bool IsSeat(int seat) const { return seat >= 0 && seat < static_cast<int>(Players.size()); }
    // Throws std::out_of_range for a seat that holds no player.
    TPlayer& Player(int seat) { return Players.at(static_cast<std::size_t>(seat)); }
    const TPlayer& Player(int seat) const { return Players.at(static_cast<std::size_t>(seat)); }
    bool IsLocal(int seat) const { return seat == LocalPlayer; }

    // Seats a new player at the end of the table.
    TPlayer& SeatPlayer(const std::string& name, int colorIndex);

    // The only way the prompt changes. The three prompts above also set the buttons: nothing
    // while waiting, only "Play Card" outside one's turn, everything but the dice after it.
    void SetCommand(const std::string& prompt);
    void SetButtons(int mask);

    // The local player's own turn starts: its per-turn state is reset, and so is the chase corner,
    // which belongs to the game rather than to a player.
    void BeginLocalTurn();
};

} // namespace kelvo
