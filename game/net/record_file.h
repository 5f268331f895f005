#pragma once
// A program's game recorded into a file (engine/game_record.h), and the check of such a record: its
// messages are applied, in order, to a copy of the game that starts as the record does, without a
// window or a network, and every digest must match.

#include "bot/computer_player.h"
#include "engine/game_record.h"

#include <QFile>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace kelvo::net {

class TNetSession;

// Records the session's game into the file from the moment `Start` is called; every entry is
// written through at once, so a program that is killed leaves the record up to its last message.
class TRecordFile {
public:
    TRecordFile(TNetSession& net, const QString& path);
    ~TRecordFile();
    TRecordFile(const TRecordFile&) = delete;
    TRecordFile& operator=(const TRecordFile&) = delete;

    // The game starts, or starts again on a resumed host.
    void Start();
    // Why the file cannot be written, empty when it can.
    QString Problem() const;

private:
    TNetSession& Net;
    QFile File;
    std::function<void(const std::string& address, int seat)> PlayerBack; // the session's own
    std::unique_ptr<TGameRecorder> Recorder;
};

struct TRecordCheck {
    bool Matches = false;
    std::string Line; // what was found, for the user
};

TRecordCheck CheckRecord(std::span<const std::uint8_t> record);

// A record played back to look at: the game as each of its turns began, forwards and back. Going
// back plays the record again from its start, as the game is only ever made by its messages.
class TRecordReplay {
public:
    explicit TRecordReplay(std::span<const std::uint8_t> record);
    ~TRecordReplay();
    TRecordReplay(const TRecordReplay&) = delete;
    TRecordReplay& operator=(const TRecordReplay&) = delete;

    // Why the record holds no game to look at, empty when it does.
    const std::string& Problem() const { return StartProblem; }
    // The stops: the record's start, each turn as it began, and the record's end.
    int StopCount() const { return Stops; }
    int CurrentStop() const { return Current; }
    void GoTo(int stop);
    const TGame& Game() const { return *Replayed; }

private:
    friend TRecordCheck CheckRecord(std::span<const std::uint8_t> record);

    // A fresh game at the record's start.
    void Restart();
    // Applies the next entry; a digest entry that the game does not match is reported.
    std::string Step();

    TRecordReading Reading;
    int Stops = 0;
    std::string StartProblem;

    TRandom Random{0};
    bot::TComputerPlayer Silent{nullptr};
    std::unique_ptr<TGame> Replayed;
    std::unique_ptr<TNetSession> Net;
    std::size_t Next = 0; // the entry applied next
    int Current = 0;
    int Messages = 0;
    int Turns = 0;
    int LastType = 0;
    std::uint64_t Digest = 0;
};

} // namespace kelvo::net
