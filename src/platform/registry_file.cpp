#include "platform/registry_file.h"

#include "platform/error.h"
#include "platform/hex.h"

#include <fmt/format.h>

#include <limits>

namespace platform {
namespace {

constexpr std::string_view ReservedInNames = "=[;";
constexpr char ListItemEnd = '|';

std::string Escape(std::string_view text, std::string_view reserved = {})
{
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || c == '%' || reserved.find(c) != std::string_view::npos)
            escaped += fmt::format("%{:02X}", byte);
        else
            escaped += c;
    }
    return escaped;
}

std::string Unescape(std::string_view text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = text[at] == '%' ? FromHex(text.substr(at + 1, 2)) : std::nullopt;
        if (byte && !byte->empty()) {
            plain += AsText(*byte);
            at += 2;
        } else {
            plain += text[at];
        }
    }
    return plain;
}

struct ValueFormatter {
    std::string operator()(const std::string& text) const { return "text:" + Escape(text); }
    std::string operator()(std::uint32_t number) const { return fmt::format("dword:{}", number); }
    std::string operator()(const Bytes& bytes) const { return "bytes:" + ToHex(bytes); }
    std::string operator()(const std::vector<std::string>& items) const
    {
        std::string text = "list:";
        for (const std::string& item : items)
            text += Escape(item, {&ListItemEnd, 1}) + ListItemEnd;
        return text;
    }
};

std::optional<RegistryValue> ParseValue(std::string_view typed)
{
    const std::string_view type = typed.substr(0, typed.find(':') + 1);
    const std::string_view text = typed.substr(type.size());
    if (type == "text:")
        return Unescape(text);
    if (type == "bytes:")
        return FromHex(text);
    if (type == "dword:") {
        const auto number = ParseInteger(text);
        if (number && *number >= 0 && *number <= std::numeric_limits<std::uint32_t>::max())
            return static_cast<std::uint32_t>(*number);
    }
    if (type == "list:") {
        std::vector<std::string> items;
        for (const std::string& item : Split(text, ListItemEnd))
            items.push_back(Unescape(item));
        if (!items.empty() && items.back().empty())
            items.pop_back();
        return items;
    }
    return std::nullopt;
}

} // namespace

RegistryContent ParseRegistry(std::string_view text)
{
    RegistryContent content;
    RegistryValues* key = nullptr;
    int number = 0;
    for (const std::string_view line : Lines(text)) {
        ++number;
        if (Trim(line).empty() || line.starts_with(';'))
            continue;
        if (line.starts_with('[') && line.ends_with(']')) {
            key = &content[Unescape(line.substr(1, line.size() - 2))];
            continue;
        }
        const std::size_t equals = line.find('=');
        auto value = equals == line.npos ? std::nullopt : ParseValue(line.substr(equals + 1));
        if (!key || !value)
            throw FormatError(fmt::format("Line {} of the station's registry.txt is not valid. "
                                          "Correct or remove it.",
                                          number));
        key->insert_or_assign(Unescape(line.substr(0, equals)), std::move(*value));
    }
    return content;
}

std::string FormatRegistry(const RegistryContent& content)
{
    std::string text;
    for (const auto& [path, values] : content) {
        text += fmt::format("[{}]\n", Escape(path));
        for (const auto& [name, value] : values)
            text += fmt::format("{}={}\n", Escape(name, ReservedInNames),
                                std::visit(ValueFormatter(), value));
        text += '\n';
    }
    return text;
}

} // namespace platform
