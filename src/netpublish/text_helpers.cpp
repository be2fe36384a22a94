#include "netpublish/text_helpers.h"

#include "platform/text.h"

namespace netpublish {
namespace {

std::uint8_t DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    return 0;
}

} // namespace

platform::Bytes HexDecodeBytes(std::string_view hex)
{
    platform::Bytes bytes;
    bytes.reserve((hex.size() + 1) / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const std::uint8_t low = i + 1 < hex.size() ? DigitValue(hex[i + 1]) : 0;
        bytes.push_back(static_cast<std::uint8_t>(DigitValue(hex[i]) << 4 | low));
    }
    return bytes;
}

std::optional<platform::Guid> GuidFromVariant(const platform::Variant& value)
{
    const std::string* text = value.GetIf<std::string>();
    if (!text)
        return std::nullopt;
    const std::string_view trimmed = platform::Trim(*text);
    if (trimmed.starts_with('{'))
        return std::nullopt;
    return platform::Guid::Parse(trimmed);
}

std::vector<std::string> TrimmedTextsOf(const platform::Variant& list)
{
    std::vector<std::string> texts;
    if (const auto* entries = list.GetIf<platform::Variant::Array>()) {
        for (const platform::Variant& entry : *entries) {
            if (const auto* text = entry.GetIf<std::string>())
                texts.emplace_back(platform::Trim(*text));
        }
    }
    return texts;
}

} // namespace netpublish
