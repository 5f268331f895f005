#pragma once
// A frame on the wire: a 16-bit little-endian length counting the whole frame, then the message.
// Every message of a type has the same length, so the length can be checked against the type.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvo {

inline constexpr int MaxFrameLength = 8096; // also the size of each connection buffer
inline constexpr int MinFrameLength = 54;

inline constexpr std::size_t FrameLengthSize = 2;  // the prefix at offset 0
inline constexpr std::size_t FrameTypeOffset = 27; // `MsgType` in the message header
inline constexpr std::size_t FrameTypeEnd = FrameTypeOffset + 2;

int FrameLength(int type);

// The declared length; the frame must hold at least its prefix.
int ReadFrameLength(std::span<const std::uint8_t> frame);
// The message type; the frame must reach FrameTypeEnd.
int ReadFrameType(std::span<const std::uint8_t> frame);
// Writes the length that the frame's message type prescribes into its prefix.
void StampFrameLength(std::span<std::uint8_t> frame);

} // namespace kelvo
