// The directory record of a layered document that is being published: what the user chose in the
// navigation (its container, sheet and print sequence) and, for a republish, what the service
// holds of the document. Every field is a value as the service or the dialog gave it; an empty
// value is a field that is absent.
#pragma once

#include "platform/variant.h"

namespace netpublish {

struct RzmDirectoryRecord {
    using Variant = platform::Variant;

    // The directory and page fields that travel into and out of the document.
    Variant release;
    Variant vault;
    Variant account;
    Variant client;
    Variant project;
    Variant issue;
    Variant discipline;
    Variant sheet;
    Variant description;
    Variant revisionNumber;
    Variant seed;
    /// An unsigned 32-bit number.
    Variant printSequence;
    Variant cdSerialNum;
    Variant keepRevisionHistory;
    /// Present means "set the active page"; the document's is always written as 0.
    Variant activePage;
    Variant securityGuid;
    Variant dbGuid;
    Variant containerGuid;
    Variant disciplineGuid;
    Variant author;
    Variant redLineFlag;
    Variant digitallyCreated;
    Variant stampFlag;
    Variant ploviScan;
    /// GUID texts of page 0, without braces.
    Variant infoGuid;
    Variant userBlockGuid;
    Variant pageGuid;

    // What the publishing operations and the navigation set and read; the copies into and out
    // of the document leave these alone.
    Variant userBlockName;
    Variant userBlock;
    /// 1, 2 or 3 for 90, 180 or 270 degrees, else 0.
    Variant rotationCode;
    /// In units of vertUnitsPerInch and horzUnitsPerInch.
    Variant paperHeight;
    Variant paperWidth;
    Variant horzUnitsPerInch;
    Variant vertUnitsPerInch;
    Variant penSetName;
    Variant penSetPath;
    Variant penSetGuid;
    Variant alignment;
    Variant thumbnailHeight;
    Variant thumbnailWidth;
    /// The CAD drawing's GUID text, without braces.
    Variant drawingGuid;
    /// 1 for a new document, 0 for a republish.
    Variant newDocument;
};

} // namespace netpublish
