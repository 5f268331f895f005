#pragma once
// A checked record of one program's game: the game as it starts here (with the program's role,
// address and seat table), every message this program applied, in order, and the digest of its
// copy as every turn begins. Each entry carries its own checksum, so a damaged byte is found at the
// entry it hits; a replay of the messages must meet every digest.

#include "engine/session.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvo {

// PlayerBack: on the host, a player took their seat again; the lobby's messages that did it are
// not recorded, and the seat's connection is part of the game.
enum class TRecordEntry : std::uint8_t { Start = 1, Message = 2, Digest = 3, PlayerBack = 4 };

class TGameRecorder {
public:
    using TWrite = std::function<void(std::span<const std::uint8_t> bytes)>;
    // Writes the record's head at once.
    TGameRecorder(const TGameSession& session, TWrite write);

    // The game as it starts on this program.
    void Start();
    // A frame this program has applied once its game has started, with where the generator stood
    // as it began; after the first message of a turn, the digest too.
    void Applied(std::span<const std::uint8_t> frame, bool originatesLocally, std::uint64_t randomPosition);
    void PlayerBack(int seat);

private:
    void Write(TRecordEntry kind, const std::vector<std::uint8_t>& payload);

    const TGameSession& Session;
    TWrite Sink;
    bool Started = false;
};

struct TRecordStart {
    bool Host = false;
    std::string LocalAddress;
    TSeats Seats{};
    std::vector<std::uint8_t> Snapshot;
};
struct TRecordMessage {
    bool OriginatesLocally = false;
    // Where the program's generator stood as it applied the message: commands draw from it too
    // (this program's own dice), and they are not replayed.
    std::uint64_t RandomPosition = 0;
    std::vector<std::uint8_t> Frame;
};
struct TRecordDigest {
    int Turn = 0;
    std::uint64_t Digest = 0;
};

struct TRecordItem {
    TRecordEntry Kind = TRecordEntry::Message;
    TRecordStart Start;     // Kind Start
    TRecordMessage Message; // Kind Message
    TRecordDigest Digest;   // Kind Digest
    int Seat = 0;           // Kind PlayerBack
};

// The entries of a record up to the first that cannot be read, and why that one cannot: empty when
// the whole record reads. `Damaged` is the index of that entry.
struct TRecordReading {
    std::vector<TRecordItem> Items;
    std::string Problem;
    std::size_t Damaged = 0;
    int DamagedType = 0; // the message type the damaged entry seems to hold, 0 when none
};
TRecordReading ReadRecord(std::span<const std::uint8_t> bytes);

} // namespace kelvo
