/*
 * Writes and reads fixed-size records byte by byte through a caller's buffer, lowest byte first.
 * Each put or get claims its bytes through Take, which checks the bounds and moves the position,
 * so fields must be read in the order and widths they were written.
 */
#include "model/bytes.h"

#include <algorithm>

namespace kelvo {

std::span<std::uint8_t> TByteWriter::Take(std::size_t count) {
    // Pos never exceeds the size, so the subtraction cannot wrap, whereas Pos + count could. A
    // refused request leaves Pos unchanged.
    if (count > Out.size() - Pos)
        throw std::out_of_range("record written past its end");
    auto part = Out.subspan(Pos, count);
    Pos += count;
    return part;
}

void TByteWriter::PutU16(std::uint16_t v) {
    auto b = Take(2);
    b[0] = static_cast<std::uint8_t>(v);
    b[1] = static_cast<std::uint8_t>(v >> 8);
}

void TByteWriter::PutI32(std::int32_t v) {
    // Unsigned, so the shifts bring in zeros: -2 is stored as FE FF FF FF.
    auto u = static_cast<std::uint32_t>(v);
    auto b = Take(4);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

void TByteWriter::PutBytes(std::span<const std::uint8_t> bytes) {
    std::ranges::copy(bytes, Take(bytes.size()).begin());
}

void TByteWriter::PutZeros(std::size_t count) {
    std::ranges::fill(Take(count), 0);
}

void TByteWriter::PutShortString(std::string_view text, std::size_t capacity) {
    // Cut before the length byte is written, so both agree. The capacity must not exceed 255, or
    // that byte could wrap.
    text = text.substr(0, capacity);
    PutU8(static_cast<std::uint8_t>(text.size()));
    PutChars(text, capacity);
}

void TByteWriter::PutChars(std::string_view text, std::size_t count) {
    auto b = Take(count);
    text = text.substr(0, count);
    // Zeros start where the copy ended; text that fills the field gets no terminator.
    std::ranges::fill(std::ranges::copy(text, b.begin()).out, b.end(), 0);
}

std::span<const std::uint8_t> TByteReader::Take(std::size_t count) {
    if (count > In.size() - Pos)
        throw std::out_of_range("record read past its end");
    auto part = In.subspan(Pos, count);
    Pos += count;
    return part;
}

std::uint16_t TByteReader::GetU16() {
    auto b = Take(2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int32_t TByteReader::GetI32() {
    auto b = Take(4);
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(b[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void TByteReader::GetBytes(std::span<std::uint8_t> out) {
    std::ranges::copy(Take(out.size()), out.begin());
}

std::string TByteReader::GetShortString(std::size_t capacity) {
    std::size_t length = std::min<std::size_t>(GetU8(), capacity);
    // Takes the whole capacity, however short the text, to land on the next field.
    auto chars = Take(capacity);
    return std::string(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(length));
}

// Padding zeros stay in the returned string.
std::string TByteReader::GetChars(std::size_t count) {
    auto chars = Take(count);
    return std::string(chars.begin(), chars.end());
}

} // namespace kelvo
