// The forgiving parser behind XMLMemoryRead.
#pragma once

#include <string_view>

namespace markupread {

class XMLMemoryRead;

/// Adds the elements of a document through the builder functions of `tree`, whose insertion point
/// must be its root record. False at the first thing that it cannot make sense of.
[[nodiscard]] bool ParseInto(XMLMemoryRead& tree, std::string_view document);

} // namespace markupread
