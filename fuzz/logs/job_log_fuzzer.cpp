// Job log files, which the operator may pick from anywhere.
#include "platform/error.h"
#include "shopfloor/logs/log_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace shopfloor::logs;
    platform::ByteReader in({data, size});
    try {
        if (IsJobLog(in.Rest()))
            (void)ReadHead(in);
        while (!in.AtEnd())
            (void)Encode(ReadJob(in));
    } catch (const platform::FormatError&) {
    }
    return 0;
}
