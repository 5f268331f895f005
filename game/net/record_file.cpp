/*
 * Hooks a session's applied frames and returning players into a recorder that writes them to a
 * file, and plays such bytes back through a session of its own that neither listens nor connects.
 * Playback hands each frame to the same HandleGameMessage the live transport calls, so the game
 * follows from its messages again. Restart takes the record's first entry and Step each later one,
 * which makes Restart the only way back. CheckRecord stops at the first entry that fails, while
 * GoTo steps past mismatches.
 */
#include "net/record_file.h"

#include "engine/digest.h"
#include "engine/game_record.h"
#include "model/snapshot.h"
#include "net/net_session.h"
#include "protocol/frame.h"

#include <algorithm>

namespace kelvo::net {

namespace {

// The fixed-size span needs a whole header behind it, so a shorter frame is turned away first and
// has an empty sender.
std::string SenderOf(std::span<const std::uint8_t> frame) {
    if (frame.size() < MessageHeaderSize)
        return {};
    return DecodeRecord<TMessageHeader>(std::span<const std::uint8_t, MessageHeaderSize>(frame.data(), MessageHeaderSize))
        .SenderAddress;
}

// The program the record was made on: its role, its address, its seats and its game.
std::string TakeStart(const TRecordStart& start, TNetSession& net, TGame& game) {
    // The snapshot goes first: when it is refused, the session is left as it was, and the seat
    // loop below asks the loaded game how many seats there are.
    if (const TVerdict loaded = LoadSnapshot(start.Snapshot, game); !loaded.Accepted())
        return loaded.Message;
    net.Session.PlayMode = start.Host ? pmHost : pmClient;
    net.Session.LocalAddress = start.LocalAddress;
    net.Session.Seats = start.Seats;
    game.NetState = nsRunning;
    // Stays -1 when no seat has the recording program's address; if several have it, the last one
    // counts.
    game.LocalPlayer = -1;
    for (int seat = 0; game.IsSeat(seat); ++seat)
        if (start.Seats[static_cast<std::size_t>(seat)].Address == start.LocalAddress)
            game.LocalPlayer = seat;
    return {};
}

} // namespace

// The lobby's handler is copied here, before the body replaces it. When the file does not open,
// Recorder stays null and no hook is set, which is what Start, Problem and the destructor test.
TRecordFile::TRecordFile(TNetSession& net, const QString& path)
    : Net(net), File(path), PlayerBack(net.Lobby.PlayerBack) {
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    Recorder = std::make_unique<TGameRecorder>(net.Session, [this](std::span<const std::uint8_t> bytes) {
        File.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        File.flush();
    });
    net.Session.FrameApplied = [this](std::span<const std::uint8_t> frame, bool local, std::uint64_t position) {
        Recorder->Applied(frame, local, position);
    };
    net.Lobby.PlayerBack = [this](const std::string& address, int seat) {
        // The session's own handler runs first, so frames applied during it stand in the record
        // before this entry.
        PlayerBack(address, seat);
        Recorder->PlayerBack(seat);
    };
}

// Both hooks hold `this`, so they must go before the object does; the session has to outlive it.
TRecordFile::~TRecordFile() {
    Net.Session.FrameApplied = nullptr;
    if (Recorder)
        Net.Lobby.PlayerBack = PlayerBack;
}

void TRecordFile::Start() {
    if (Recorder)
        Recorder->Start();
}

QString TRecordFile::Problem() const {
    return Recorder ? QString() : File.errorString();
}

TRecordReplay::TRecordReplay(std::span<const std::uint8_t> record) : Reading(ReadRecord(record)) {
    const auto isDigest = [](const TRecordItem& item) { return item.Kind == TRecordEntry::Digest; };
    // Stop 0 is the start and each digest adds one. Start, digest, message, digest, message gives
    // 1 + 2 stops and one more for the trailing message: 4, numbered 0 to 3. Without a digest only
    // stop 0 exists.
    Stops = 1 + static_cast<int>(std::ranges::count_if(Reading.Items, isDigest));
    // What follows the last turn's beginning, the game's end for one, is a stop of its own.
    if (!Reading.Items.empty() && !isDigest(Reading.Items.back()) && Stops > 1)
        ++Stops;
    Restart();
}

TRecordReplay::~TRecordReplay() = default;

void TRecordReplay::Restart() {
    // The session refers to the game, so the old session is destroyed before its game is replaced.
    Net.reset();
    Replayed = std::make_unique<TGame>(Random, Silent);
    Net = std::make_unique<TNetSession>(*Replayed);
    Silent.Attach(*Replayed, Net->Commands, Net->Trade);
    Net->Session.Replaying = true;
    // The digest is taken where the recorder took it: once the frame is applied, before what
    // follows from it.
    Net->Session.FrameApplied = [this](std::span<const std::uint8_t>, bool, std::uint64_t) { Digest = GameDigest(*Replayed); };
    Next = 0;
    Current = 0;
    Messages = 0;
    Turns = 0;
    LastType = 0;
    StartProblem.clear();
    // The order matters: front() needs an item, and the Start part is read only once the kind is
    // known. Next stays 0 on any problem and passes the start entry only when it has loaded.
    if (Reading.Items.empty())
        StartProblem = "The record cannot be read: " + Reading.Problem + ".";
    else if (Reading.Items.front().Kind == TRecordEntry::Message)
        StartProblem = "The record has a message before its start.";
    else if (Reading.Items.front().Kind != TRecordEntry::Start)
        StartProblem = "The record does not begin with its game.";
    else if (const std::string problem = TakeStart(Reading.Items.front().Start, *Net, *Replayed); !problem.empty())
        StartProblem = "The record's start is not a game: " + problem;
    else
        Next = 1;
}

// The caller makes sure an entry is left. Next moves on even when the entry fails, so a loop over
// Step ends.
std::string TRecordReplay::Step() {
    const TRecordItem& item = Reading.Items[Next++];
    switch (item.Kind) {
    case TRecordEntry::Start:
        return "The record starts twice.";
    case TRecordEntry::Message: {
        ++Messages;
        const std::vector<std::uint8_t>& frame = item.Message.Frame;
        LastType = ReadFrameType(frame);
        // As in live play, a sender's address goes only with frames a host had from a client;
        // local frames and those from the host carry an empty one.
        const bool fromClient = Net->Session.IsHost() && !item.Message.OriginatesLocally;
        // Set before the frame is handled, so that what it draws continues from the recorded
        // position.
        Replayed->Random.Resume(item.Message.RandomPosition);
        Net->Session.HandleGameMessage(frame, item.Message.OriginatesLocally,
                                       fromClient ? SenderOf(frame) : std::string());
        return {};
    }
    // The player is only marked connected; the lobby's handler is not called again, and a seat the
    // game lacks is passed over.
    case TRecordEntry::PlayerBack:
        if (Replayed->IsSeat(item.Seat))
            Replayed->Player(item.Seat).SetConnected(true);
        return {};
    case TRecordEntry::Digest:
        ++Turns;
        // Counted before the comparison, so GoTo gets past a turn that differs.
        ++Current;
        if (Digest != item.Digest.Digest)
            return "The game differs from its record at turn " + std::to_string(item.Digest.Turn) +
                   ", after message " + std::to_string(Messages) + " (type " + std::to_string(LastType) + ").";
        return {};
    }
    return {};
}

// Stepping shows the record as it is: a turn whose digest differs is shown all the same.
void TRecordReplay::GoTo(int stop) {
    stop = std::clamp(stop, 0, Stops - 1);
    if (!StartProblem.empty())
        return;
    if (stop < Current)
        Restart();
    while (Current < stop && Next < Reading.Items.size())
        Step();
    // No digest leads to the final stop. With start, digest, message, GoTo(2) runs out of entries
    // with Current at 1, and it is set to 2 here.
    if (Next == Reading.Items.size())
        Current = stop;
}

TRecordCheck CheckRecord(std::span<const std::uint8_t> record) {
    TRecordReplay replay(record);
    // An empty record is reported as the reading found it.
    if (!replay.Reading.Items.empty() && !replay.StartProblem.empty())
        return {false, replay.StartProblem};
    // The readable entries are checked before any damage is reported, so an earlier mismatch is
    // the one the user sees.
    while (replay.Next < replay.Reading.Items.size())
        if (const std::string mismatch = replay.Step(); !mismatch.empty())
            return {false, mismatch};
    const TRecordReading& reading = replay.Reading;
    if (!reading.Problem.empty())
        return {false, "Entry " + std::to_string(reading.Damaged + 1) + " of the record (after message " +
                           std::to_string(replay.Messages) + ") cannot be read: " + reading.Problem +
                           (reading.DamagedType != 0 ? " (a message of type " + std::to_string(reading.DamagedType) + ")"
                                                     : std::string()) +
                           "."};
    return {true, "The record checks: " + std::to_string(replay.Messages) + " messages, " +
                      std::to_string(replay.Turns) + " turns."};
}

} // namespace kelvo::net
