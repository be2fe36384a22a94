#include "records/layout.h"

#include "platform/bytes.h"

#include <bit>

namespace records {

namespace {

constexpr unsigned ByteBits = 8;

std::size_t BytesHolding(unsigned bits)
{
    return (bits + ByteBits - 1) / ByteBits;
}

std::uint64_t LowBits(unsigned count)
{
    return (std::uint64_t{1} << count) - 1;
}

} // namespace

void Layout::F64(std::size_t at, double& field)
{
    if (IsWriting())
        std::ranges::copy(std::bit_cast<std::array<std::uint8_t, sizeof field>>(field),
                          Target(at, sizeof field).begin());
    else
        field = platform::ByteReader(source_, at).F64();
}

void Layout::Text(std::size_t at, std::size_t width, std::string& field)
{
    if (IsWriting())
        platform::EncodeField(field, Target(at, width));
    else
        field = platform::DecodeField(Source(at, width));
}

void Layout::Path(std::size_t at, std::string& field, std::size_t width)
{
    if (IsWriting())
        platform::EncodePathField(field, Target(at, width));
    else
        field = platform::DecodeField(Source(at, width));
}

void Layout::Raw(std::size_t at, std::span<std::uint8_t> field)
{
    if (IsWriting())
        std::ranges::copy(field, Target(at, field.size()).begin());
    else
        std::ranges::copy(Source(at, field.size()), field.begin());
}

std::int64_t Layout::ReadNumber(std::size_t at, NumberForm form) const
{
    const auto bytes = Source(at, form.Width);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < form.Width; ++i)
        value = value << ByteBits | bytes[form.HighFirst ? i : form.Width - 1 - i];
    const auto unused = (sizeof value - form.Width) * ByteBits;
    return form.Signed ? static_cast<std::int64_t>(value << unused) >> unused
                       : static_cast<std::int64_t>(value);
}

void Layout::WriteNumber(std::size_t at, NumberForm form, std::int64_t value, bool clamp)
{
    if (clamp) {
        const auto bits = static_cast<unsigned>(form.Width) * ByteBits;
        const auto highest = static_cast<std::int64_t>(LowBits(form.Signed ? bits - 1 : bits));
        value = std::clamp<std::int64_t>(value, form.Signed ? -highest - 1 : 0, highest);
    }
    const auto bytes = Target(at, form.Width);
    for (std::size_t i = 0; i < form.Width; ++i, value >>= ByteBits)
        bytes[form.HighFirst ? form.Width - 1 - i : i] = static_cast<std::uint8_t>(value);
}

std::uint64_t Layout::ReadBits(std::size_t at, unsigned first, unsigned count) const
{
    const auto word = ReadNumber(at, {BytesHolding(first + count), false});
    return static_cast<std::uint64_t>(word) >> first & LowBits(count);
}

void Layout::WriteBits(std::size_t at, unsigned first, unsigned count, std::uint64_t value)
{
    const NumberForm form{BytesHolding(first + count), false};
    const std::uint64_t mask = LowBits(count) << first;
    const auto others = static_cast<std::uint64_t>(ReadNumber(at, form)) & ~mask;
    WriteNumber(at, form, static_cast<std::int64_t>(others | (value << first & mask)), false);
}

std::span<const std::uint8_t> Layout::Source(std::size_t at, std::size_t size) const
{
    return platform::ByteReader(source_, at).Take(size);
}

std::span<std::uint8_t> Layout::Target(std::size_t at, std::size_t size) const
{
    detail::RequireSize(target_.size(), at + size);
    return target_.subspan(at, size);
}

Layout Layout::Slice(std::size_t at, std::size_t size) const
{
    return IsWriting() ? Writing(Target(at, size)) : Reading(Source(at, size));
}

} // namespace records
