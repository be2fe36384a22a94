// The records of an XMLMemoryRead tree. Callers read and write them directly.
//
// All text here is in the bytes of the document, which the writer declares as ISO 8859-1.
#pragma once

#include "platform/clock.h"
#include "platform/export.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace markupread {

/// A slice of the input or of the reader's own text, with its entities not yet decoded.
struct XML_DATA {
    std::string_view bytes;
    bool hasEntities = false;
};

struct XML_ATTRIBUTE {
    XML_ATTRIBUTE* next = nullptr;
    XML_DATA name;
    XML_DATA value;
};

/// An element. The root record is nameless, and the top element is its next sibling.
struct XML_TAG {
    XML_TAG* next = nullptr;
    XML_TAG** backLink = nullptr; ///< the previous sibling's `next`; null for a first child
    XML_TAG* firstChild = nullptr;
    XML_TAG* parent = nullptr; ///< null at the top level
    XML_DATA name;
    XML_DATA text;
    std::uint32_t level = 0;
    XML_ATTRIBUTE* firstAttribute = nullptr;
};

enum class XmlBool : std::int16_t { False = 0, True = -1 };

/// The caller's variable, or none. Its type says how a value is read and written: integers in
/// decimal, wrapping at their width; reals with six decimals; a file time in hexadecimal; a text
/// buffer zero-ended and cut to fit.
using XmlTarget = std::variant<std::monostate, std::span<char>, std::string*, std::int32_t*,
                               std::uint32_t*, std::int16_t*, std::uint16_t*, std::uint8_t*, float*,
                               double*, platform::FileTime*, XmlBool*>;

enum class XmlKind { Skipped = 0, Element = 1, Attribute = 2 };

/// One entry of a table for XMLMemoryRead::Convert.
struct XML_CONVERT {
    std::string_view name; ///< after one dot for each level below the top
    XmlKind kind = XmlKind::Element;
    XmlTarget target;
    XML_TAG* foundTag = nullptr;
    XML_ATTRIBUTE* foundAttribute = nullptr;
};

/// What each byte is written as in a value; empty for a byte that stands for itself.
SHOPFLOOR_API extern const std::array<std::string_view, 256> XML_ENTITY_TABLE;

} // namespace markupread
