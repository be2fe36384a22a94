// Where a new document goes in an issue's print order. Sequences are unsigned 32-bit numbers; a new
// document takes the middle between its neighbours, and the end of the order when no room is left
// (the service is told its predecessor, so that the order is right even then).
#pragma once

#include "netpublish/qlns_navigate.h"

#include <cstdint>
#include <optional>

namespace netpublish::ui {

struct NewDocumentPlace {
    /// The listed document that the new one follows; empty when it comes first.
    Variant predecessorGuid;
    std::uint32_t printSequence = 0;
    std::uint32_t sequenceBefore = 0;
    std::uint32_t sequenceAfter = 0;
    std::uint32_t sequenceBase = 0;
};

/// The place before or after `chosen` (a listed document), or at the end of the listing when no
/// document is chosen. `base` is the navigator's sequence base, `last` its last listed document.
/// None when the chosen document has no parent.
std::optional<NewDocumentPlace> FindNewPrintSequence(const NavNode* chosen, bool before,
                                                     std::uint32_t base, const NavNode* last);

} // namespace netpublish::ui
