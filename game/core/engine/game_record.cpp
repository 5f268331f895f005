/*
 * Writes one program's game as a stream of checksummed entries and reads such a stream back. A
 * TGameRecorder sends the signature to its sink when it is made, Start adds the opening state, and
 * Applied and PlayerBack add what happens afterwards; before Start both do nothing. Write frames
 * all entries alike, and ReadRecord undoes that framing one entry at a time, stopping at the first
 * it cannot read. The payload layouts appear once in the writing methods and once in ReadRecord's
 * switch, so the two must change together.
 */
#include "engine/game_record.h"

#include "engine/digest.h"
#include "model/snapshot.h"
#include "protocol/frame.h"
#include "protocol/message_table.h"

#include <algorithm>
#include <array>

namespace kelvo {

namespace {

// ReadRecord compares all six bytes, so raising the last one makes it refuse records written with
// the earlier value.
constexpr std::array<std::uint8_t, 6> RecordSignature{'T', 'V', 'R', 'E', 'C', 1};
constexpr std::size_t EntryHeadSize = 1 + 4; // kind, payload length
constexpr std::size_t EntryChecksumSize = 8;
constexpr std::size_t MessagePrefixSize = 1 + 8; // sent here, the generator's position

// A frame that cannot be decoded counts as no turn beginning, so it gets no digest after it.
bool IsTurnBeginning(std::span<const std::uint8_t> frame) {
    const TDecodeResult decoded = DecodeMessage(frame);
    if (!decoded.Message)
        return false;
    const auto* turn = std::get_if<TTurnMessage>(&decoded.Message->Payload);
    return turn != nullptr && turn->SubAction == tsTurnBegins;
}

// One byte more than the longest address kept, so at least one zero always ends the text for the
// reader.
constexpr std::size_t AddressBytes = AddressCapacity + 1;
// The fixed part of a start entry: role, address and seats. Whatever follows it in the payload is
// the snapshot, which needs no length of its own.
constexpr std::size_t StartHeadSize = 1 + AddressBytes + SeatCount * SeatRecordSize;

} // namespace

TGameRecorder::TGameRecorder(const TGameSession& session, TWrite write) : Session(session), Sink(std::move(write)) {
    Sink(RecordSignature);
}

// Lays an entry out as kind, payload length, payload and checksum, low half first. The checksum
// covers the kind and length too, so damage there is noticed as well. A digest's 12-byte payload
// makes an entry of 5 + 12 + 8 = 25 bytes, handed to the sink in one call.
void TGameRecorder::Write(TRecordEntry kind, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> entry;
    AppendWire(entry, static_cast<std::uint8_t>(kind));
    AppendWire(entry, static_cast<std::uint32_t>(payload.size()));
    entry.insert(entry.end(), payload.begin(), payload.end());
    const std::uint64_t checksum = Fnv1a(entry);
    AppendWire(entry, static_cast<std::uint32_t>(checksum));
    AppendWire(entry, static_cast<std::uint32_t>(checksum >> 32));
    Sink(entry);
}

void TGameRecorder::Start() {
    Started = true;
    std::vector<std::uint8_t> payload;
    AppendWire(payload, Session.IsHost());
    std::array<std::uint8_t, AddressBytes> address{};
    // A longer address is cut at AddressCapacity; a shorter one leaves the rest of the array zero.
    std::copy_n(Session.LocalAddress.begin(), std::min(Session.LocalAddress.size(), AddressCapacity),
                address.begin());
    AppendWire(payload, address);
    AppendWire(payload, Session.Seats);
    const std::vector<std::uint8_t> game = EncodeSnapshot(Session.Game);
    payload.insert(payload.end(), game.begin(), game.end());
    Write(TRecordEntry::Start, payload);
}

// Must be called after the message has taken effect, because the digest below is taken from the
// session's game as it stands now.
void TGameRecorder::Applied(std::span<const std::uint8_t> frame, bool originatesLocally,
                            std::uint64_t randomPosition) {
    // The lobby's messages, the seat table that starts the game among them, make no move.
    const TMessageTypeInfo* type = FindMessageType(ReadFrameType(frame));
    if (!Started || type == nullptr || type->Family == THandlerFamily::Lobby)
        return;
    std::vector<std::uint8_t> payload;
    AppendWire(payload, originatesLocally);
    AppendWire(payload, static_cast<std::uint32_t>(randomPosition));
    AppendWire(payload, static_cast<std::uint32_t>(randomPosition >> 32));
    payload.insert(payload.end(), frame.begin(), frame.end());
    Write(TRecordEntry::Message, payload);
    if (!IsTurnBeginning(frame))
        return;
    const std::uint64_t digest = GameDigest(Session.Game);
    std::vector<std::uint8_t> mark;
    // Three 32-bit values, turn, low half and high half, make the 12 bytes ReadRecord insists on.
    AppendWire(mark, static_cast<std::uint32_t>(Session.Game.TurnNumber));
    AppendWire(mark, static_cast<std::uint32_t>(digest));
    AppendWire(mark, static_cast<std::uint32_t>(digest >> 32));
    Write(TRecordEntry::Digest, mark);
}

void TGameRecorder::PlayerBack(int seat) {
    if (!Started)
        return;
    std::vector<std::uint8_t> payload;
    AppendWire(payload, static_cast<std::uint8_t>(seat));
    Write(TRecordEntry::PlayerBack, payload);
}

TRecordReading ReadRecord(std::span<const std::uint8_t> bytes) {
    TRecordReading reading;
    if (bytes.size() < RecordSignature.size() || !std::ranges::equal(bytes.first(RecordSignature.size()), RecordSignature)) {
        reading.Problem = "it is not a record of a game of this version";
        return reading;
    }
    std::span<const std::uint8_t> in = bytes.subspan(RecordSignature.size());
    while (!in.empty()) {
        // Set before anything is read, so whichever return below is taken, Damaged already names
        // the entry at fault.
        reading.Damaged = reading.Items.size();
        if (in.size() < EntryHeadSize + EntryChecksumSize) {
            reading.Problem = "it is cut short";
            return reading;
        }
        // TakeWire moves the span it reads from, so the head is read through a copy and `in` stays
        // at the start of the entry for the checksum.
        std::span<const std::uint8_t> head = in;
        const auto kind = TakeWire<std::uint8_t>(head);
        const auto length = TakeWire<std::uint32_t>(head);
        // The check above keeps this subtraction from wrapping, and nothing is added to the
        // untrusted length. With 20 bytes left, a length of up to 20 - 5 - 8 = 7 is accepted.
        if (length > in.size() - EntryHeadSize - EntryChecksumSize) {
            reading.Problem = "it is cut short or damaged";
            return reading;
        }
        const std::span<const std::uint8_t> entry = in.first(EntryHeadSize + length);
        std::span<const std::uint8_t> tail = in.subspan(EntryHeadSize + length);
        // The low half is taken in a statement of its own because two reads inside one expression
        // would have no fixed order.
        const std::uint64_t low = TakeWire<std::uint32_t>(tail);
        if ((low | static_cast<std::uint64_t>(TakeWire<std::uint32_t>(tail)) << 32) != Fnv1a(entry)) {
            reading.Problem = "it is damaged";
            // The checksum has failed, so kind and type are a hint at best; the length test makes
            // sure there are enough bytes to read a type from.
            if (kind == static_cast<std::uint8_t>(TRecordEntry::Message) && length >= MessagePrefixSize + FrameTypeEnd)
                reading.DamagedType = ReadFrameType(entry.subspan(EntryHeadSize + MessagePrefixSize));
            return reading;
        }
        std::span<const std::uint8_t> payload = entry.subspan(EntryHeadSize);
        in = tail;
        TRecordItem item;
        // Any byte can be cast here; one that is no known kind ends in the default case, even when
        // its checksum is right.
        item.Kind = static_cast<TRecordEntry>(kind);
        switch (item.Kind) {
        case TRecordEntry::Start: {
            if (payload.size() < StartHeadSize) {
                reading.Problem = "its start is damaged";
                return reading;
            }
            item.Start.Host = TakeWire<bool>(payload);
            const auto address = TakeWire<std::array<std::uint8_t, AddressBytes>>(payload);
            item.Start.LocalAddress.assign(address.begin(), std::ranges::find(address, 0));
            item.Start.Seats = TakeWire<TSeats>(payload);
            item.Start.Snapshot.assign(payload.begin(), payload.end());
            break;
        }
        case TRecordEntry::Message:
            if (payload.size() < MessagePrefixSize + FrameTypeEnd) {
                reading.Problem = "a message in it is damaged";
                return reading;
            }
            item.Message.OriginatesLocally = TakeWire<bool>(payload);
            item.Message.RandomPosition = TakeWire<std::uint32_t>(payload);
            item.Message.RandomPosition |= static_cast<std::uint64_t>(TakeWire<std::uint32_t>(payload)) << 32;
            item.Message.Frame.assign(payload.begin(), payload.end());
            break;
        case TRecordEntry::Digest: {
            if (payload.size() != 12) {
                reading.Problem = "a digest in it is damaged";
                return reading;
            }
            item.Digest.Turn = static_cast<int>(TakeWire<std::uint32_t>(payload));
            const std::uint64_t low = TakeWire<std::uint32_t>(payload);
            const std::uint64_t high = TakeWire<std::uint32_t>(payload);
            item.Digest.Digest = low | high << 32;
            break;
        }
        case TRecordEntry::PlayerBack:
            if (payload.size() != 1) {
                reading.Problem = "a player's return in it is damaged";
                return reading;
            }
            item.Seat = TakeWire<std::uint8_t>(payload);
            break;
        default:
            reading.Problem = "an entry in it is of no known kind";
            return reading;
        }
        // Reached only once the payload has been read in full, so Items never holds a half-filled
        // entry.
        reading.Items.push_back(std::move(item));
    }
    // When the whole record reads, Damaged is one past the last item and Problem stays empty;
    // callers tell success by Problem.
    reading.Damaged = reading.Items.size();
    return reading;
}

} // namespace kelvo
