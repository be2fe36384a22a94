// The tagged fields of typed block headers: a u16 tag, then a value whose width the tag fixes.
// Texts are a u16 length and the bytes, and an empty text is left out with its tag.
#pragma once

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/guid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rzm {

/// Ends a header's fields; the header's check value follows it.
inline constexpr std::uint16_t EndTag = 0xFFFF;
/// The end tag and the check value.
inline constexpr std::size_t SealSize = 6;
/// A stored text's length is 16 bits.
inline constexpr std::size_t LongestText = 0xFFFF;

/// A text too long for its field; the setter that meets it refuses.
class TextTooLong : public platform::FormatError {
public:
    TextTooLong() : FormatError("A text is longer than a layered document can hold.") {}
};

[[nodiscard]] inline bool FitsField(std::string_view text)
{
    return text.size() <= LongestText;
}

/// The bytes a text field takes: none when it is empty.
[[nodiscard]] inline std::uint32_t TextFieldSize(std::string_view text)
{
    return text.empty() ? 0 : static_cast<std::uint32_t>(4 + text.size());
}

class FieldWriter {
public:
    FieldWriter& U8(std::uint16_t tag, std::uint8_t value);
    FieldWriter& U16(std::uint16_t tag, std::uint16_t value);
    FieldWriter& U32(std::uint16_t tag, std::uint32_t value);
    FieldWriter& U32Pair(std::uint16_t tag, std::uint32_t first, std::uint32_t second);
    FieldWriter& I32Pair(std::uint16_t tag, std::int32_t first, std::int32_t second);
    FieldWriter& F64(std::uint16_t tag, double value);
    FieldWriter& Time(std::uint16_t tag, platform::FileTime value);
    FieldWriter& Guid(std::uint16_t tag, const platform::Guid& value);
    /// Leaves an empty text out; throws TextTooLong.
    FieldWriter& Text(std::uint16_t tag, std::string_view text);
    FieldWriter& Raw(platform::ByteView bytes);
    platform::ByteWriter& Bytes() { return writer_; }

    [[nodiscard]] std::size_t Size() const { return writer_.Size(); }
    /// The fields, the kept extra bytes, the end tag and the check value over all before it.
    [[nodiscard]] platform::Bytes Seal(platform::ByteView extra);

private:
    platform::ByteWriter writer_;
};

/// Reads fields up to the end of a header's field bytes (without end tag and check value).
class FieldReader {
public:
    explicit FieldReader(platform::ByteView fields) : reader_(fields) {}

    /// False at the end.
    bool Next(std::uint16_t& tag);
    /// The bytes from the tag just read to the end: a tag this reader does not know.
    platform::ByteView FromTag() const;

    std::uint8_t U8() { return reader_.U8(); }
    std::uint16_t U16() { return reader_.U16(); }
    std::uint32_t U32() { return reader_.U32(); }
    std::int32_t I32() { return reader_.I32(); }
    double F64() { return reader_.F64(); }
    platform::FileTime Time() { return {reader_.U64()}; }
    platform::Guid Guid();
    std::string Text();
    platform::ByteView Take(std::size_t count) { return reader_.Take(count); }

private:
    platform::ByteReader reader_;
    std::size_t tagStart_ = 0;
};

/// Reads a header's fields in turn. `read(tag, reader)` takes the value of a tag it knows and
/// answers true; at the first tag it does not know it answers false, and that field and all after
/// it are kept in `extra` byte for byte, so that they are written back as they were.
template <class Read>
void ReadFields(platform::ByteView fields, platform::Bytes& extra, Read read)
{
    FieldReader reader(fields);
    std::uint16_t tag = 0;
    extra.clear();
    while (reader.Next(tag)) {
        if (!read(tag, reader)) {
            extra = platform::ToBytes(reader.FromTag());
            return;
        }
    }
}

/// The created time that older files keep as a "%02d-%02d-%d" date (month, day, year) and a
/// "%02d:%02d:%02d %s" time on the 12-hour clock; None when either does not read.
std::optional<platform::FileTime> FromOldDateTime(std::string_view date, std::string_view time);

} // namespace rzm
