// Feeds N mutated frames to the host of a running four-player Veldrane game: valid frames of every
// type and sub-action with changed bytes, truncated and oversized ones, frames claiming another
// sender or arriving from a program without a seat. Batches run in child processes, so a crash or a
// sanitizer finding is counted and the run goes on; after every thousand frames the host must still
// play on (a turn ends and the next begins). Then a cheating peer (cheating_peer.h) plays seeded games
// of computer players, one game for every GameEvery frames and at least one; each of its forged
// actions must be refused and change no honest copy, and every game must end with equal copies.
// Usage: tv_fuzz N [seed]

#include "cheating_peer.h"
#include "core/engine/program_hub.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {
namespace {

using test::TProgramHub;

constexpr long long BatchSize = 20000;
constexpr long long PlayOnEvery = 1000;
constexpr int Players = 4;
constexpr int HostStalled = 3; // a child's exit code: the host no longer plays on
constexpr long long GameEvery = 2000;

// A running game with something on the board for the messages to act on.
void SetUpGame(TProgramHub& hub) {
    hub.OnEveryCopy([](TGame& g) {
        g.GameRules.VeldraneRules = true;
        g.GameRules.NoRobberTurn3 = false;
    });
    hub.StartGame();
    hub.PlayToNormalTurn();
    hub.OnEveryCopy([](TGame& g) {
        for (int seat = 0; seat < Players; ++seat) {
            const int y = 1 + 2 * seat;
            for (int x = 6; x < 11; ++x)
                AddRoute(g.Routes, {x, y}, {x + 1, y}, seat, false);
            g.Corners[{6, y}] = {.Piece = cpCity, .Owner = static_cast<std::int8_t>(seat)};
            g.Corners[{8, y}] = {
                .Piece = cpKnight1Active, .Owner = static_cast<std::int8_t>(seat), .KnightSlot = 1};
            g.Player(seat).Knights[0] = {.Placed = true, .Active = true};
            g.Player(seat).Resources = {0, 5, 5, 5, 5, 5, 2, 2, 2};
        }
        g.Tiles[{4, 2}] = {.Kind = tkHills, .Number = 5, .Island = 0, .Visible = true};
    });
}

// One frame of every type and sub-action, acting for `seat`.
std::vector<TMessageFrame> Corpus(int seat) {
    const auto p = static_cast<std::int8_t>(seat);
    std::vector<TMessagePayload> payloads{
        TLobbyMessage{"Eve", 5, laRequestSeat, ProtocolVersion},
        TSeatsMessage{},
        TTilesMessage{},
        TCornersMessage{},
        TMapHeaderMessage{},
        TDiceMessage{p, 3, 4, 2},
        TTransferMessage{p, Nobody, {0, 1, 1, 0, 0, 0, 0, 0, 0}},
        TRobberMessage{{4, 2}, static_cast<std::int8_t>((seat + 1) % Players), p, rkGrain},
        TCityImprovementMessage{p, rkPaper},
        TSwapNumbersMessage{{4, 2}, {3, 3}},
        TTraderMessage{seat, rkOre},
        TRemoveRouteMessage{p, {10, 1}, {11, 1}},
        TPillageMessage{p, {6, 1 + 2 * seat}},
        TBuildMessage{p, cpRoad, boBuild, {11, 1 + 2 * seat}, {12, 1 + 2 * seat}},
        TChatMessage{p, "Eve", Nobody, "hello"},
    };
    for (std::uint8_t sub = tsTurnBegins; sub <= tsGameOver; ++sub)
        payloads.push_back(TTurnMessage{sub, p, 3});
    for (std::uint8_t sub : {trOpen, trOffer, trResponse, trClose})
        payloads.push_back(TTradeSessionMessage{p, Nobody, sub, {}});
    for (std::uint8_t sub = tpOffer; sub <= tpNoCommodity; ++sub)
        payloads.push_back(TTradingPortMessage{p, static_cast<std::int8_t>((seat + 1) % Players), sub, {}});
    for (std::uint8_t sub = ksBuild; sub <= ksTurncoatBuild; ++sub)
        payloads.push_back(TKnightMessage{p, sub, 9, {8, 1 + 2 * seat}, {9, 1 + 2 * seat}});
    for (std::uint8_t sub = csBuy; sub <= csSaviourChoice; ++sub)
        payloads.push_back(TCardMessage{p, Nobody, sub, dkScience, 0, 0});
    std::vector<TMessageFrame> frames;
    for (TMessagePayload& payload : payloads)
        frames.push_back(EncodeMessage({TProgramHub::Address(seat), 0, std::move(payload)}));
    return frames;
}

TMessageFrame Mutate(TMessageFrame frame, std::mt19937_64& random) {
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    switch (below(6)) {
    case 0: // changed bytes
        for (std::size_t i = 0, n = 1 + below(4); i < n; ++i)
            frame[below(frame.size())] = static_cast<std::uint8_t>(random());
        break;
    case 1: // truncated
        frame.resize(below(frame.size()));
        break;
    case 2: // oversized
        for (std::size_t i = 0, n = 1 + below(64); i < n; ++i)
            frame.push_back(static_cast<std::uint8_t>(random()));
        break;
    case 3: // a changed length or type in the header
        frame[below(2)] = static_cast<std::uint8_t>(random());
        frame[27 + below(2)] = static_cast<std::uint8_t>(random());
        break;
    case 4: // a changed payload byte somewhere the handlers read
        frame[29 + below(std::min<std::size_t>(25, frame.size() - 29))] = static_cast<std::uint8_t>(random());
        break;
    default: // as it is
        break;
    }
    return frame;
}

// The active player's program ends the turn; the host must begin the next one, or end the game.
bool PlaysOn(TProgramHub& hub) {
    TGame& host = hub[0].Game;
    const std::pair before{host.TurnNumber, host.ActivePlayer};
    hub[host.ActivePlayer].Turns.EndTurn();
    hub.Run();
    return std::pair{host.TurnNumber, host.ActivePlayer} != before || hub[0].Ui.GameOverShown > 0;
}

int RunBatch(std::uint64_t seed, long long count) {
    std::mt19937_64 random(seed);
    std::vector<std::vector<TMessageFrame>> corpora;
    for (int seat = 0; seat < Players; ++seat)
        corpora.push_back(Corpus(seat));
    auto hub = std::make_unique<TProgramHub>(Players);
    SetUpGame(*hub);
    for (long long i = 0; i < count; ++i) {
        const int from = 1 + static_cast<int>(random() % (Players - 1));
        const bool ownSeat = random() % 4 != 0; // else it claims another seat's sender address
        const std::vector<TMessageFrame>& corpus =
            corpora[ownSeat ? static_cast<std::size_t>(from) : random() % Players];
        TMessageFrame frame = Mutate(corpus[random() % corpus.size()], random);
        const std::string connection = random() % 16 == 0 ? "127.0.0.9" : TProgramHub::Address(from);
        (*hub)[0].Session.HandleGameMessage(frame, false, connection);
        hub->Run();
        if ((i + 1) % PlayOnEvery == 0) {
            if (!PlaysOn(*hub))
                return HostStalled;
            // A game that has ended, or whose pieces the frames have worn down, starts afresh.
            if ((*hub)[0].Ui.GameOverShown > 0 || (i + 1) % (10 * PlayOnEvery) == 0) {
                hub = std::make_unique<TProgramHub>(Players);
                SetUpGame(*hub);
            }
        }
    }
    return 0;
}

// The cheating peer's games in a child process, so that a crash is counted; its tally comes back
// through a pipe. Empty when the child did not finish.
std::optional<TCheatTally> CheatInChild(std::uint64_t seed, int games) {
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const TCheatTally tally = PlayWithACheater(seed, games);
        const bool written = write(ends[1], &tally, sizeof tally) == static_cast<ssize_t>(sizeof tally);
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    TCheatTally tally;
    const bool read = ::read(ends[0], &tally, sizeof tally) == static_cast<ssize_t>(sizeof tally);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return tally;
}

} // namespace
} // namespace kelvo

int main(int argc, char** argv) {
    const long long frames = argc > 1 ? std::atoll(argv[1]) : 1000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    long long crashes = 0;
    long long stalls = 0;
    for (long long start = 0; start < frames; start += kelvo::BatchSize) {
        const long long count = std::min(kelvo::BatchSize, frames - start);
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
            _exit(kelvo::RunBatch(seed + static_cast<std::uint64_t>(start), count));
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == kelvo::HostStalled) {
            ++stalls;
            std::printf("frames %lld..%lld (seed %llu): the host stopped playing\n", start, start + count - 1,
                        static_cast<unsigned long long>(seed + static_cast<std::uint64_t>(start)));
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++crashes;
            std::printf("frames %lld..%lld (seed %llu): crashed (%s %d)\n", start, start + count - 1,
                        static_cast<unsigned long long>(seed + static_cast<std::uint64_t>(start)),
                        WIFSIGNALED(status) ? "signal" : "exit code",
                        WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        }
    }
    const int games = static_cast<int>(std::max(1LL, frames / kelvo::GameEvery));
    const std::optional<kelvo::TCheatTally> cheat = kelvo::CheatInChild(seed, games);
    if (!cheat) {
        ++crashes;
        std::printf("cheating peer (seed %llu): crashed\n", static_cast<unsigned long long>(seed));
    }
    const kelvo::TCheatTally tally = cheat.value_or(kelvo::TCheatTally{});
    const bool honest = tally.Refused == tally.Forged && tally.HonestChanged == 0 && tally.Unfinished == 0;
    std::printf(
        "tv_fuzz: %lld frames, %lld crashes or sanitizer findings, host %s; cheating peer: %lld forged "
        "actions in %lld games, %lld refused, %lld honest copies changed by one, %lld games not over "
        "with equal copies\n",
        frames, crashes, stalls == 0 ? "plays on" : "stopped playing", tally.Forged, tally.Games,
        tally.Refused, tally.HonestChanged, tally.Unfinished);
    return crashes == 0 && stalls == 0 && honest ? 0 : 1;
}
