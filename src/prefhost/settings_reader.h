// Builds a settings tree from its document.
#pragma once

#include "prefhost/key_node.h"
#include "xml/domhelper/dom_helper.h"

namespace prefhost {

/// Reads the element MAIN or, without one, the last node of the document. Comments and the like
/// are passed over. Throws platform::Error.
CKeyNode ReadSettings(domhelper::IXMLHelper& document);

} // namespace prefhost
