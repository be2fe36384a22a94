#include "prefhost/settings_format.h"

#include "platform/text.h"

#include <algorithm>

namespace prefhost {
namespace {

constexpr std::string_view ReservedNames[] = {tag::Name,     tag::Description, tag::Icon,
                                              tag::Resource, tag::View,        tag::Data};

bool StartsName(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_' ||
           (c >= U'À' && c <= U'ÿ' && c != U'×' && c != U'÷');
}

bool ContinuesName(char32_t c)
{
    return StartsName(c) || (c >= U'0' && c <= U'9') || c == U'-' || c == U'.' || c == U'·';
}

} // namespace

bool IsStorableKeyName(std::string_view name)
{
    if (name.empty() || !platform::IsUtf8(name) || std::ranges::count(ReservedNames, name) != 0)
        return false;
    const std::u32string characters = platform::ToCodePoints(name);
    return StartsName(characters.front()) && std::ranges::all_of(characters, ContinuesName);
}

} // namespace prefhost
