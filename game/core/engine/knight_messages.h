#pragma once
// Knights in play: every program applies the knight message in its sub-actions, the host finds a
// driven knight its new corner, and the clicks of the knight prompts check with the rules, then
// send. Building, upgrading, activating, picking a knight to move and chasing the robber are rows
// of the table of builds. Which corner or knight the next click means lives in the game
// (KnightOrigin, KnightCode).

#include "engine/session.h"
#include "model/verdict.h"

#include <tuple>

namespace kelvo {

class TKnights {
public:
    // Registers the knight message's handler.
    explicit TKnights(TGameSession& session);

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::Knights;
    static constexpr auto Handlers() { return std::tuple{&TKnights::OnKnight}; }

    // Host: owner's knight of `code` was driven from `corner`. It is placed at once on the one empty
    // corner it can reach, or on the first one when its owner has left; with several its owner
    // chooses; with none it is lost.
    void RelocateKnight(int owner, int code, TPoint corner);

    // Every program, when a player has left: a relocation or a Turncoat waiting for that player is
    // settled.
    void SettleChoicesOf(int seat);

    // "Select new place for this knight", after "Move knight": the knight's own corner cancels.
    TVerdict MoveKnightTo(TPoint corner);
    // "Your knight has been driven. Select new place for this knight".
    TVerdict PlaceDrivenKnight(TPoint corner);
    // "Select an opponents knight to drive away." (Intrigue).
    TVerdict DriveAwayKnight(TPoint corner);
    // The Turncoat: the card player picks whose knight goes, that player removes one, the card
    // player places his own.
    TVerdict ChooseTurncoatVictim();
    TVerdict RemoveTurncoatKnight(TPoint corner);
    TVerdict PlaceTurncoat(TPoint corner);

private:
    void OnKnight(const TKnightMessage& message);
    void OnMove(int mover, TPoint from, TPoint to);
    void OnMustPlaceDisplaced(int owner, int code, TPoint origin);
    void OnPlaceDisplaced(int owner, int code, TPoint corner, TPoint origin);
    void OnIntrigue(int mover, TPoint corner);
    void OnTurncoatChoose(int victim);
    // What the card player is to read once the removal is applied; empty for nothing.
    std::string OnTurncoatRemove(int victim, TPoint corner);
    void OnTurncoatBuild(int player, int code, TPoint corner);

    // The relocation this program's player is asked for next, if any.
    void AskNextRelocation();
    // Once no driven knight waits for its owner, the active player may go on.
    void ResumeActivePlayer();
    void SendKnight(std::uint8_t subAction, TPoint a, TPoint b = NoPoint, int code = 0);

    TGameSession& Session;
    TGame& Game;
};

} // namespace kelvo
