#pragma once
// A seat that keeps everyone waiting: what the game waits for from one seat, read from the shared
// game, and the host's time limit for it. Only the host counts, and once the limit has run out it
// settles the wait for the seat in the simplest way the rules allow, by messages every program
// applies; no other program acts on a clock.

#include "engine/chat.h"
#include "engine/session.h"

#include <optional>
#include <string>

namespace kelvo {

enum class TWaitFor { CleanUp, DrivenKnight, TurncoatKnight };

struct TAwaited {
    int Seat = -1;
    TWaitFor What = TWaitFor::CleanUp;
    bool operator==(const TAwaited&) const = default;
};

// The first seat the game waits for: a clean-up report after the dice (with the gold choice and
// the discard it includes), a driven knight to place, a knight to give up to a Turncoat. Nobody
// while the game waits for no one but the active player, who may think as long as he likes.
std::optional<TAwaited> AwaitedSeat(const TGame& game);

// What the host sends for a seat whose time ran out: the clean-up with the gold the bank owes it
// spread over the raw materials it holds fewest of, and the discard of a 7 taken from the first kinds
// of its hand; a driven knight placed on the first free
// corner; the first of its knights, in corner order, given up to the Turncoat.
void SettleForSeat(TGameSession& session, const TAwaited& awaited);

class TWaitLimit {
public:
    TWaitLimit(TGameSession& session, TChat& chat);

    // Seconds a seat may keep everyone waiting; 0 turns the limit off.
    void SetLimit(int seconds);
    int Limit() const { return LimitSeconds; }

    // One second of the host's clock has passed. Returns the countdown to show on the host ("Waiting
    // for Bert: 25 seconds."), empty while nobody is waited for. Every ten seconds of one wait the
    // players read it in the chat too; at zero the host settles the wait.
    std::string Tick();

private:
    TGameSession& Session;
    TChat& Chat;
    int LimitSeconds = 0;
    std::optional<TAwaited> Waiting;
    int WaitingSinceThrow = 0;
    int Waited = 0;
};

} // namespace kelvo
