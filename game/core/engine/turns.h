#pragma once
// The order of play of a running game: the start, the set-up passes in snake order, the normal
// turns, the dice throw with its clean-up barrier, the end of a turn, players leaving and the end
// of the game. Only the host advances the turn and decides that every program has cleaned up.
// Also the resource-transfer and build messages, whose effects a game needs from its first turn.

#include "engine/session.h"

#include <cstdint>
#include <functional>
#include <tuple>

namespace kelvo {

// The turn number travels as one byte; play goes on at the last value rather than wrap to 0,
// which would mean a set-up turn. The turn shown counts on.
inline constexpr int MaxTurnNumber = 255;

// Moves ActivePlayer and TurnNumber to the next turn: set-up passes 0..n-1 then n-1..0, then
// rounds from player 0. Players that have left are not skipped.
void AdvanceTurn(TGame& game);

// Die 1 and die 2 from 1..6 and the event die, thrown for `thrower`; no 7 while the rules spare
// the first turns.
TDiceThrow RollDice(TGame& game, int thrower);
int RollEventDie(TRandom& random);

// Host: the connection of that seat's program has closed during the game.
void ReportPlayerLeft(TGameSession& session, int seat);

// A winner has been declared: the game-over window is up.
bool GameIsOver(const TGame& game);

// What other parts of the game add to the turn sequence. An empty hook does nothing.
struct TTurnHooks {
    // Host, on a Veldrane throw whose event die is 1, 3 or 5: deal the progress cards for the red
    // die and send them as card messages (they reach the clients before the throw).
    std::function<void(TGameSession& session, int red, int event)> DealProgressCards;
    // Every program, when the barbarian ship lands: the attack's effect on the game. True when the
    // local player must first choose the city to give up; the board then runs CleanUpAfterDice
    // once it is chosen.
    std::function<bool(TGameSession& session)> BarbarianAttack;
    // Then, once the throw's production is applied too: the attack's dialogs on this program.
    std::function<void(TGameSession& session)> TellBarbarianAttack;
    // Every program, when a player has left: the choices the game was waiting for from that seat
    // are settled, so nobody waits for a player who is gone.
    std::function<void(TGameSession& session, int seat)> PlayerLeft;
    // The local player of a Veldrane game holding too many cards after another's throw discards one.
    std::function<void(TGameSession& session)> ForcedCardDiscard;
    // Every program, as a turn begins, once the turn is set.
    std::function<void(TGameSession& session)> TurnBegins;
    // Every program, once a deal between two players has been applied; the responder gave.
    std::function<void(TGameSession& session, int responder)> DealApplied;
};

class TTurns {
public:
    // Registers the handlers of turns, dice, resource transfers and builds on the session.
    explicit TTurns(TGameSession& session, TTurnHooks hooks = {});

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::Turns;
    static constexpr auto Handlers() {
        return std::tuple{&TTurns::OnTurn, &TTurns::OnDice, &TTurns::OnTransfer, &TTurns::OnBuild};
    }

    // When the game table opens: the game state is reset and the players are seated from the
    // session's seat table; the host then starts the first set-up turn.
    void StartGame();

    // A player who comes back has been handed the game as it stands: this program's table is set as
    // the turn stands, for the turn as the host counts it.
    void TakeUpGame();
    // Host of a resumed game, once every player is back: the saved turn begins again everywhere.
    void RestartTurn();

    // The active program's dice: no effect unless it is this program's turn and it has not thrown.
    void ThrowDice();
    // The same with given values (the Alchemist, tests).
    void SubmitDice(int first, int second, int event);

    // Every program's own clean-up after a throw, ending with its report to the host.
    void LogYields(const std::vector<TResourceCounts>& before);
    void CleanUpAfterDice();

    // The active player's program (or the host, for anybody) asks for the end of the turn; until the
    // next turn begins, the buttons of `buttons` are enabled.
    void EndTurn(int buttons = 0);

private:
    void OnTurn(const TTurnMessage& message);
    void OnTurnBegins(const TTurnMessage& message);
    void OnCleanupDone(int seat);
    void OnAllCleanedUp(int seat);
    void OnEndTurnRequested();
    void OnPlayerLeft(int seat);
    void OnGameOver();
    void OnDice(const TDiceMessage& sent, const TGameMessage& received);
    TDiceMessage HostsThrow(const TDiceMessage& sent, const std::string& sender);
    void OnTransfer(const TTransferMessage& message, std::uint8_t kind);
    void OnBuild(const TBuildMessage& message);

    bool MayThrow() const;
    void SendTurn(std::uint8_t subAction, int player);
    void AskFreeChoices(int count);
    void CloseBarrierIfDone();
    void EndTurnOfDeparted();

    TGameSession& Session;
    TGame& Game;
    TTurnHooks Hooks;
    int FreeChoicesOwed = 0; // produced by the last throw for the local player, asked for in its clean-up
    // The clean-up this program owes belongs to one throw and is owed until the host closes that
    // throw's clean-up, which it may do for a player who kept everyone waiting: an answer given
    // after that, or for an older throw, is not sent.
    int ThrowsHeard = 0;
    bool CleanUpOwed = false;
    // The turn as shown and logged. The message's byte stops at MaxTurnNumber; from there every
    // program counts the rounds itself, from the same messages, so the number shown goes on.
    int ShownTurn = 0;
    int ShownPlayer = 0;
};

} // namespace kelvo
