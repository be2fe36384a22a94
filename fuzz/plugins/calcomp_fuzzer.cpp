#include "plugins/ccplot/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const plugins::calcomp::Framing framing = {'\r', 2, false, size % 2 == 1};
    try {
        (void)plugins::calcomp::Interpret({{data, size}, "fuzz", 1016, framing});
    } catch (const platform::FormatError&) {
    }
    return 0;
}
