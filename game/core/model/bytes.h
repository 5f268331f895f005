#pragma once
// Explicit little-endian encoding of fixed records: never rely on struct packing or host order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvo {

class TByteWriter {
public:
    explicit TByteWriter(std::span<std::uint8_t> out) : Out(out) {}

    void PutU8(std::uint8_t v) { Take(1)[0] = v; }
    void PutI8(std::int8_t v) { PutU8(static_cast<std::uint8_t>(v)); }
    void PutBool(bool v) { PutU8(v ? 1 : 0); }
    void PutU16(std::uint16_t v);
    void PutI32(std::int32_t v);
    void PutBytes(std::span<const std::uint8_t> bytes);
    void PutZeros(std::size_t count);
    // A length byte followed by `capacity` character bytes; the unused tail is zero.
    void PutShortString(std::string_view text, std::size_t capacity);
    // Characters only, no length byte, padded with zeros.
    void PutChars(std::string_view text, std::size_t count);

    std::size_t Position() const { return Pos; }

private:
    std::span<std::uint8_t> Take(std::size_t count);
    std::span<std::uint8_t> Out;
    std::size_t Pos = 0;
};

class TByteReader {
public:
    explicit TByteReader(std::span<const std::uint8_t> in) : In(in) {}

    std::uint8_t GetU8() { return Take(1)[0]; }
    std::int8_t GetI8() { return static_cast<std::int8_t>(GetU8()); }
    bool GetBool() { return GetU8() != 0; }
    std::uint16_t GetU16();
    std::int32_t GetI32();
    void GetBytes(std::span<std::uint8_t> out);
    void Skip(std::size_t count) { Take(count); }
    // A length byte and `capacity` characters; a length beyond the capacity is cut to it.
    std::string GetShortString(std::size_t capacity);
    std::string GetChars(std::size_t count);

    std::size_t Position() const { return Pos; }

private:
    std::span<const std::uint8_t> Take(std::size_t count);
    std::span<const std::uint8_t> In;
    std::size_t Pos = 0;
};

} // namespace kelvo
