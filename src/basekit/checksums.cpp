#include "basekit/checksums.h"

#include <libdeflate.h>

#include <numeric>

namespace basekit {

std::uint32_t Crc32(platform::ByteView data)
{
    return ~AdvanceCrc32(~0u, data);
}

std::uint32_t AdvanceCrc32(std::uint32_t running, platform::ByteView data)
{
    // The library inverts on the way in and out.
    if (data.empty())
        return running;
    return ~static_cast<std::uint32_t>(::libdeflate_crc32(~running, data.data(), data.size()));
}

std::uint32_t ByteSum(platform::ByteView data)
{
    return std::accumulate(data.begin(), data.end(), std::uint32_t{0});
}

} // namespace basekit
