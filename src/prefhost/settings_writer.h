// Turns a settings tree into the bytes of its file.
#pragma once

#include "prefhost/key_node.h"

namespace prefhost {

std::string WriteSettings(const CKeyNode& root);

} // namespace prefhost
