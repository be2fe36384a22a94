// Layered documents as drawings of a job: the document takes the settings of its first page when
// it is opened, and is printed and shown as that page, with the page's stamps as members.
#pragma once

#include "records/image.h"

#include <memory>

namespace shopfloor {

/// Opens the document that `document` names. One that cannot be read, or that keeps only the
/// pictures of its drawings, becomes undetected (`FileFormat::None`). Otherwise, unless the
/// document's settings were taken already (`AlignmentSet`), it takes the paper, size, placement,
/// turn, alignment and pen-set name of its first page.
void StartLayeredDocument(records::Image& document);

/// The first page of the document with its stamps as members, held in memory; null when it
/// cannot be read.
[[nodiscard]] std::unique_ptr<records::Image>
LoadLayeredDocumentPage(const records::Image& document);

} // namespace shopfloor
