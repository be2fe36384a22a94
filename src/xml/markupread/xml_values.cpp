#include "xml/markupread/xml_values.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace markupread {
namespace {

constexpr std::string_view ControlReferences =
    "&#x01;&#x02;&#x03;&#x04;&#x05;&#x06;&#x07;&#x08;&#x09;&#x0a;&#x0b;&#x0c;&#x0d;&#x0e;&#x0f;"
    "&#x10;&#x11;&#x12;&#x13;&#x14;&#x15;&#x16;&#x17;&#x18;&#x19;&#x1a;&#x1b;&#x1c;&#x1d;&#x1e;"
    "&#x1f;";

constexpr std::array<std::string_view, 256> MakeEntityTable()
{
    constexpr std::size_t Length = ControlReferences.find(';') + 1;
    std::array<std::string_view, 256> table{};
    for (std::size_t byte = 1; byte < ' '; ++byte)
        table[byte] = ControlReferences.substr((byte - 1) * Length, Length);
    table['"'] = "&quot;";
    table['&'] = "&amp;";
    table['\''] = "&apos;";
    table['<'] = "&lt;";
    table['>'] = "&gt;";
    return table;
}

/// A character that is no digit counts as 0, and only the low byte is kept.
char CharacterOf(std::string_view digits, int base)
{
    unsigned code = 0;
    for (const char& c : digits) {
        unsigned digit = 0;
        std::from_chars(&c, &c + 1, digit, base);
        code = code * base + digit;
    }
    return static_cast<char>(code);
}

/// The first letter of its name tells an entity from the others.
void AppendReference(std::string& text, std::string_view name)
{
    if (name.starts_with("#x"))
        text += CharacterOf(name.substr(2), 16);
    else if (name.starts_with('#'))
        text += CharacterOf(name.substr(1), 10);
    else if (name.starts_with('a'))
        text += name.size() == std::string_view("amp").size() ? '&' : '\'';
    else if (name.starts_with('q'))
        text += '"';
    else if (name.starts_with('g'))
        text += '>';
    else if (name.starts_with('l'))
        text += '<';
}

std::uint32_t WrappingDecimal(std::string_view text)
{
    const bool negative = text.starts_with('-');
    std::uint32_t number = 0;
    for (const char c : text.substr(negative ? 1 : 0)) {
        if (!platform::IsDigit(c))
            break;
        number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return negative ? 0 - number : number;
}

struct ValueReader {
    const XML_DATA& data;

    void operator()(std::monostate) const {}
    void operator()(std::string* text) const { *text = DecodeText(data); }

    void operator()(std::span<char> buffer) const
    {
        if (!buffer.empty())
            buffer[DecodeText(data).copy(buffer.data(), buffer.size() - 1)] = '\0';
    }

    template <std::integral Integer>
    void operator()(Integer* number) const
    {
        *number = static_cast<Integer>(WrappingDecimal(data.bytes));
    }

    template <std::floating_point Real>
    void operator()(Real* number) const
    {
        *number = static_cast<Real>(platform::LeadingReal(data.bytes));
    }

    void operator()(platform::FileTime* time) const
    {
        const std::string_view digits = platform::TrimLeft(data.bytes);
        std::from_chars(digits.data(), digits.data() + digits.size(), time->ticks, 16);
    }

    void operator()(XmlBool* flag) const
    {
        const bool set = !data.bytes.empty() && data.bytes[0] != ' ' && data.bytes[0] != '0';
        *flag = set ? XmlBool::True : XmlBool::False;
    }
};

struct ValueFormatter {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(std::string* text) const { return *text; }
    std::string operator()(std::span<char> buffer) const
    {
        return {buffer.begin(), std::ranges::find(buffer, '\0')};
    }
    std::string operator()(std::integral auto* number) const { return fmt::to_string(+*number); }
    std::string operator()(std::floating_point auto* number) const
    {
        return fmt::format("{:f}", *number);
    }
    std::string operator()(platform::FileTime* time) const
    {
        return fmt::format("{:X}", time->ticks);
    }
    std::string operator()(XmlBool* flag) const { return *flag == XmlBool::False ? "0" : "1"; }
};

} // namespace

constinit const std::array<std::string_view, 256> XML_ENTITY_TABLE = MakeEntityTable();

std::string DecodeText(const XML_DATA& data)
{
    std::string_view rest = data.bytes;
    std::string text;
    while (data.hasEntities) {
        const std::size_t start = rest.find('&');
        const std::size_t end = rest.find(';', start);
        if (end == rest.npos)
            break;
        text += rest.substr(0, start);
        AppendReference(text, rest.substr(start + 1, end - start - 1));
        rest.remove_prefix(end + 1);
    }
    return text += rest;
}

std::string EscapeText(std::string_view text)
{
    std::string escaped;
    for (const char c : text.substr(0, text.find('\0'))) {
        const std::string_view entity = XML_ENTITY_TABLE[static_cast<std::uint8_t>(c)];
        escaped += entity.empty() ? std::string_view(&c, 1) : entity;
    }
    return escaped;
}

void ReadValue(const XML_DATA& data, const XmlTarget& target)
{
    std::visit(ValueReader{data}, target);
}

std::string FormatValue(const XmlTarget& source)
{
    return std::visit(ValueFormatter{}, source);
}

bool SameName(const XML_DATA& name, std::string_view wanted)
{
    return std::ranges::equal(name.bytes, wanted, [](char a, char b) {
        return platform::ToUpper(a) == platform::ToUpper(b);
    });
}

std::string_view WithoutDots(std::string_view name)
{
    return platform::TrimLeft(name, ".");
}

} // namespace markupread
