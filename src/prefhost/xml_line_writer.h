// Builds an indented XML document in ISO 8859-1, an element or a tag to a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prefhost {

class CXmlLineWriter {
public:
    explicit CXmlLineWriter(std::string_view firstLine);

    /// Any text comes back from a parser as it is, but for the control characters that XML cannot
    /// carry at all: these become U+FFFD.
    void Element(std::string_view tag, std::string_view text);
    void Element(std::string_view tag, std::int32_t number);

    void OpenTag(std::string_view tag);
    /// Closes the tag that was opened last.
    void CloseTag();

    const std::string& Document() const { return document_; }

private:
    void Line(std::string_view markup);

    std::string document_;
    std::vector<std::string> openTags_;
};

} // namespace prefhost
