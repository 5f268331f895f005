#pragma once
// A program's game recorded into a file (engine/game_record.h), and the check of such a record: its
// messages are applied, in order, to a copy of the game that starts as the record does, without a
// window or a network, and every digest must match.

#include "engine/game_record.h"

#include <QFile>

#include <cstdint>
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
    std::unique_ptr<TGameRecorder> Recorder;
};

struct TRecordCheck {
    bool Matches = false;
    std::string Line; // what was found, for the user
};

TRecordCheck CheckRecord(std::span<const std::uint8_t> record);

} // namespace kelvo::net
