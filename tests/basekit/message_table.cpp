// A library with nothing but a message table.
#include "platform/export.h"

#include <cstdint>

SHOPFLOOR_EXPORT const char* ModuleMessageText(std::uint32_t id)
{
    return id == 0xC0020001 ? "Cannot copy %1!s! to %2.\r\n" : nullptr;
}
