#include "platform/error.h"
#include "plugins/hpgl/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        plugins::hpgl::Interpret({platform::AsText({data, size}), "fuzz"}, [](platform::Bytes) {});
    } catch (const platform::FormatError&) {
    }
    return 0;
}
