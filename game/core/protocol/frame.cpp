/*
 * Ties each message type to one frame length and reads or writes the length and type at fixed
 * offsets. StampFrameLength derives the length from the type, so the type must already be in the
 * frame.
 */
#include "protocol/frame.h"

#include "model/record_layout.h"

namespace kelvo {

int FrameLength(int type) {
    if (type >= 110 && type <= 120)
        return 366;
    if (type >= 130 && type <= 150)
        return 3725;
    if (type == 950)
        return 193;
    if (type == 960)
        return 3725;
    // Unlisted numbers also land here, so a length of 54 does not show that the type exists.
    return MinFrameLength;
}

int ReadFrameLength(std::span<const std::uint8_t> frame) {
    std::uint16_t length = 0;
    TWire<std::uint16_t>::Get(frame.first(FrameLengthSize), length);
    return length;
}

int ReadFrameType(std::span<const std::uint8_t> frame) {
    std::uint16_t type = 0;
    TWire<std::uint16_t>::Get(frame.subspan(FrameTypeOffset, FrameTypeEnd - FrameTypeOffset), type);
    return type;
}

void StampFrameLength(std::span<std::uint8_t> frame) {
    TWire<std::uint16_t>::Put(static_cast<std::uint16_t>(FrameLength(ReadFrameType(frame))),
                              frame.first(FrameLengthSize));
}

} // namespace kelvo
