#include "xml/domhelper/xml_document.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

namespace domhelper {
namespace {

constexpr unsigned ParseOptions = pugi::parse_full;

std::string_view DeclaredEncoding(const pugi::xml_document& document)
{
    const pugi::xml_node first = document.first_child();
    return first.type() == pugi::node_declaration ? first.attribute("encoding").value() : "";
}

bool IsWindows1252(std::string_view encoding)
{
    return platform::EqualsNoCase(encoding, "windows-1252");
}

ParseFailure FailureAt(std::string reason, std::string_view bytes, std::ptrdiff_t offset)
{
    const std::string_view before = bytes.substr(0, static_cast<std::size_t>(offset));
    const std::size_t lineStart = before.rfind('\n') + 1;
    return {std::move(reason), static_cast<std::size_t>(std::ranges::count(before, '\n')) + 1,
            before.size() - lineStart + 1};
}

/// The parser lets pass what would make two documents of one file.
std::optional<ParseFailure> CheckTopLevel(const pugi::xml_document& document)
{
    for (const pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_element && node != document.document_element())
            return ParseFailure{"Only one top level element is allowed"};
        if (node.type() == pugi::node_declaration && node != document.first_child())
            return ParseFailure{"The XML declaration must come first"};
    }
    return std::nullopt;
}

/// For a single-byte encoding that agrees with Unicode below `end`; the rest becomes references.
std::string ToSingleBytes(std::string_view text, char32_t end)
{
    constexpr char32_t FirstUpperControl = 0x80, LastUpperControl = 0x9F;
    std::string bytes;
    for (const char32_t c : platform::ToCodePoints(text)) {
        if (c >= end || (c >= FirstUpperControl && c <= LastUpperControl))
            bytes += fmt::format("&#{};", std::uint32_t{c});
        else
            bytes += static_cast<char>(c);
    }
    return bytes;
}

} // namespace

std::optional<ParseFailure> ParseDocument(std::string_view bytes, pugi::xml_document& document)
{
    auto result = document.load_buffer(bytes.data(), bytes.size(), ParseOptions);
    if (result && IsWindows1252(DeclaredEncoding(document))) {
        const std::string text = platform::FromWindows1252(bytes);
        result = document.load_buffer(text.data(), text.size(), ParseOptions, pugi::encoding_utf8);
    }
    if (!result)
        return FailureAt(result.description(), bytes, result.offset);
    return CheckTopLevel(document);
}

std::string SerialiseDocument(const pugi::xml_document& document)
{
    constexpr char32_t EndOfAscii = 0x80, EndOfLatin1 = 0x100;
    const std::string_view encoding = DeclaredEncoding(document);
    const bool wide = platform::StartsWithNoCase(encoding, "UTF-16");

    std::ostringstream out;
    document.save(out, "\t",
                  pugi::format_indent | pugi::format_no_declaration |
                      (wide ? pugi::format_write_bom : 0),
                  wide ? pugi::encoding_utf16_le : pugi::encoding_utf8);
    if (wide || encoding.empty() || platform::EqualsNoCase(encoding, "UTF-8"))
        return out.str();
    const bool latin = platform::EqualsNoCase(encoding, "ISO-8859-1") || IsWindows1252(encoding);
    return ToSingleBytes(out.view(), latin ? EndOfLatin1 : EndOfAscii);
}

bool IsXmlName(std::string_view name)
{
    const auto starts = [](char32_t c) {
        return c >= U'À' ? c != U'×' && c != U'÷'
                         : platform::IsLetter(static_cast<char>(c)) || c == U'_' || c == U':';
    };
    const auto continues = [&](char32_t c) {
        return starts(c) || (c >= U'0' && c <= U'9') || c == U'-' || c == U'.' || c == U'·';
    };
    const std::u32string characters = platform::ToCodePoints(name);
    return !characters.empty() && starts(characters.front()) &&
           std::ranges::all_of(characters, continues);
}

} // namespace domhelper
