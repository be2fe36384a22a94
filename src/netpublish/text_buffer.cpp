#include "netpublish/text_buffer.h"

#include <fmt/format.h>

#include <algorithm>

namespace netpublish {

void TextBuffer::MakeRoom(std::size_t more)
{
    if (bytes_.size() + more <= capacity_)
        return;
    capacity_ += std::max(more, MinimumGrowth);
    bytes_.reserve(capacity_);
}

void TextBuffer::Append(std::string_view bytes)
{
    MakeRoom(bytes.size());
    bytes_.append(bytes);
}

void TextBuffer::Append(platform::ByteView bytes)
{
    Append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TextBuffer::AppendEscaped(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32)
            escaped += fmt::format("&#x{:02x};", code);
        else if (c == '"')
            escaped += "&quot;";
        else if (c == '&')
            escaped += "&amp;";
        else if (c == '\'')
            escaped += "&apos;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    Append(escaped);
}

void TextBuffer::AppendNumber(std::int64_t number)
{
    Append(fmt::format("{}", number));
}

void TextBuffer::AppendNumber(std::uint64_t number)
{
    Append(fmt::format("{}", number));
}

void TextBuffer::AppendReal(double number)
{
    Append(fmt::format("{:f}", number));
}

} // namespace netpublish
