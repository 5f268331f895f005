#pragma once
// A cheating peer: a seated client whose computer plays its seat honestly and which, at random
// moments between the commands of a game, sends the host well-formed actions that the rules forbid
// as the game stands (resources from nowhere, a deal without a trade session, a build out of turn or
// unpaid, a card it never drew, the robber without a 7, a card's follow-up without the card, a second
// throw, an action for another seat or under another program's address, ...).

#include <cstdint>

namespace kelvo {

struct TCheatTally {
    long long Games = 0;
    long long Forged = 0;
    long long Refused = 0;
    // Forged actions after which a copy of an honest program differed from what it was before.
    long long HonestChanged = 0;
    // Games that did not reach their end with every copy equal.
    long long Unfinished = 0;
};

// Plays `games` seeded games of four computer players, the last of them cheating, alternately on
// the plain and the Veldrane map.
TCheatTally PlayWithACheater(std::uint64_t seed, int games);

} // namespace kelvo
