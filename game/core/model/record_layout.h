#pragma once
// One idiom for every record the game stores or sends: map files with their rules, tile, corner and
// deck records, message frames and discovery datagrams. A record type declares its fields once, in
// a TLayout specialisation beside the type (name, offset, member, the table its values index); one
// encoder and one decoder walk the declarations, and each layout is checked when it compiles.
// Integers are little-endian; nothing relies on struct packing or the host's byte order.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>
#include <utility>

namespace kelvo {

// The table a field's values index, which bounds the values it may carry.
enum class TIndexKind : std::uint8_t {
    None,
    Player,
    PlayerOrNobody,
    Seat,
    Color,
    ResourceKind,
    RawMaterial,
    Track,
    DieValue,
    DeckKind,
    CardNumber,
    HandSlot,
    KnightCode,
    Piece,
    BuildOperation,
    SubAction,
    Corner,
    Tile
};

// A field held in a member of the record.
template <typename TRecord, typename TMember> struct TField {
    std::string_view Name;
    std::size_t Offset;
    TMember TRecord::*Member;
    TIndexKind Index = TIndexKind::None;
    std::size_t Capacity = 0; // characters of a short string
    bool Acting = false;      // names a player the message acts for
};

// A byte with one fixed value, written on encoding and read by nobody.
struct TConstantByte {
    std::string_view Name;
    std::size_t Offset;
    std::uint8_t Value;
};

// Characters with fixed values and no length byte, such as a signature; written, read by nobody.
struct TConstantChars {
    std::string_view Name;
    std::size_t Offset;
    std::string_view Chars;
};

template <typename TRecord, typename TMember>
constexpr TField<TRecord, TMember> Field(std::string_view name, std::size_t offset, TMember TRecord::*member,
                                         TIndexKind index = TIndexKind::None) {
    return {name, offset, member, index};
}

// A length byte and `capacity` characters; a longer text is cut, the unused tail is zero.
template <typename TRecord>
constexpr TField<TRecord, std::string> Text(std::string_view name, std::size_t offset,
                                            std::string TRecord::*member, std::size_t capacity) {
    return {name, offset, member, TIndexKind::None, capacity};
}

// A record type's declaration: `Fields`, a tuple in offset order, and `Size`, its length in bytes
// wherever it is stored alone or inside another record. (A message's payload takes its length
// from its type instead.)
template <typename TRecord> struct TLayout;

template <typename TRecord>
concept SizedRecord = requires {
    { TLayout<TRecord>::Size } -> std::convertible_to<std::size_t>;
    TLayout<TRecord>::Fields;
};

template <typename TRecord> void WriteFields(const TRecord& record, std::span<std::uint8_t> out);
template <typename TRecord> void ReadFields(TRecord& record, std::span<const std::uint8_t> in);

// ---- Wire forms, by member type: the size and how a value is put into and got from its bytes.

template <typename T> struct TWire;

template <typename T>
concept WholeNumber = std::is_integral_v<T> && !std::same_as<T, bool>;
template <typename T>
concept Enumeration = std::is_enum_v<T>;

template <WholeNumber T> struct TWire<T> {
    static constexpr std::size_t Size = sizeof(T);
    static_assert(Size <= 4, "no record carries a wider integer");
    static void Put(T value, std::span<std::uint8_t> out) {
        const auto bits = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<T>>(value));
        for (std::size_t i = 0; i < Size; ++i)
            out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    static void Get(std::span<const std::uint8_t> in, T& value) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < Size; ++i)
            bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
        value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
};

// One byte, 0 or 1; any byte but 0 reads as true.
template <> struct TWire<bool> {
    static constexpr std::size_t Size = 1;
    static void Put(bool value, std::span<std::uint8_t> out) { out[0] = value ? 1 : 0; }
    static void Get(std::span<const std::uint8_t> in, bool& value) { value = in[0] != 0; }
};

// As its underlying integer. Every enumeration on the wire has a fixed underlying type, so any
// byte is a value of it; the checks of the record's reader say which values it takes.
template <Enumeration T> struct TWire<T> {
    using TBits = std::underlying_type_t<T>;
    static constexpr std::size_t Size = TWire<TBits>::Size;
    static void Put(T value, std::span<std::uint8_t> out) {
        TWire<TBits>::Put(static_cast<TBits>(value), out);
    }
    static void Get(std::span<const std::uint8_t> in, T& value) {
        TBits bits{};
        TWire<TBits>::Get(in, bits);
        value = static_cast<T>(bits);
    }
};

// The elements one after another.
template <typename T, std::size_t Count> struct TWire<std::array<T, Count>> {
    static constexpr std::size_t Size = Count * TWire<T>::Size;
    static void Put(const std::array<T, Count>& values, std::span<std::uint8_t> out) {
        for (std::size_t i = 0; i < Count; ++i)
            TWire<T>::Put(values[i], out.subspan(i * TWire<T>::Size, TWire<T>::Size));
    }
    static void Get(std::span<const std::uint8_t> in, std::array<T, Count>& values) {
        for (std::size_t i = 0; i < Count; ++i)
            TWire<T>::Get(in.subspan(i * TWire<T>::Size, TWire<T>::Size), values[i]);
    }
};

// The first, then the second.
template <typename TFirst, typename TSecond> struct TWire<std::pair<TFirst, TSecond>> {
    static constexpr std::size_t Size = TWire<TFirst>::Size + TWire<TSecond>::Size;
    static void Put(const std::pair<TFirst, TSecond>& pair, std::span<std::uint8_t> out) {
        TWire<TFirst>::Put(pair.first, out.first(TWire<TFirst>::Size));
        TWire<TSecond>::Put(pair.second, out.subspan(TWire<TFirst>::Size, TWire<TSecond>::Size));
    }
    static void Get(std::span<const std::uint8_t> in, std::pair<TFirst, TSecond>& pair) {
        TWire<TFirst>::Get(in.first(TWire<TFirst>::Size), pair.first);
        TWire<TSecond>::Get(in.subspan(TWire<TFirst>::Size, TWire<TSecond>::Size), pair.second);
    }
};

// A record inside another, at its own layout.
template <SizedRecord T> struct TWire<T> {
    static constexpr std::size_t Size = TLayout<T>::Size;
    static void Put(const T& record, std::span<std::uint8_t> out) { WriteFields(record, out.first(Size)); }
    static void Get(std::span<const std::uint8_t> in, T& record) { ReadFields(record, in.first(Size)); }
};

// ---- Fields.

template <typename TRecord, typename TMember>
constexpr std::size_t SizeOf(const TField<TRecord, TMember>& field) {
    if constexpr (std::same_as<TMember, std::string>)
        return field.Capacity + 1;
    else
        return TWire<TMember>::Size;
}
constexpr std::size_t SizeOf(const TConstantByte&) {
    return 1;
}
constexpr std::size_t SizeOf(const TConstantChars& field) {
    return field.Chars.size();
}

template <typename TRecord, typename TMember>
void PutField(const TRecord& record, const TField<TRecord, TMember>& field, std::span<std::uint8_t> out) {
    const std::span<std::uint8_t> bytes = out.subspan(field.Offset, SizeOf(field));
    if constexpr (std::same_as<TMember, std::string>) {
        const std::string_view text = std::string_view(record.*field.Member).substr(0, field.Capacity);
        bytes[0] = static_cast<std::uint8_t>(text.size());
        std::ranges::fill(std::ranges::copy(text, bytes.begin() + 1).out, bytes.end(), 0);
    } else {
        TWire<TMember>::Put(record.*field.Member, bytes);
    }
}

template <typename TRecord>
void PutField(const TRecord&, const TConstantByte& field, std::span<std::uint8_t> out) {
    out[field.Offset] = field.Value;
}

template <typename TRecord>
void PutField(const TRecord&, const TConstantChars& field, std::span<std::uint8_t> out) {
    std::ranges::copy(field.Chars, out.subspan(field.Offset, SizeOf(field)).begin());
}

template <typename TRecord, typename TMember>
void GetField(TRecord& record, const TField<TRecord, TMember>& field, std::span<const std::uint8_t> in) {
    const std::span<const std::uint8_t> bytes = in.subspan(field.Offset, SizeOf(field));
    if constexpr (std::same_as<TMember, std::string>) {
        // A length beyond the capacity reads the whole capacity.
        const std::size_t length = std::min<std::size_t>(bytes[0], field.Capacity);
        record.*field.Member =
            std::string(bytes.begin() + 1, bytes.begin() + 1 + static_cast<std::ptrdiff_t>(length));
    } else {
        TWire<TMember>::Get(bytes, record.*field.Member);
    }
}

template <typename TRecord> void GetField(TRecord&, const TConstantByte&, std::span<const std::uint8_t>) {}
template <typename TRecord> void GetField(TRecord&, const TConstantChars&, std::span<const std::uint8_t>) {}

// ---- The one encoder and decoder. Offsets count from the start of the bytes given.

// Writes every field at its offset; bytes that no field claims keep their value.
template <typename TRecord> void WriteFields(const TRecord& record, std::span<std::uint8_t> out) {
    std::apply([&](const auto&... field) { (PutField(record, field, out), ...); }, TLayout<TRecord>::Fields);
}

// Reads every field from its offset; members that no field names keep their value.
template <typename TRecord> void ReadFields(TRecord& record, std::span<const std::uint8_t> in) {
    std::apply([&](const auto&... field) { (GetField(record, field, in), ...); }, TLayout<TRecord>::Fields);
}

template <SizedRecord TRecord> using TRecordBytes = std::array<std::uint8_t, TLayout<TRecord>::Size>;

// A record on its own: its size, every byte that no field claims zero.
template <SizedRecord TRecord> TRecordBytes<TRecord> EncodeRecord(const TRecord& record) {
    TRecordBytes<TRecord> bytes{};
    WriteFields(record, bytes);
    return bytes;
}

// Never throws: the bytes are exactly the record's size. What the values mean is checked by the
// reader of the record (a map file, a message) before anything uses them.
template <SizedRecord TRecord>
TRecord DecodeRecord(std::span<const std::uint8_t, TLayout<TRecord>::Size> in) {
    TRecord record{};
    ReadFields(record, in);
    return record;
}

// ---- What a layout says about itself, for the checks when it compiles and for the message table.

struct TFieldInfo {
    std::string_view Name;
    std::size_t Offset;
    std::size_t Size;
    TIndexKind Index;
    bool Acting; // names a player the message acts for
};

template <typename TRecord, typename TMember>
constexpr TFieldInfo InfoOf(const TField<TRecord, TMember>& field) {
    return {field.Name, field.Offset, SizeOf(field), field.Index, field.Acting};
}
constexpr TFieldInfo InfoOf(const TConstantByte& field) {
    return {field.Name, field.Offset, SizeOf(field), TIndexKind::None, false};
}
constexpr TFieldInfo InfoOf(const TConstantChars& field) {
    return {field.Name, field.Offset, SizeOf(field), TIndexKind::None, false};
}

template <typename TRecord>
inline constexpr auto FieldInfos = std::apply(
    [](const auto&... field) { return std::array<TFieldInfo, sizeof...(field)>{InfoOf(field)...}; },
    TLayout<TRecord>::Fields);

// Fields in offset order, none overlapping another, all inside [begin, end).
constexpr bool FieldsFit(std::span<const TFieldInfo> fields, std::size_t begin, std::size_t end) {
    for (const TFieldInfo& field : fields) {
        if (field.Offset < begin || field.Offset + field.Size > end)
            return false;
        begin = field.Offset + field.Size;
    }
    return true;
}

template <SizedRecord TRecord> constexpr bool LayoutFits() {
    return FieldsFit(FieldInfos<TRecord>, 0, TLayout<TRecord>::Size);
}

// Whether the fields cover the whole record, with no byte between or after them.
template <SizedRecord TRecord> constexpr bool LayoutHasNoGaps() {
    std::size_t end = 0;
    for (const TFieldInfo& field : FieldInfos<TRecord>) {
        if (field.Offset != end)
            return false;
        end = field.Offset + field.Size;
    }
    return end == TLayout<TRecord>::Size;
}

// The offset of a named field; past the record when it has none, which fails any check that uses it.
template <SizedRecord TRecord> constexpr std::size_t OffsetOf(std::string_view name) {
    for (const TFieldInfo& field : FieldInfos<TRecord>)
        if (field.Name == name)
            return field.Offset;
    return TLayout<TRecord>::Size;
}

// ---- Files of records one after another (a saved game, a game's record).

// Appends a value in its wire form.
template <typename T> void AppendWire(std::vector<std::uint8_t>& out, const T& value) {
    const std::size_t at = out.size();
    out.resize(at + TWire<T>::Size);
    TWire<T>::Put(value, std::span(out).subspan(at, TWire<T>::Size));
}

// Takes a value in its wire form from the front of `in`, which must hold it.
template <typename T> T TakeWire(std::span<const std::uint8_t>& in) {
    T value{};
    TWire<T>::Get(in.first(TWire<T>::Size), value);
    in = in.subspan(TWire<T>::Size);
    return value;
}

// FNV-1a: a flipped or lost byte anywhere changes it.
constexpr std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3ULL;
    return hash;
}

} // namespace kelvo
