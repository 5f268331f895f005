#pragma once
// Several programs of one game in one test, joined by an in-process hub instead of sockets: the
// host relays, every frame is delivered in the order it was sent, and a test may cut a program
// off or hold its reports back. The real TCP path is covered by the network tests.

#include "bot/computer_player.h"
#include "engine/actions.h"
#include "engine/barbarians.h"
#include "engine/digest.h"
#include "engine/session.h"
#include "engine/turns.h"
#include "model/map_file.h"
#include "support/recording_ui.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kelvo::test {

class TProgramHub;

// A computer's program is played by its computer player, which passes everything it is shown on to
// the recording port.
struct THubProgram : TNetworkPort {
    THubProgram(TProgramHub& hub, int index, TTurnHooks hooks, bool computer);

    void SendGameMessage(std::vector<std::uint8_t> frame, unsigned route, const std::string& onlyTo) override;
    void DisconnectClient(const std::string&) override {}
    int ClientCount() const override;
    void CloseConnection() override { Connected = false; }

    TProgramHub& Hub;
    int Index;
    bool Connected = true;
    TRandom Random;
    TRecordingUi Ui;
    bot::TComputerPlayer Computer{&Ui};
    TGame Game;
    TGameSession Session{Game, *this};
    TTurns Turns;
    TActions Actions{Session};
    TKnights Knights{Session};
    TBarbarians Barbarians{Session, Turns};
};

class TProgramHub {
public:
    // Program 0 hosts; program k sits at 127.0.0.(k + 1) and takes seat k.
    explicit TProgramHub(int programs, TTurnHooks hooks = {}, bool computers = false) {
        static const char* const names[] = {"Anna", "Bert", "Cleo", "Dirk"};
        TSeats seats{};
        for (int k = 0; k < programs; ++k)
            seats[static_cast<std::size_t>(k)] = {static_cast<std::uint8_t>(k), names[k], Address(k)};
        for (int k = 0; k < programs; ++k) {
            auto& program = *Programs.emplace_back(std::make_unique<THubProgram>(*this, k, hooks, computers));
            NewBoard(program.Game);
            program.Session.PlayMode = k == 0 ? pmHost : pmClient;
            program.Session.LocalAddress = Address(k);
            program.Session.Seats = seats;
        }
    }

    static std::string Address(int index) { return "127.0.0." + std::to_string(index + 1); }
    THubProgram& operator[](int index) { return *Programs.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(Programs.size()); }

    // Every program seats the players; the host, last, starts the first turn.
    void StartGame() {
        for (int k = Count() - 1; k >= 0; --k)
            (*this)[k].Turns.StartGame();
        Run();
    }

    // Every program changes its own copy alike, as if a message had done it.
    template <typename TChange> void OnEveryCopy(TChange change) {
        for (auto& program : Programs)
            change(program->Game);
    }

    // The set-up turns pass without building until player 0's first normal turn begins.
    void PlayToNormalTurn() {
        while ((*this)[0].Game.TurnNumber < 3 || (*this)[0].Game.ActivePlayer != 0) {
            (*this)[(*this)[0].Game.ActivePlayer].Turns.EndTurn();
            Run();
        }
    }

    // A program's connection closes: nothing more reaches it or leaves it.
    void CutOff(int index) { (*this)[index].Connected = false; }
    // Frames to and from a held program wait, in order, until it is released.
    void Hold(int index) { Held.insert(index); }
    void Release(int index) { Held.erase(index); }

    // Delivers frames until the network is quiet.
    void Run() {
        for (auto next = Deliverable(); next != InFlight.end(); next = Deliverable()) {
            const TFrameInFlight frame = *next;
            InFlight.erase(next);
            THubProgram& to = (*this)[frame.To];
            if (to.Connected && (*this)[frame.From].Connected)
                to.Session.HandleGameMessage(frame.Frame, false,
                                             frame.To == 0 ? Address(frame.From) : std::string());
        }
    }

    // The frames from one program to another that wait to be delivered, in order.
    std::vector<std::vector<std::uint8_t>> Waiting(int from, int to) const {
        std::vector<std::vector<std::uint8_t>> frames;
        for (const TFrameInFlight& frame : InFlight)
            if (frame.From == from && frame.To == to)
                frames.push_back(frame.Frame);
        return frames;
    }

    void Queue(int from, int to, const std::vector<std::uint8_t>& frame) {
        InFlight.push_back({from, to, frame});
    }

    // The digests of the programs still connected are all equal.
    bool CopiesEqual() {
        const std::uint64_t host = GameDigest((*this)[0].Game);
        for (int k = 1; k < Count(); ++k)
            if ((*this)[k].Connected && GameDigest((*this)[k].Game) != host)
                return false;
        return true;
    }

private:
    struct TFrameInFlight {
        int From;
        int To;
        std::vector<std::uint8_t> Frame;
    };
    std::deque<TFrameInFlight>::iterator Deliverable() {
        return std::find_if(InFlight.begin(), InFlight.end(), [&](const TFrameInFlight& f) {
            return !Held.contains(f.From) && !Held.contains(f.To);
        });
    }
    std::vector<std::unique_ptr<THubProgram>> Programs;
    std::deque<TFrameInFlight> InFlight;
    std::set<int> Held;
};

// The knights' and barbarians' hooks, except where a test gives its own.
inline TTurnHooks WithKnights(TTurnHooks hooks, TKnights& knights, TBarbarians& barbarians) {
    const TTurnHooks wired = KnightHooks(knights, barbarians);
    if (!hooks.BarbarianAttack)
        hooks.BarbarianAttack = wired.BarbarianAttack;
    if (!hooks.TellBarbarianAttack)
        hooks.TellBarbarianAttack = wired.TellBarbarianAttack;
    if (!hooks.PlayerLeft)
        hooks.PlayerLeft = wired.PlayerLeft;
    return hooks;
}

inline THubProgram::THubProgram(TProgramHub& hub, int index, TTurnHooks hooks, bool computer)
    : Hub(hub), Index(index), Random(1000 + static_cast<std::uint64_t>(index)),
      Game(Random, computer ? static_cast<TGameUi&>(Computer) : Ui),
      Turns(Session, WithKnights(std::move(hooks), Knights, Barbarians)) {}

inline void THubProgram::SendGameMessage(std::vector<std::uint8_t> frame, unsigned route,
                                         const std::string& onlyTo) {
    if ((route & Transmit) && Connected) {
        if (Index != 0)
            Hub.Queue(Index, 0, frame);
        for (int k = 1; Index == 0 && k < Hub.Count(); ++k)
            if (onlyTo.empty() || onlyTo == TProgramHub::Address(k))
                Hub.Queue(0, k, frame);
    }
    if (route & ApplyLocally)
        Session.HandleGameMessage(frame, true, std::string());
}

inline int THubProgram::ClientCount() const {
    return Index == 0 ? Hub.Count() - 1 : 0;
}

} // namespace kelvo::test
