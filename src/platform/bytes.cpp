#include "platform/bytes.h"

#include "platform/error.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace platform {

std::string ByteReader::Field(std::size_t width)
{
    return DecodeField(Take(width));
}

std::string ByteReader::ZeroEnded()
{
    const auto length = AsText(Rest()).find('\0');
    if (length == std::string_view::npos)
        ThrowPastEnd();
    return Field(length + 1);
}

void ByteReader::ThrowPastEnd() const
{
    throw FormatError(fmt::format("The data ends too early, after {} bytes.", data_.size()));
}

ByteWriter& ByteWriter::Seek(std::size_t position)
{
    if (position > data_.size())
        data_.resize(position);
    position_ = position;
    return *this;
}

ByteSpan ByteWriter::Claim(std::size_t count)
{
    Seek(position_ + count);
    return ByteSpan(data_).subspan(position_ - count, count);
}

ByteWriter& ByteWriter::Put(ByteView bytes)
{
    std::ranges::copy(bytes, Claim(bytes.size()).begin());
    return *this;
}

ByteWriter& ByteWriter::Fill(std::size_t count, std::uint8_t value)
{
    std::ranges::fill(Claim(count), value);
    return *this;
}

ByteWriter& ByteWriter::Field(std::string_view text, std::size_t width)
{
    EncodeField(text, Claim(width));
    return *this;
}

ByteWriter& ByteWriter::PathField(std::string_view path, std::size_t width)
{
    EncodePathField(path, Claim(width));
    return *this;
}

std::string DecodeField(ByteView field)
{
    const auto text = AsText(field);
    return DecodeStoredText(text.substr(0, text.find('\0')));
}

void EncodeField(std::string_view text, ByteSpan field)
{
    if (field.empty() || DecodeField(field) == text)
        return;
    const auto end = std::ranges::copy(AsBytes(CutUtf8(text, field.size() - 1)), field.begin()).out;
    std::fill(end, field.end(), 0);
}

void EncodePathField(std::string_view path, ByteSpan field)
{
    // Name by name: a file named in Windows-1252 may lie in a folder named in UTF-8.
    std::vector<std::string> names = Split(path, '/');
    std::ranges::transform(names, names.begin(), DecodeStoredText);
    const std::string text = Join(names, "/");

    if (text.size() >= field.size() && DecodeField(field) != text)
        throw Error(fmt::format("The path {} is longer than the {} bytes that can be stored. Use a "
                                "shorter name or folder.",
                                text, field.size() - 1));
    EncodeField(text, field);
}

} // namespace platform
