/*
 * Cuts a connection's incoming byte stream into whole frames and holds outgoing bytes until the
 * socket accepts them. Receive asks NextStop how far to read; Reached then checks what has arrived
 * or, at the last stop, has QueueFrame copy the frame into FQueue for TakeFrame. On the sending
 * side AppendToSend writes behind FSendLength, and Push offers the bytes between FSent and
 * FSendLength.
 */
#include "protocol/message_buffer.h"

#include <algorithm>

namespace kelvo {

TMessageBuffer::TMessageBuffer() {
    ResetSend();
    ResetReceive();
}

void TMessageBuffer::ResetSend() {
    std::lock_guard lock(FSendLock);
    ClearSend();
}

// Takes no lock itself: ResetSend and Push call it with FSendLock held, and the mutex is not
// recursive.
void TMessageBuffer::ClearSend() {
    FSendLength = 0;
    FSent = 0;
}

void TMessageBuffer::ResetReceive() {
    std::lock_guard lock(FSendLock);
    FHeaderDone = false;
    FExpectedLength = 0;
    FReceived = 0;
}

void TMessageBuffer::AppendToSend(std::span<const std::uint8_t> message) {
    if (!FActive)
        return;
    std::lock_guard lock(FSendLock);
    // Room is counted from FSendLength, so bytes already sent still take up space until Push has
    // drained the buffer and rewound both offsets.
    if (static_cast<std::size_t>(FSendLength) + message.size() > FSendBuffer.size())
        throw TSendOverflow();
    std::ranges::copy(message, FSendBuffer.begin() + FSendLength);
    FSendLength += static_cast<std::int32_t>(message.size());
}

void TMessageBuffer::Push(const TSocketWrite& write) {
    // Held across the write callback, which therefore must not call a method that takes this lock.
    std::lock_guard lock(FSendLock);
    if (FSent == FSendLength)
        return;
    const auto unsent = std::span<const std::uint8_t>(FSendBuffer).subspan(FSent, FSendLength - FSent);
    const std::int64_t accepted = write(unsent);
    if (accepted <= 0)
        return;
    // After a partial write the rest keeps its place: with 193 bytes pending and 100 accepted, the
    // next push offers the remaining 93.
    FSent += static_cast<std::int32_t>(std::min<std::int64_t>(accepted, std::ssize(unsent)));
    if (FSent == FSendLength)
        ClearSend();
}

std::int32_t TMessageBuffer::SendLength() const {
    std::lock_guard lock(FSendLock);
    return FSendLength;
}

std::int32_t TMessageBuffer::Sent() const {
    std::lock_guard lock(FSendLock);
    return FSent;
}

TReadResult TMessageBuffer::Receive(const TSocketRead& read) {
    // The socket reports new data once per arrival, so everything it holds is read now.
    for (;;) {
        const std::size_t stop = NextStop();
        // Asking for no more than the current stop leaves the next frame's bytes in the socket, so
        // the buffer holds one frame at a time.
        const auto wanted = std::span<std::uint8_t>(FReceiveBuffer).subspan(FReceived, stop - FReceived);
        const std::int64_t count = read(wanted);
        if (count <= 0)
            return {};
        FReceived += static_cast<std::int32_t>(std::min<std::int64_t>(count, std::ssize(wanted)));
        if (static_cast<std::size_t>(FReceived) < stop)
            continue;
        if (auto error = Reached(stop)) {
            ResetReceive();
            return {TReadStatus::ProtocolError, std::move(*error)};
        }
    }
}

// The frame is read in three stops: the length prefix, the header up to the message type,
// the rest. The length is checked at the first two, before any more bytes are trusted.
std::size_t TMessageBuffer::NextStop() const {
    if (!FHeaderDone)
        return FrameLengthSize;
    if (static_cast<std::size_t>(FReceived) < FrameTypeEnd)
        return FrameTypeEnd;
    // A valid length is at least 54, beyond the type's end at 29, so this stop still lies ahead. A
    // chat frame (type 950) stops at 2, 29 and 193.
    return static_cast<std::size_t>(FExpectedLength);
}

std::optional<std::string> TMessageBuffer::Reached(std::size_t stop) {
    const auto frame = std::span<const std::uint8_t>(FReceiveBuffer).first(stop);
    if (!FHeaderDone) {
        FExpectedLength = ReadFrameLength(frame);
        FHeaderDone = true;
        // The upper bound keeps the last stop inside FReceiveBuffer.
        if (FExpectedLength < MinFrameLength || FExpectedLength > MaxFrameLength)
            return "Invalid frame length " + std::to_string(FExpectedLength) + ".";
    } else if (stop == FrameTypeEnd) {
        const int type = ReadFrameType(frame);
        if (FExpectedLength != FrameLength(type))
            return "Invalid frame length " + std::to_string(FExpectedLength) + " for message type " +
                   std::to_string(type) + ".";
    } else {
        QueueFrame();
    }
    return std::nullopt;
}

void TMessageBuffer::QueueFrame() {
    // The copy must precede the reset, which sets FExpectedLength to zero.
    FQueue.emplace_back(FReceiveBuffer.begin(), FReceiveBuffer.begin() + FExpectedLength);
    ResetReceive();
}

std::optional<TFrame> TMessageBuffer::TakeFrame() {
    if (FQueue.empty())
        return std::nullopt;
    TFrame frame = std::move(FQueue.front());
    FQueue.pop_front();
    return frame;
}

} // namespace kelvo
