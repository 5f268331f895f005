/*
 * Exercises the buffer that cuts a received byte stream into frames and holds outgoing bytes until
 * a socket takes them. The receive tests put bytes into TArrivals, hand its reader to Receive and
 * then drain finished frames with TakeFrame. The send tests append messages and call Push with the
 * writer of a TSlowPeer, which accepts bytes in scripted amounts. Both fakes hand out lambdas that
 * point back at them, so a fake has to outlive its reader or writer.
 */
#include "protocol/message_buffer.h"

#include "model/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace kelvo {
namespace {

using TBytes = std::vector<std::uint8_t>;

// A frame of the given type whose payload bytes differ from frame to frame.
TBytes MakeFrame(int type, std::uint8_t seed) {
    TBytes frame(static_cast<std::size_t>(FrameLength(type)));
    for (std::size_t i = FrameLengthSize; i < frame.size(); ++i)
        frame[i] = static_cast<std::uint8_t>(seed + i * 7);
    frame[FrameTypeOffset] = static_cast<std::uint8_t>(type);
    frame[FrameTypeOffset + 1] = static_cast<std::uint8_t>(type >> 8);
    StampFrameLength(frame);
    return frame;
}

TBytes Concat(const std::vector<TBytes>& parts) {
    TBytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Takes frames until TakeFrame yields none, so the result keeps queue order and the buffer holds
// no finished frame afterwards.
std::vector<TBytes> TakeAll(TMessageBuffer& buffer) {
    std::vector<TBytes> frames;
    while (auto frame = buffer.TakeFrame())
        frames.push_back(std::move(*frame));
    return frames;
}

// Bytes that have reached the socket and not yet been read; a read takes at most what it asks for.
class TArrivals {
public:
    void Arrive(std::span<const std::uint8_t> bytes) {
        Pending.insert(Pending.end(), bytes.begin(), bytes.end());
    }
    std::size_t Left() const { return Pending.size(); }

    TSocketRead Reader() {
        return [this](std::span<std::uint8_t> into) -> std::int64_t {
            // Taking the smaller of the two sizes leaves the surplus pending for a later read;
            // once nothing is pending the read returns 0.
            const std::size_t count = std::min(into.size(), Pending.size());
            std::copy_n(Pending.begin(), count, into.begin());
            Pending.erase(Pending.begin(), Pending.begin() + static_cast<std::ptrdiff_t>(count));
            return static_cast<std::int64_t>(count);
        };
    }

private:
    TBytes Pending;
};

// A peer whose socket takes, per write, at most the next capacity of a repeating script
// (-1: the write fails).
class TSlowPeer {
public:
    explicit TSlowPeer(std::vector<std::int64_t> capacities) : Capacities(std::move(capacities)) {}
    TBytes Got;
    int Writes = 0;

    TSocketWrite Writer() {
        return [this](std::span<const std::uint8_t> bytes) -> std::int64_t {
            // Writes counts each call, including those that take nothing, and the modulo wraps it
            // round the script. The script must therefore hold at least one entry.
            const std::int64_t capacity = Capacities[static_cast<std::size_t>(Writes++) % Capacities.size()];
            // A capacity of -1 is smaller than any span size, so it is returned as it stands and
            // no byte is recorded.
            const auto count = std::min<std::int64_t>(capacity, std::ssize(bytes));
            if (count > 0)
                Got.insert(Got.end(), bytes.begin(), bytes.begin() + count);
            return count;
        };
    }

private:
    std::vector<std::int64_t> Capacities;
};

TEST(FrameLength, FollowsTheTypeRanges) {
    // Pairs sit on both sides of each range end: 109 and 110, 120 and 121, 129 and 130, 150 and
    // 151. Type 950 is a range of its own, and types outside the ranges listed get 54.
    const std::vector<std::pair<int, int>> cases = {
        {0, 54},     {109, 54}, {110, 366}, {120, 366}, {121, 54},  {129, 54}, {130, 3725},
        {150, 3725}, {151, 54}, {200, 54},  {949, 54},  {950, 193}, {951, 54}, {65535, 54},
    };
    for (const auto& [type, length] : cases)
        EXPECT_EQ(FrameLength(type), length) << "type " << type;
}

TEST(FrameLength, IsStampedFromTheLittleEndianTypeAtItsHeaderOffset) {
    TBytes frame(193);
    frame[27] = 0xB6; // 950
    frame[28] = 0x03;
    StampFrameLength(frame);
    EXPECT_EQ(frame[0], 0xC1); // 193
    EXPECT_EQ(frame[1], 0x00);

    // Reusing the frame shows that stamping overwrites the earlier length. The bytes 0x8D and 0x0E
    // are 14 * 256 + 141 = 3725, although the vector holds just 193 bytes, so the length comes
    // from the type and not from the size.
    frame[27] = 0x96; // 150
    frame[28] = 0x00;
    StampFrameLength(frame);
    EXPECT_EQ(frame[0], 0x8D); // 3725
    EXPECT_EQ(frame[1], 0x0E);
}

// Segment sizes covering the whole stream of the given frames.
using TSplitter = std::vector<std::size_t> (*)(const std::vector<TBytes>&);

struct TSplitCase {
    const char* Name;
    TSplitter Split;
};

// Each splitter's sizes must add up to the stream length, because the test feeds exactly those
// segments and then expects every frame to be complete.
const TSplitCase SplitCases[] = {
    {"all frames in one arrival",
     [](const std::vector<TBytes>& frames) { return std::vector<std::size_t>{Concat(frames).size()}; }},
    {"byte by byte",
     [](const std::vector<TBytes>& frames) { return std::vector<std::size_t>(Concat(frames).size(), 1); }},
    {"length prefix one byte at a time",
     [](const std::vector<TBytes>& frames) {
         // A frame of 54 bytes becomes segments of 1, 1 and 52, so the buffer has to remember half
         // a length between two calls.
         std::vector<std::size_t> sizes;
         for (const auto& frame : frames)
             sizes.insert(sizes.end(), {1, 1, frame.size() - 2});
         return sizes;
     }},
    {"random segments across frame ends",
     [](const std::vector<TBytes>& frames) {
         // The fixed seed gives the same segments on each run, so a failure can be repeated.
         TRandom random(20240611);
         std::vector<std::size_t> sizes;
         for (std::size_t left = Concat(frames).size(); left > 0;) {
             // Adding 1 keeps a draw of zero from stalling the loop, and the minimum trims the
             // last segment to what is left.
             const std::size_t size = std::min<std::size_t>(left, random.Uniform(300) + 1);
             sizes.push_back(size);
             left -= size;
         }
         return sizes;
     }},
};

TEST(MessageBufferReceive, ReassemblesFramesHoweverTheyAreSplit) {
    const std::vector<TBytes> frames = {MakeFrame(200, 1), MakeFrame(110, 2), MakeFrame(130, 3),
                                        MakeFrame(950, 4), MakeFrame(0, 5),   MakeFrame(120, 6),
                                        MakeFrame(150, 7), MakeFrame(210, 8)};
    // The eight frames make 8537 bytes, more than the largest length a single frame may declare,
    // so the one-arrival case also checks that Receive goes on reading past one frame's worth.
    const TBytes stream = Concat(frames);
    for (const auto& split : SplitCases) {
        SCOPED_TRACE(split.Name);
        TMessageBuffer buffer;
        TArrivals socket;
        std::size_t offset = 0;
        for (std::size_t size : split.Split(frames)) {
            socket.Arrive(std::span(stream).subspan(offset, size));
            offset += size;
            // One call per arrival, as the socket reports each arrival once.
            ASSERT_EQ(buffer.Receive(socket.Reader()).Status, TReadStatus::Drained);
            // Anything still pending would be stuck until another arrival, so one call has to take
            // it all.
            ASSERT_EQ(socket.Left(), 0u);
        }
        EXPECT_EQ(TakeAll(buffer), frames);
        // After the last complete frame the assembly state is back at its start, with no header
        // seen and no bytes counted.
        EXPECT_FALSE(buffer.HeaderDone());
        EXPECT_EQ(buffer.Received(), 0);
    }
}

TEST(MessageBufferReceive, AnUnfinishedFrameIsNotQueued) {
    const TBytes frame = MakeFrame(130, 9);
    TMessageBuffer buffer;
    TArrivals socket;
    socket.Arrive(std::span(frame).first(frame.size() - 1));
    buffer.Receive(socket.Reader());
    EXPECT_FALSE(buffer.TakeFrame());
    // 3725 - 1: the bytes already read are kept, so the single missing byte completes the frame
    // below.
    EXPECT_EQ(buffer.Received(), 3724);

    socket.Arrive(std::span(frame).last(1));
    buffer.Receive(socket.Reader());
    EXPECT_EQ(buffer.TakeFrame(), frame);
}

struct TBadFrameCase {
    int Declared;
    int Type;
    std::size_t BytesNeeded; // how much of the frame must arrive before the error shows
    const char* Error;
};

// A declared length outside 54 to 8096 is refused once the two prefix bytes are in. One inside
// that span can be judged against the type only after the two type bytes at offset 27 arrive,
// hence 29.
const TBadFrameCase BadFrameCases[] = {
    {0, 200, 2, "Invalid frame length 0."},
    {1, 200, 2, "Invalid frame length 1."},
    {2, 200, 2, "Invalid frame length 2."},
    {53, 200, 2, "Invalid frame length 53."},
    {8097, 200, 2, "Invalid frame length 8097."},
    {65535, 200, 2, "Invalid frame length 65535."},
    {8096, 200, 29, "Invalid frame length 8096 for message type 200."},
    {8096, 130, 29, "Invalid frame length 8096 for message type 130."},
    {54, 110, 29, "Invalid frame length 54 for message type 110."},
    {366, 200, 29, "Invalid frame length 366 for message type 200."},
    {3725, 120, 29, "Invalid frame length 3725 for message type 120."},
};

TEST(MessageBufferReceive, ABadFrameLengthIsAProtocolErrorAndQueuesNothingOfIt) {
    const TBytes good = MakeFrame(220, 10);
    for (const auto& bad : BadFrameCases) {
        SCOPED_TRACE(bad.Error);
        TBytes frame = MakeFrame(bad.Type, 11);
        frame[0] = static_cast<std::uint8_t>(bad.Declared);
        frame[1] = static_cast<std::uint8_t>(bad.Declared >> 8);

        TMessageBuffer buffer;
        TArrivals socket;
        // The good frame comes first in the same read, which shows that a later error does not
        // discard frames already completed.
        socket.Arrive(good);
        socket.Arrive(std::span(frame).first(bad.BytesNeeded));
        const TReadResult result = buffer.Receive(socket.Reader());

        EXPECT_EQ(result.Status, TReadStatus::ProtocolError);
        EXPECT_EQ(result.Error, bad.Error);
        EXPECT_EQ(TakeAll(buffer), std::vector<TBytes>{good});
    }
}

TEST(MessageBufferReceive, AFullyArrivedFrameOfTheWrongLengthForItsTypeIsNotQueued) {
    TBytes frame = MakeFrame(200, 12);
    // Only the low type byte needs changing, as the high byte of 200 is already zero. The length
    // is deliberately not stamped again.
    frame[FrameTypeOffset] = 110; // needs 366 bytes, declares 54
    TMessageBuffer buffer;
    TArrivals socket;
    socket.Arrive(frame);
    // This frame is well formed, yet it must not be queued either: nothing after the error is
    // delivered.
    socket.Arrive(MakeFrame(200, 13));
    EXPECT_EQ(buffer.Receive(socket.Reader()).Status, TReadStatus::ProtocolError);
    EXPECT_FALSE(buffer.TakeFrame());
}

struct TOverflowCase {
    std::size_t Appended;
    std::size_t Written; // taken by the socket before the next append
    std::size_t Message;
    bool Overflows;
};

TEST(MessageBufferSend, AppendingBeyondTheBufferOverflowsAndAppendsNothing) {
    // The limit is 8096 bytes: 8042 + 54 just reaches it, while 8050 + 54 = 8104 passes it.
    const TOverflowCase cases[] = {
        {8050, 0, 54, true},   {8042, 0, 54, false},
        {8050, 100, 54, true}, // written bytes free no room until all are written
        {0, 0, 8096, false},   {0, 0, 8097, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Appended << " appended, " << c.Written << " written, " << c.Message << " more");
        TMessageBuffer buffer;
        const TBytes first(c.Appended, 0xAA);
        buffer.AppendToSend(first);
        // With a one-entry script the peer offers the same capacity on each write. For 0 nothing
        // leaves the buffer, so the append alone decides the outcome.
        TSlowPeer peer({static_cast<std::int64_t>(c.Written)});
        buffer.Push(peer.Writer());

        const TBytes message(c.Message, 0x55);
        if (c.Overflows) {
            try {
                buffer.AppendToSend(message);
                // Reached only when the append did not throw.
                ADD_FAILURE() << "no overflow";
            } catch (const TSendOverflow& error) {
                EXPECT_STREQ(error.what(), "Internal send-buffer overflow.");
            }
            // The length still counts bytes already written: with 100 of 8050 gone it stays 8050.
            EXPECT_EQ(buffer.SendLength(), static_cast<std::int32_t>(c.Appended));
        } else {
            buffer.AppendToSend(message);
            EXPECT_EQ(buffer.SendLength(), static_cast<std::int32_t>(c.Appended + c.Message));
        }
    }
}

TEST(MessageBufferSend, PartialWritesResumeSoThePeerGetsEveryByteOnceInOrder) {
    const std::vector<TBytes> frames = {MakeFrame(200, 1), MakeFrame(110, 2), MakeFrame(130, 3),
                                        MakeFrame(950, 4), MakeFrame(150, 5)};
    TMessageBuffer buffer;
    // The script mixes short writes, a write of nothing and a failure; none of them may lose or
    // repeat a byte. The five frames total 8063 bytes, so they fit the buffer even while earlier
    // ones are waiting.
    TSlowPeer peer({7, 0, 1, -1, 100, 2, 1000});
    for (const auto& frame : frames) {
        buffer.AppendToSend(frame);
        buffer.Push(peer.Writer());
    }
    // The writable events that follow.
    while (buffer.SendLength() > 0 && peer.Writes < 1000)
        buffer.Push(peer.Writer());

    EXPECT_EQ(peer.Got, Concat(frames));
    EXPECT_EQ(buffer.Sent(), 0);
    // Emptied, the whole buffer is free again.
    buffer.AppendToSend(TBytes(MaxFrameLength));
}

TEST(MessageBufferSend, NothingIsWrittenWhenNothingIsUnsent) {
    TMessageBuffer buffer;
    TSlowPeer peer({1000});
    buffer.Push(peer.Writer());
    EXPECT_EQ(peer.Writes, 0);
}

TEST(MessageBufferSend, AnInactiveBufferTakesNoMessages) {
    TMessageBuffer buffer;
    buffer.Deactivate();
    buffer.AppendToSend(MakeFrame(200, 1));
    // An exception here would fail the test, so this also shows that the inactive state is checked
    // before the size.
    buffer.AppendToSend(TBytes(MaxFrameLength + 1)); // ignored, not an overflow
    EXPECT_EQ(buffer.SendLength(), 0);
    EXPECT_FALSE(buffer.Active());
}

} // namespace
} // namespace kelvo
