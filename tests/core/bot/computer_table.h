#pragma once
// Computer players at one table on the in-process hub, on a shipped map that the host has dealt,
// each program with the board commands a person's table has and its parts taking part in the turns
// as in a program of the network.

#include "core/engine/program_hub.h"
#include "engine/board_commands.h"
#include "support/seats.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo::test {

inline constexpr TPoint AnnasKnight{8, 3}, BertsKnight{10, 3};

// Anna's roads along row 3 reach Bert's knight; his roads lead off it to two free corners.
inline void KnightsMeet(TGame& game) {
    for (int x = 7; x < 12; ++x)
        AddRoute(game.Routes, {x, 3}, {x + 1, 3}, Anna, false);
    AddRoute(game.Routes, BertsKnight, {10, 2}, Bert, false);
    AddRoute(game.Routes, {10, 2}, {11, 2}, Bert, false);
    AddRoute(game.Routes, {11, 2}, {12, 2}, Bert, false);
    game.Corners[AnnasKnight] = {.Piece = cpKnight2Active, .Owner = Anna, .KnightSlot = 3};
    game.Player(Anna).Knights[2] = {.Placed = true, .Active = true};
    game.Corners[BertsKnight] = {.Piece = cpKnight1Active, .Owner = Bert, .KnightSlot = 1};
    game.Player(Bert).Knights[0] = {.Placed = true, .Active = true};
}

// The knights a seat has on the board.
inline int KnightsOf(const TGame& game, int seat) {
    int knights = 0;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            knights += game.Corners[{x, y}].Owner == seat && IsKnight(game.Corners[{x, y}].Piece);
    return knights;
}

class TComputerTable : public TProgramHub {
public:
    // Program k draws from a generator seeded with `seed` + k; the random movers' generators come
    // after those.
    TComputerTable(const std::string& mapFile, int players, int maxScore, std::uint64_t seed = 1000)
        : TProgramHub(players, HooksOf(this), true), Seed(seed) {
        for (int k = 0; k < Count(); ++k)
            (*this)[k].Random = TRandom(seed + static_cast<std::uint64_t>(k));
        TMap map;
        if (!LoadMap(map, std::string(TV_MAPS_DIR) + "/" + mapFile).Accepted())
            throw std::runtime_error("cannot load " + mapFile);
        map.GameRules.MaxScore = static_cast<std::uint8_t>(maxScore);
        DealBoard(map, (*this)[0].Random);
        OnEveryCopy([&](TGame& game) { game.TakeMap(map); });
        for (int k = 0; k < Count(); ++k) {
            THubProgram& program = (*this)[k];
            Trades.push_back(std::make_unique<TTrade>(program.Session));
            Chats.push_back(std::make_unique<TChat>(program.Session));
            Cards.push_back(
                std::make_unique<TCards>(program.Session, program.Actions, program.Knights, *Chats.back()));
            Commands.push_back(std::make_unique<TBoardCommands>(
                program.Session, program.Turns, program.Actions, program.Knights, program.Barbarians,
                *Trades.back(), *Chats.back(), *Cards.back()));
            program.Computer.Attach(program.Game, *Commands.back(), *Trades.back());
        }
        StartGame();
    }

    // The cards, the trade session and the host's digest take part in the turns as they do in a
    // program of the network (net::TNetSession).
    static TTurnHooks HooksOf(TComputerTable* table) {
        TTurnHooks hooks;
        hooks.DealProgressCards = [table](TGameSession& s, int red, int event) {
            table->CardsOf(s).DealProgressCards(red, event);
        };
        hooks.ForcedCardDiscard = [table](TGameSession& s) { table->CardsOf(s).DiscardOverHandLimit(); };
        hooks.DealApplied = [table](TGameSession& s, int responder) {
            table->Trade(table->ProgramOf(s)).DealMade(responder);
        };
        hooks.TurnBegins = [table](TGameSession& s) { (*table)[table->ProgramOf(s)].Sync.TurnBegins(); };
        return hooks;
    }

    int ProgramOf(const TGameSession& session) {
        for (int k = 0; k < Count(); ++k)
            if (&(*this)[k].Session == &session)
                return k;
        throw std::logic_error("no such program");
    }
    TCards& CardsOf(const TGameSession& session) { return *Cards.at(static_cast<std::size_t>(ProgramOf(session))); }

    bot::TComputerPlayer& Computer(int program) { return (*this)[program].Computer; }
    TTrade& Trade(int program) { return *Trades.at(static_cast<std::size_t>(program)); }

    // The computer of `program` makes random legal moves from now on.
    void MoveAtRandom(int program) {
        MoveRandoms.push_back(
            std::make_unique<TRandom>(Seed + static_cast<std::uint64_t>(Count() + program)));
        Computer(program).MoveAtRandom(*MoveRandoms.back());
    }

    bool Over() {
        for (int k = 0; k < Count(); ++k)
            if (!Computer(k).GameOver())
                return false;
        return true;
    }

    // The computers take turns at acting, each until it has nothing to do, until the game is over,
    // nobody acts any more or `maxCommands` commands are given. `afterEach` runs after every
    // command once its frames are delivered; false from it stops the game. Returns the commands.
    template <typename TAfterEach> int Play(int maxCommands, TAfterEach afterEach) {
        return Play(maxCommands, afterEach, [this](int k) { return Computer(k).Act(); });
    }
    // The same, where `act`(k) lets the computer of program k act.
    template <typename TAfterEach, typename TAct> int Play(int maxCommands, TAfterEach afterEach, TAct act) {
        int commands = 0;
        for (bool acted = true; acted && !Over() && commands < maxCommands;) {
            acted = false;
            for (int k = 0; k < Count(); ++k)
                while (commands < maxCommands && act(k)) {
                    Run();
                    ++commands;
                    acted = true;
                    if (!afterEach())
                        return commands;
                }
        }
        return commands;
    }

    // The seat that won, or -1.
    int Winner() {
        const auto& players = (*this)[0].Game.Players;
        const auto winner =
            std::ranges::find_if(players, [](const TPlayer& player) { return player.IsWinner; });
        return winner == players.end() ? -1 : winner->Seat;
    }

private:
    std::uint64_t Seed;
    std::vector<std::unique_ptr<TRandom>> MoveRandoms;
    std::vector<std::unique_ptr<TTrade>> Trades;
    std::vector<std::unique_ptr<TChat>> Chats;
    std::vector<std::unique_ptr<TCards>> Cards;
    std::vector<std::unique_ptr<TBoardCommands>> Commands;
};

} // namespace kelvo::test
