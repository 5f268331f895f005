#pragma once
// Where the robber and the pirate may go, whom they rob there, and the discard a 7 demands.

#include "model/board.h"
#include "model/game.h"
#include "model/verdict.h"

#include <string>
#include <vector>

namespace kelvo {

struct TRobberPlaceVerdict {
    TVerdict Verdict;
    bool ErrorSound = false; // a refusal that sounds the error as well: a missed tile, the sea rule
    std::string Question;    // accepted only when the user answers it with yes
};
// May the local player put the robber (land) or pirate (sea) on `tile`? Asks nothing: a placement
// that needs confirming names the question, which the command asks before it acts.
TRobberPlaceVerdict ValidateRobberPlace(const TGame& game, TPoint tile);
// The robber goes to a land tile, the pirate to a sea tile; each leaves every other playable tile.
void MoveRobberOrPirate(TGame& game, TPoint tile);

// Up to three owners of buildings around the tile who are still in the game and hold resources, in
// corner order, each once.
std::vector<int> TileVictims(const TGame& game, TPoint tile);
// Whom `thief` may rob there: building owners around the tile, then, on sea, ship owners along its
// sides; each once, never the thief, only players still in the game and holding resources.
std::vector<int> VictimCandidates(const TGame& game, int thief, TPoint tile);

// Whether a thrown sum sets the robber rules going: a 7, except in the first turns when the rules
// spare them.
// The rules may spare the first turns (up to turn 3) the robber and the barbarians.
bool IsQuietTurn(const TGame& game);
bool SevenMovesRobber(const TGame& game, int sum);
// The cards the seat's player must discard after a thrown `sum`: half the hand when it is over the
// hand limit, else 0.
int RobberDiscardCount(const TGame& game, int sum, int seat);

} // namespace kelvo
