// The description that goes with a small-format document: one XML element on one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace netpublish {

struct WebDocDescription {
    /// The PDF's path; its last component is the file name.
    std::string pdfPath;
    std::string sheetName;
    std::string description;
    std::int32_t totalPages = 0;
    std::string author;
    std::uint32_t printSequence = 0;
    std::string revisionNumber;
    std::uint32_t pixelWidth = 0;
    std::uint32_t pixelHeight = 0;
    std::uint32_t mediaHorzDpi = 0;
    std::uint32_t mediaVertDpi = 0;
    std::int32_t unitType = 0;
    std::int32_t creationApp = 0;
    std::int32_t creationAppVerMajor = 0;
    std::int32_t creationAppVerMinor = 0;
    std::string containerGuid;
    /// The document that this one replaces; the attribute is written only for a republish.
    std::optional<std::string> guid;
};

/// "<small-format-doc " and each attribute as ` name="value"`, then "/>": the service reads the
/// two blanks after the element name as they stand.
std::string SmallFormatDocXml(const WebDocDescription& description);

} // namespace netpublish
