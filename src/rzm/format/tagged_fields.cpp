#include "rzm/format/tagged_fields.h"

#include "basekit/checksums.h"

#include <cctype>
#include <charconv>

namespace rzm {

FieldWriter& FieldWriter::U8(std::uint16_t tag, std::uint8_t value)
{
    writer_.U16(tag).U8(value);
    return *this;
}

FieldWriter& FieldWriter::U16(std::uint16_t tag, std::uint16_t value)
{
    writer_.U16(tag).U16(value);
    return *this;
}

FieldWriter& FieldWriter::U32(std::uint16_t tag, std::uint32_t value)
{
    writer_.U16(tag).U32(value);
    return *this;
}

FieldWriter& FieldWriter::U32Pair(std::uint16_t tag, std::uint32_t first, std::uint32_t second)
{
    writer_.U16(tag).U32(first).U32(second);
    return *this;
}

FieldWriter& FieldWriter::I32Pair(std::uint16_t tag, std::int32_t first, std::int32_t second)
{
    writer_.U16(tag).I32(first).I32(second);
    return *this;
}

FieldWriter& FieldWriter::F64(std::uint16_t tag, double value)
{
    writer_.U16(tag).F64(value);
    return *this;
}

FieldWriter& FieldWriter::Time(std::uint16_t tag, platform::FileTime value)
{
    writer_.U16(tag).U64(value.ticks);
    return *this;
}

FieldWriter& FieldWriter::Guid(std::uint16_t tag, const platform::Guid& value)
{
    writer_.U16(tag).Put(value.ToBytes());
    return *this;
}

FieldWriter& FieldWriter::Text(std::uint16_t tag, std::string_view text)
{
    if (text.empty())
        return *this;
    if (!FitsField(text))
        throw TextTooLong();
    writer_.U16(tag).U16(static_cast<std::uint16_t>(text.size())).Put(text);
    return *this;
}

FieldWriter& FieldWriter::Raw(platform::ByteView bytes)
{
    writer_.Put(bytes);
    return *this;
}

platform::Bytes FieldWriter::Seal(platform::ByteView extra)
{
    writer_.Put(extra);
    const std::uint32_t check = basekit::Crc32(writer_.View());
    writer_.U16(EndTag).U32(check);
    return writer_.Release();
}

bool FieldReader::Next(std::uint16_t& tag)
{
    if (reader_.AtEnd())
        return false;
    tagStart_ = reader_.Position();
    tag = reader_.U16();
    return true;
}

platform::ByteView FieldReader::FromTag() const
{
    platform::ByteReader copy = reader_;
    copy.Seek(tagStart_);
    return copy.Rest();
}

platform::Guid FieldReader::Guid()
{
    return platform::Guid::FromBytes(
        reader_.Take(platform::Guid::Size).first<platform::Guid::Size>());
}

std::string FieldReader::Text()
{
    const std::uint16_t length = reader_.U16();
    return std::string(platform::AsText(reader_.Take(length)));
}

namespace {

// Reads numbers separated by `separator`; false when anything else is met.
template <std::size_t N>
bool ReadNumbers(std::string_view text, char separator, std::array<int, N>& numbers,
                 std::string_view& rest)
{
    for (std::size_t n = 0; n < N; ++n) {
        if (n > 0) {
            if (text.empty() || text.front() != separator)
                return false;
            text.remove_prefix(1);
        }
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), numbers[n]);
        if (error != std::errc())
            return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    rest = text;
    return true;
}

} // namespace

std::optional<platform::FileTime> FromOldDateTime(std::string_view date, std::string_view time)
{
    std::array<int, 3> day{};
    std::array<int, 3> clock{};
    std::string_view rest;
    if (!ReadNumbers(date, '-', day, rest) || !ReadNumbers(time, ':', clock, rest))
        return std::nullopt;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    int hour = clock[0];
    const char marker = rest.empty() ? '\0' : static_cast<char>(std::toupper(rest.front()));
    if (hour == 12 && marker == 'A')
        hour = 0;
    else if (hour != 12 && marker == 'P')
        hour += 12;
    platform::SystemTime moment;
    moment.month = static_cast<std::uint16_t>(day[0]);
    moment.day = static_cast<std::uint16_t>(day[1]);
    moment.year = static_cast<std::uint16_t>(day[2]);
    moment.hour = static_cast<std::uint16_t>(hour);
    moment.minute = static_cast<std::uint16_t>(clock[1]);
    moment.second = static_cast<std::uint16_t>(clock[2]);
    const auto point = platform::FromUtc(moment);
    if (!point)
        return std::nullopt;
    return platform::ToFileTime(*point);
}

} // namespace rzm
