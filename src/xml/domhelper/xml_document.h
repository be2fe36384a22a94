// Parsing and writing of whole documents, in the encoding that each declares.
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace domhelper {

struct ParseFailure {
    std::string reason;
    std::size_t line = 0; ///< counted from 1; 0 when the fault has no place
    std::size_t position = 0;
};

/// Fills `document` with texts in UTF-8. White space between elements is dropped.
[[nodiscard]] std::optional<ParseFailure> ParseDocument(std::string_view bytes,
                                                        pugi::xml_document& document);

std::string SerialiseDocument(const pugi::xml_document& document);

/// Whether a text can be the name of an element or an attribute.
bool IsXmlName(std::string_view name);

} // namespace domhelper
