// The classes that the library serves, by class identifier and ProgID.
#pragma once

#include "platform/class_table.h"

#include <vector>

namespace qlnsclient {

std::vector<platform::ClassInfo> ServedClasses();

} // namespace qlnsclient
