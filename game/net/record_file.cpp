#include "net/record_file.h"

#include "bot/computer_player.h"
#include "engine/digest.h"
#include "engine/game_record.h"
#include "model/snapshot.h"
#include "net/net_session.h"
#include "protocol/frame.h"

namespace kelvo::net {

namespace {

std::string SenderOf(std::span<const std::uint8_t> frame) {
    if (frame.size() < MessageHeaderSize)
        return {};
    return DecodeRecord<TMessageHeader>(std::span<const std::uint8_t, MessageHeaderSize>(frame.data(), MessageHeaderSize))
        .SenderAddress;
}

// The program the record was made on: its role, its address, its seats and its game.
std::string TakeStart(const TRecordStart& start, TNetSession& net, TGame& game) {
    if (const TVerdict loaded = LoadSnapshot(start.Snapshot, game); !loaded.Accepted())
        return loaded.Message;
    net.Session.PlayMode = start.Host ? pmHost : pmClient;
    net.Session.LocalAddress = start.LocalAddress;
    net.Session.Seats = start.Seats;
    game.NetState = nsRunning;
    game.LocalPlayer = -1;
    for (int seat = 0; game.IsSeat(seat); ++seat)
        if (start.Seats[static_cast<std::size_t>(seat)].Address == start.LocalAddress)
            game.LocalPlayer = seat;
    return {};
}

} // namespace

TRecordFile::TRecordFile(TNetSession& net, const QString& path) : Net(net), File(path) {
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    Recorder = std::make_unique<TGameRecorder>(net.Session, [this](std::span<const std::uint8_t> bytes) {
        File.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        File.flush();
    });
    net.Session.FrameApplying = [this] { Recorder->Applying(); };
    net.Session.FrameApplied = [this](std::span<const std::uint8_t> frame, bool local) {
        Recorder->Applied(frame, local);
    };
}

TRecordFile::~TRecordFile() {
    Net.Session.FrameApplying = nullptr;
    Net.Session.FrameApplied = nullptr;
}

void TRecordFile::Start() {
    if (Recorder)
        Recorder->Start();
}

QString TRecordFile::Problem() const {
    return Recorder ? QString() : File.errorString();
}

TRecordCheck CheckRecord(std::span<const std::uint8_t> record) {
    const TRecordReading reading = ReadRecord(record);
    TRandom random(0);
    bot::TComputerPlayer silent(nullptr);
    TGame game(random, silent);
    TNetSession net(game);
    silent.Attach(game, net.Commands, net.Trade);
    net.Session.Replaying = true;
    // The digest is taken where the recorder took it: once the frame is applied, before what
    // follows from it.
    std::uint64_t digest = 0;
    net.Session.FrameApplied = [&](std::span<const std::uint8_t>, bool) { digest = GameDigest(game); };
    bool started = false;
    int messages = 0;
    int turns = 0;
    int lastType = 0;
    for (const TRecordItem& item : reading.Items) {
        switch (item.Kind) {
        case TRecordEntry::Start:
            if (const std::string problem = TakeStart(item.Start, net, game); !problem.empty())
                return {false, "The record's start is not a game: " + problem};
            started = true;
            break;
        case TRecordEntry::Message: {
            if (!started)
                return {false, "The record has a message before its start."};
            ++messages;
            const std::vector<std::uint8_t>& frame = item.Message.Frame;
            lastType = ReadFrameType(frame);
            const bool fromClient = net.Session.IsHost() && !item.Message.OriginatesLocally;
            game.Random.Resume(item.Message.RandomPosition);
            net.Session.HandleGameMessage(frame, item.Message.OriginatesLocally,
                                          fromClient ? SenderOf(frame) : std::string());
            break;
        }
        case TRecordEntry::Digest:
            ++turns;
            if (digest != item.Digest.Digest)
                return {false, "The game differs from its record at turn " + std::to_string(item.Digest.Turn) +
                                   ", after message " + std::to_string(messages) + " (type " +
                                   std::to_string(lastType) + ")."};
            break;
        }
    }
    if (!reading.Problem.empty())
        return {false, "Entry " + std::to_string(reading.Damaged + 1) + " of the record (after message " +
                           std::to_string(messages) + ") cannot be read: " + reading.Problem +
                           (reading.DamagedType != 0 ? " (a message of type " + std::to_string(reading.DamagedType) + ")"
                                                     : std::string()) +
                           "."};
    return {true, "The record checks: " + std::to_string(messages) + " messages, " + std::to_string(turns) +
                      " turns."};
}

} // namespace kelvo::net
