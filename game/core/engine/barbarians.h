#pragma once
// The barbarian attack, which every program computes by itself when the ship lands, and the
// pillage of a city that a lost attack costs the weakest.

#include "engine/knight_messages.h"
#include "engine/turns.h"
#include "ports/game_ui.h"

#include <string>
#include <tuple>

namespace kelvo {

class TBarbarians {
public:
    // Registers the pillage message's handler; the turns run the local clean-up after a pillage.
    TBarbarians(TGameSession& session, TTurns& turns);

    // The messages this family applies (THandlerFamily in the message table).
    static constexpr THandlerFamily Family = THandlerFamily::Barbarians;
    static constexpr auto Handlers() { return std::tuple{&TBarbarians::OnPillage}; }

    // The attack's effect on every program: strengths counted, a saviour's point, every knight made
    // inactive. True when this program's player must give up a city.
    bool BarbarianAttack();
    // What the attack tells this program's player, once the throw is applied: the report, or for a
    // saviour among several the choice of a progress deck and its card.
    void TellBarbarianAttack();

    // "Select the city which is attacked by the barbarians.": the pillage is sent and this
    // program's clean-up goes on.
    TVerdict PillageCity(TPoint corner);

private:
    void OnPillage(const TPillageMessage& message);

    TGameSession& Session;
    TGame& Game;
    TTurns& Turns;
    // The last attack as it concerns this program's player.
    TBarbarianReport Report = TBarbarianReport::NoCity;
    std::string Saviours;
    bool ChoosesDeck = false;
};

// The turn hooks by which the knights and the barbarians take part in the turns.
TTurnHooks KnightHooks(TKnights& knights, TBarbarians& barbarians);

} // namespace kelvo
