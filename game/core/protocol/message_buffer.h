#pragma once
// The per-connection buffer: assembles incoming frames and holds outgoing bytes until the
// socket has taken them. Socket access comes in as callbacks, so this stays free of any
// socket library and runs on whichever thread drives the connection.

#include "protocol/frame.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo {

class TSendOverflow : public std::runtime_error {
public:
    TSendOverflow() : std::runtime_error("Internal send-buffer overflow.") {}
};

// Both return the number of bytes moved; 0 or -1 when the socket has nothing to give or take.
using TSocketRead = std::function<std::int64_t(std::span<std::uint8_t>)>;
using TSocketWrite = std::function<std::int64_t(std::span<const std::uint8_t>)>;

enum class TReadStatus {
    Drained,       // the socket had nothing more to give
    ProtocolError, // a bad frame length: the stream cannot be trusted, close the connection
};

struct TReadResult {
    TReadStatus Status = TReadStatus::Drained;
    std::string Error; // set with ProtocolError
};

using TFrame = std::vector<std::uint8_t>;

class TMessageBuffer {
public:
    TMessageBuffer();

    void ResetSend();
    void ResetReceive();

    // Throws TSendOverflow, appending nothing, when the bytes do not fit behind the unsent ones.
    // Does nothing once the buffer is inactive: the connection is going away.
    void AppendToSend(std::span<const std::uint8_t> message);
    // One write attempt of the unsent part; what the socket leaves is tried again on the next push.
    void Push(const TSocketWrite& write);

    // Reads until the socket has nothing more, queueing each completed frame. On a protocol error
    // the frame in progress is dropped; frames completed before it stay queued.
    TReadResult Receive(const TSocketRead& read);
    // The oldest complete frame, prefix included.
    std::optional<TFrame> TakeFrame();

    // Marks the connection as closed; the buffer stays readable until it is freed.
    void Deactivate() { FActive = false; }

    bool Active() const { return FActive; }
    bool HeaderDone() const { return FHeaderDone; }
    std::int32_t ExpectedLength() const { return FExpectedLength; }
    std::int32_t Received() const { return FReceived; }
    std::int32_t SendLength() const;
    std::int32_t Sent() const;

private:
    std::size_t NextStop() const;
    std::optional<std::string> Reached(std::size_t stop);
    void QueueFrame();
    void ClearSend();

    std::array<std::uint8_t, MaxFrameLength> FReceiveBuffer{};
    std::array<std::uint8_t, MaxFrameLength> FSendBuffer{};
    std::deque<TFrame> FQueue;
    bool FActive = true;
    bool FHeaderDone = false;
    std::int32_t FExpectedLength = 0;
    std::int32_t FReceived = 0;
    std::int32_t FSendLength = 0;
    std::int32_t FSent = 0;
    // Appending from any game action and the socket's write event share the send state.
    mutable std::mutex FSendLock;
};

} // namespace kelvo
