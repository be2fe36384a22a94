#include "prefhost/xml_line_writer.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace prefhost {
namespace {

constexpr std::size_t IndentWidth = 4;
constexpr char32_t ReplacementCharacter = 0xFFFD;

bool IsXmlCharacter(char32_t c)
{
    return c >= U' ' ? c != 0xFFFE && c != 0xFFFF : c == U'\t' || c == U'\n' || c == U'\r';
}

bool IsPrintableLatin1(char32_t c)
{
    return (c >= U' ' && c <= U'~') || (c >= 0xA0 && c <= 0xFF);
}

std::string Escape(std::string_view text)
{
    // Parsers drop a text of nothing but blanks, unless it is written as references.
    const bool blank = platform::Trim(text).empty();
    std::string escaped;
    for (const char32_t c : platform::ToCodePoints(text)) {
        if (c == U'&')
            escaped += "&amp;";
        else if (c == U'<')
            escaped += "&lt;";
        else if (c == U'>')
            escaped += "&gt;";
        else if (IsPrintableLatin1(c) && !blank)
            escaped += static_cast<char>(c);
        else
            escaped +=
                fmt::format("&#{};", std::uint32_t{IsXmlCharacter(c) ? c : ReplacementCharacter});
    }
    return escaped;
}

} // namespace

CXmlLineWriter::CXmlLineWriter(std::string_view firstLine)
{
    Line(firstLine);
}

void CXmlLineWriter::Element(std::string_view tag, std::string_view text)
{
    Line(fmt::format("<{0}>{1}</{0}>", platform::ToWindows1252(tag), Escape(text)));
}

void CXmlLineWriter::Element(std::string_view tag, std::int32_t number)
{
    Element(tag, fmt::to_string(number));
}

void CXmlLineWriter::OpenTag(std::string_view tag)
{
    std::string name = platform::ToWindows1252(tag);
    Line("<" + name + ">");
    openTags_.push_back(std::move(name));
}

void CXmlLineWriter::CloseTag()
{
    const std::string name = std::move(openTags_.back());
    openTags_.pop_back();
    Line("</" + name + ">");
}

void CXmlLineWriter::Line(std::string_view markup)
{
    document_.append(openTags_.size() * IndentWidth, ' ').append(markup).push_back('\n');
}

} // namespace prefhost
