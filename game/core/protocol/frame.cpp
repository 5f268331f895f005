#include "protocol/frame.h"

#include "model/bytes.h"

namespace kelvo {

int FrameLength(int type) {
    if (type >= 110 && type <= 120)
        return 366;
    if (type >= 130 && type <= 150)
        return 3725;
    if (type == 950)
        return 193;
    return MinFrameLength;
}

int ReadFrameLength(std::span<const std::uint8_t> frame) {
    return TByteReader(frame).GetU16();
}

int ReadFrameType(std::span<const std::uint8_t> frame) {
    TByteReader reader(frame);
    reader.Skip(FrameTypeOffset);
    return reader.GetU16();
}

void StampFrameLength(std::span<std::uint8_t> frame) {
    TByteWriter(frame).PutU16(static_cast<std::uint16_t>(FrameLength(ReadFrameType(frame))));
}

} // namespace kelvo
