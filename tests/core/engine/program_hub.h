#pragma once
// Several programs of one game in one test, joined by an in-process hub instead of sockets: the
// host relays, every frame is delivered in the order it was sent, and a test may cut a program
// off or hold its reports back. With jitter each frame arrives a random while after it was sent:
// every connection keeps its order, the connections drift against each other. The real TCP path
// is covered by the network tests.

#include "bot/computer_player.h"
#include "engine/actions.h"
#include "engine/barbarians.h"
#include "engine/digest.h"
#include "engine/game_sync.h"
#include "engine/session.h"
#include "engine/turns.h"
#include "model/map_file.h"
#include "support/recording_ui.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
    TGameSync Sync{Session};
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

    // The host referees, as it does for programs of ours: a client applies even its own actions
    // only when the host passes them back, and its computer waits for them.
    void HostFirst() {
        for (int k = 1; k < Count(); ++k) {
            THubProgram& client = (*this)[k];
            (*this)[0].Session.GameStateClients.insert(Address(k));
            client.Session.HostReferees = true;
            client.Computer.AwaitingHost = [&client] { return client.Session.AwaitingHost(); };
            client.Session.OwnActionSettled = [&client] { client.Computer.OwnActionSettled(); };
        }
    }

    // From now on each frame arrives 0 to `maxDelay` ticks after it is sent, as `random` draws,
    // but never before a frame sent earlier on its connection.
    void Jitter(TRandom& random, int maxDelay) {
        Delays = &random;
        MaxDelay = maxDelay;
    }

    // From now on, once a client has applied the last frame the host sent it before the host
    // returned to the hub, its copy must equal the host's copy of that moment. The first that does
    // not is kept in Split().
    void CompareAfterEveryMessage() { Comparing = true; }
    const std::string& Split() const { return SplitAt; }

    // Delivers the frame that arrives next; false when none is in flight.
    bool DeliverNext() {
        StampHostDigest();
        const auto next = Deliverable();
        if (next == InFlight.end())
            return false;
        const TFrameInFlight frame = std::move(*next);
        InFlight.erase(next);
        Now = std::max(Now, frame.Due);
        ++Delivered;
        THubProgram& to = (*this)[frame.To];
        if (!to.Connected || !(*this)[frame.From].Connected)
            return true;
        to.Session.HandleGameMessage(frame.Frame, false, frame.To == 0 ? Address(frame.From) : std::string());
        if (frame.HostDigest && *frame.HostDigest != GameDigest(to.Game) && SplitAt.empty())
            SplitAt = "the copy at " + Address(frame.To) + " differs from the host's after " +
                      Describe(frame.Frame) + ", delivery " + std::to_string(Delivered);
        return true;
    }

    // Delivers frames until the network is quiet.
    void Run() {
        while (DeliverNext()) {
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
        std::uint64_t due = 0;
        if (Delays != nullptr) {
            std::uint64_t& last = LastDue[{from, to}];
            last = std::max(last, Now + static_cast<std::uint64_t>(Delays->Uniform(MaxDelay + 1)));
            due = last;
        }
        InFlight.push_back({from, to, frame, due, std::nullopt, from == 0 && Comparing});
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
        std::uint64_t Due = 0;
        std::optional<std::uint64_t> HostDigest; // the host's copy once the client has applied it
        bool Unstamped = false;
    };
    // The earliest due, the first sent among equals: so a connection's frames keep their order.
    std::deque<TFrameInFlight>::iterator Deliverable() {
        auto next = InFlight.end();
        for (auto frame = InFlight.begin(); frame != InFlight.end(); ++frame)
            if (!Held.contains(frame->From) && !Held.contains(frame->To) &&
                (next == InFlight.end() || frame->Due < next->Due))
                next = frame;
        return next;
    }
    // Called between two deliveries, when the host is not inside a message: what it has sent each
    // client since the last call ends in its copy as it is now.
    void StampHostDigest() {
        std::optional<std::uint64_t> host;
        std::map<int, TFrameInFlight*> last;
        for (TFrameInFlight& frame : InFlight)
            if (frame.Unstamped) {
                frame.Unstamped = false;
                last[frame.To] = &frame;
            }
        for (auto& [to, frame] : last) {
            if (!host)
                host = GameDigest((*this)[0].Game);
            frame->HostDigest = host;
        }
    }
    static std::string Describe(const std::vector<std::uint8_t>& frame) {
        const TDecodeResult decoded = DecodeMessage(frame);
        if (!decoded.Message)
            return "an unreadable frame";
        const TGameMessage& message = *decoded.Message;
        return "message " + std::to_string(static_cast<int>(message.MsgType())) + "/" +
               std::to_string(SubAction(message).value_or(0)) + " kind " + std::to_string(message.Kind) +
               " from " + message.SenderAddress;
    }
    std::vector<std::unique_ptr<THubProgram>> Programs;
    std::deque<TFrameInFlight> InFlight;
    std::set<int> Held;
    TRandom* Delays = nullptr;
    int MaxDelay = 0;
    std::uint64_t Now = 0;
    std::map<std::pair<int, int>, std::uint64_t> LastDue;
    bool Comparing = false;
    std::string SplitAt;
    int Delivered = 0;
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
