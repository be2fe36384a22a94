// The one bounds-checked reader and writer of stored bytes. Numbers are little-endian unless the
// function's name says otherwise.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

static_assert(std::endian::native == std::endian::little);

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using ByteSpan = std::span<std::uint8_t>;

template <class T>
concept StoredNumber = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>;

[[nodiscard]] inline ByteView AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

[[nodiscard]] inline std::string_view AsText(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

[[nodiscard]] inline Bytes ToBytes(ByteView bytes)
{
    return {bytes.begin(), bytes.end()};
}

[[nodiscard]] inline Bytes ToBytes(std::string_view text)
{
    return ToBytes(AsBytes(text));
}

template <StoredNumber T>
[[nodiscard]] constexpr T SwapBytes(T value)
{
    auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

/// Reads forward through bytes that it does not own. Passing the end throws FormatError.
class ByteReader {
public:
    explicit ByteReader(ByteView data, std::size_t position = 0) : data_(data) { Seek(position); }

    [[nodiscard]] std::size_t Position() const { return position_; }
    [[nodiscard]] std::size_t Size() const { return data_.size(); }
    [[nodiscard]] std::size_t Remaining() const { return data_.size() - position_; }
    [[nodiscard]] bool AtEnd() const { return position_ == data_.size(); }
    [[nodiscard]] ByteView Rest() const { return data_.subspan(position_); }

    ByteReader& Seek(std::size_t position)
    {
        if (position > data_.size())
            ThrowPastEnd();
        position_ = position;
        return *this;
    }

    void Skip(std::size_t count) { Take(count); }

    ByteView Take(std::size_t count)
    {
        if (count > Remaining())
            ThrowPastEnd();
        position_ += count;
        return data_.subspan(position_ - count, count);
    }

    template <StoredNumber T>
    T Read()
    {
        T value;
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }

    template <StoredNumber T>
    T ReadBigEndian()
    {
        return SwapBytes(Read<T>());
    }

    std::uint8_t U8() { return Read<std::uint8_t>(); }
    std::uint16_t U16() { return Read<std::uint16_t>(); }
    std::uint32_t U32() { return Read<std::uint32_t>(); }
    std::uint64_t U64() { return Read<std::uint64_t>(); }
    std::int16_t I16() { return Read<std::int16_t>(); }
    std::int32_t I32() { return Read<std::int32_t>(); }
    double F64() { return Read<double>(); }

    /// A zero-ended text in a field of `width` bytes; see DecodeField.
    std::string Field(std::size_t width);

    /// A stored text up to and past its zero byte.
    std::string ZeroEnded();

private:
    [[noreturn]] void ThrowPastEnd() const;

    ByteView data_;
    std::size_t position_ = 0;
};

/// Builds bytes. It writes at its position, over what is there, and grows at the end.
class ByteWriter {
public:
    ByteWriter() = default;

    /// Starts at position 0 of existing bytes, so that what is not written survives.
    explicit ByteWriter(Bytes initial) : data_(std::move(initial)) {}

    [[nodiscard]] std::size_t Position() const { return position_; }
    [[nodiscard]] std::size_t Size() const { return data_.size(); }
    [[nodiscard]] ByteView View() const { return data_; }

    [[nodiscard]] Bytes Release()
    {
        position_ = 0;
        return std::move(data_);
    }

    /// A position past the end adds zeros.
    ByteWriter& Seek(std::size_t position);
    ByteWriter& Put(ByteView bytes);
    ByteWriter& Put(std::string_view text) { return Put(AsBytes(text)); }
    ByteWriter& Fill(std::size_t count, std::uint8_t value = 0);

    template <StoredNumber T>
    ByteWriter& Write(T value)
    {
        std::memcpy(Claim(sizeof value).data(), &value, sizeof value);
        return *this;
    }

    template <StoredNumber T>
    ByteWriter& WriteBigEndian(T value)
    {
        return Write(SwapBytes(value));
    }

    ByteWriter& U8(std::uint8_t value) { return Write(value); }
    ByteWriter& U16(std::uint16_t value) { return Write(value); }
    ByteWriter& U32(std::uint32_t value) { return Write(value); }
    ByteWriter& U64(std::uint64_t value) { return Write(value); }
    ByteWriter& I16(std::int16_t value) { return Write(value); }
    ByteWriter& I32(std::int32_t value) { return Write(value); }
    ByteWriter& F64(double value) { return Write(value); }

    /// See EncodeField and EncodePathField.
    ByteWriter& Field(std::string_view text, std::size_t width);
    ByteWriter& PathField(std::string_view path, std::size_t width);
    ByteWriter& ZeroEnded(std::string_view text) { return Put(text).U8(0); }

private:
    ByteSpan Claim(std::size_t count);

    Bytes data_;
    std::size_t position_ = 0;
};

/// The text of a fixed-width field: up to its first zero byte, as UTF-8 where that is valid, else
/// as Windows-1252.
[[nodiscard]] std::string DecodeField(ByteView field);

/// Stores `text` and a zero byte, cut on a character boundary, and clears the rest. A field that
/// already reads as `text` is left alone, so that a record survives a load and save byte for byte.
void EncodeField(std::string_view text, ByteSpan field);

/// The same, but a path that does not fit throws: a cut path would name another file.
void EncodePathField(std::string_view path, ByteSpan field);

} // namespace platform
