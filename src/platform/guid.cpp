#include "platform/guid.h"

#include "platform/hex.h"
#include "platform/secrets.h"
#include "platform/text.h"

#include <algorithm>

namespace platform {
namespace {

using Digits = std::array<std::uint8_t, Guid::Size>;

constexpr std::array<std::size_t, 5> GroupSizes = {4, 2, 2, 2, 6};
constexpr std::size_t LittleEndianGroups = 3;

Digits SwapNumberGroups(Digits digits)
{
    auto group = digits.begin();
    for (const std::size_t size : std::span(GroupSizes).first(LittleEndianGroups)) {
        std::reverse(group, group + size);
        group += size;
    }
    return digits;
}

} // namespace

Guid Guid::Generate()
{
    // RFC 4122, version 4.
    constexpr std::size_t versionByte = 6;
    constexpr std::size_t variantByte = 8;
    Guid guid;
    FillRandom(guid.digits);
    guid.digits[versionByte] = (guid.digits[versionByte] & 0x0F) | 0x40;
    guid.digits[variantByte] = (guid.digits[variantByte] & 0x3F) | 0x80;
    return guid;
}

Guid Guid::FromBytes(std::span<const std::uint8_t, Size> stored)
{
    Digits digits;
    std::ranges::copy(stored, digits.begin());
    return {SwapNumberGroups(digits)};
}

Digits Guid::ToBytes() const
{
    return SwapNumberGroups(digits);
}

std::string Guid::ToString() const
{
    ByteReader reader(digits);
    std::vector<std::string> groups;
    for (const std::size_t size : GroupSizes)
        groups.push_back(ToHex(reader.Take(size)));
    return Join(groups, "-");
}

std::string Guid::ToBracedString() const
{
    return '{' + ToUpper(ToString()) + '}';
}

} // namespace platform
