#include "jvx/rpc/procedures.h"

/// The first byte is the procedure; the second gives the way and the byte order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace jvx::rpc;
    try {
        if (size >= 2)
            Unmarshal(Procedure(data[0]), Way(data[1] & 1),
                      {{data + 2, size - 2}, (data[1] & 2) != 0});
    } catch (const RpcError&) {
    }
    return 0;
}
