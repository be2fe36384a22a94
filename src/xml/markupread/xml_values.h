// Values between their text in a document and the caller's variables.
#pragma once

#include "xml/markupread/xml_records.h"

namespace markupread {

/// The text with its references resolved, each to one byte. An unknown one is dropped.
std::string DecodeText(const XML_DATA& data);

/// The text, up to a zero byte, with references for the bytes of XML_ENTITY_TABLE.
std::string EscapeText(std::string_view text);

void ReadValue(const XML_DATA& data, const XmlTarget& target);

/// The value as text, not yet escaped.
std::string FormatValue(const XmlTarget& source);

/// Names are equal without regard to the case of ASCII letters.
bool SameName(const XML_DATA& name, std::string_view wanted);

/// The name of a conversion entry without the dots of its level.
std::string_view WithoutDots(std::string_view name);

} // namespace markupread
