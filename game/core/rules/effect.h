#pragma once
// What applying a message did, beyond changing the shared game: the events that the front end,
// the computer player and the tests consume, and what this program's own player is asked next.
// The rules never talk to the user; the engine presents an effect once the rules have returned.

#include "model/board.h"
#include "model/board_mode.h"
#include "model/verdict.h"
#include "model/vocabulary.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvo {

struct TRedrawEvent {
    bool operator==(const TRedrawEvent&) const = default;
};
// Draws attention to another player's action at a board pixel.
struct THighlightEvent {
    TPoint Pixel;
    bool operator==(const THighlightEvent&) const = default;
};
struct TSoundEvent {
    TEventSound Sound;
    bool operator==(const TSoundEvent&) const = default;
};
struct TLogEvent {
    std::string Line;
    bool operator==(const TLogEvent&) const = default;
};
using TGameEvent = std::variant<TRedrawEvent, THighlightEvent, TSoundEvent, TLogEvent>;

struct TEffect {
    // Refused: the message was out of step with this copy and nothing changed.
    TVerdict Verdict;
    // In the order the user is to see and hear them.
    std::vector<TGameEvent> Events;
    // The free choices (gold) this program's player has won. The engine asks for them once the
    // message is applied everywhere it matters, never in the middle of it, and sends the choice as a
    // resource transfer of kind 7 from the bank.
    int FreeChoices = 0;
    // On the acting player's own program: the board mode in which it must now finish the action
    // (the ship it lifted, the metropolis it won, the robber its knight chased).
    std::optional<TBoardMode> Prompt;
    // With the Metropolis prompt: the track whose metropolis must be placed.
    int MetropolisTrack = 0;

    bool Accepted() const { return Verdict.Accepted(); }
    static TEffect Refused(TVerdict verdict) {
        TEffect effect;
        effect.Verdict = std::move(verdict);
        return effect;
    }

    void Redraw() { Events.emplace_back(TRedrawEvent{}); }
    void Highlight(TPoint pixel) { Events.emplace_back(THighlightEvent{pixel}); }
    void Sound(TEventSound sound) { Events.emplace_back(TSoundEvent{sound}); }
    void Log(std::string line) { Events.emplace_back(TLogEvent{std::move(line)}); }
};

} // namespace kelvo
