// What a DDE client can send: execute strings and drawing records.
#include "platform/error.h"
#include "shopfloor/shell/dde_command.h"
#include "shopfloor/shell/dde_file_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(data, data + size);
    shopfloor::shell::ParseDdeCommand(text);
    shopfloor::shell::ParseShellOpen(text);
    try {
        shopfloor::shell::ApplyDdeFileImage({data, size}, {});
    } catch (const platform::Error&) {
    }
    return 0;
}
