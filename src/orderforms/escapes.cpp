#include "orderforms/escapes.h"

#include "platform/paths.h"

#include <array>

namespace orderforms {

std::string ScriptEscape(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
        case '\\':
        case '\'':
        case '"':
            escaped += '\\';
            escaped += c;
            break;
        case '<': escaped += "\\x3C"; break;
        case '$': escaped += "\\x24"; break;
        case '{': escaped += "\\x7B"; break;
        case '}': escaped += "\\x7D"; break;
        case '\r': escaped += "\\r"; break;
        case '\n': escaped += "\\n"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

void AppendItem(std::string& list, std::string_view item)
{
    if (!list.empty())
        list += ',';
    list += item;
}

void AppendQuoted(std::string& list, std::string_view item)
{
    if (!list.empty())
        list += ',';
    list += '\'';
    list += item;
    list += '\'';
}

std::string HtmlEscape(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '$': escaped += "&#36;"; break;
        case '{': escaped += "&#123;"; break;
        case '}': escaped += "&#125;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string DecodeAddress(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            c = static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        }
        if (c == '{')
            c = '[';
        else if (c == '}')
            c = ']';
        decoded += c;
    }
    return decoded;
}

std::string DecodeEntities(std::string_view text)
{
    struct Entity {
        std::string_view name;
        char character;
    };
    static constexpr std::array<Entity, 4> entities = {
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}}};
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const Entity& entity : entities) {
                if (text.substr(i).starts_with(entity.name)) {
                    decoded += entity.character;
                    i += entity.name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            decoded += text[i++];
    }
    return decoded;
}

std::string FileAddress(const std::string& folder, const std::string& path)
{
    return "file://" +
           platform::AbsolutePath(platform::IsAbsolutePath(path) ? path : folder + path);
}

std::string EnsureTrailingBackslash(std::string path)
{
    if (path.size() >= 2 && path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path;
}

} // namespace orderforms
