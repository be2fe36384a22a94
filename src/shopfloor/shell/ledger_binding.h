// Loading the accounting library.
#pragma once

#include "platform/module.h"

#include <optional>
#include <string>

namespace shopfloor::shell {

/// The library, when it loads and has every entry point that accounting needs.
std::optional<platform::Module> LoadPqzODBC(const std::string& file);

} // namespace shopfloor::shell
