// Any bytes may be taken for a packed stream, and any block survives packing and unpacking.
#include "archpack/stream_decoder.h"
#include "archpack/stream_encoder.h"
#include "platform/error.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using platform::ByteView;
    try {
        archpack::DecodeStream({data, size}, [](ByteView, bool) { return true; });
    } catch (const platform::FormatError&) {
    }

    const ByteView block(data, std::min(size, archpack::BlockSize));
    platform::ByteWriter packed;
    archpack::StreamEncoder encoder(size % 12, [&](ByteView bytes) { packed.Put(bytes); });
    encoder.CompressBlock(block);
    encoder.FinishStream();

    platform::ByteWriter unpacked;
    const std::size_t consumed = archpack::DecodeStream(packed.View(), [&](ByteView bytes, bool) {
        unpacked.Put(bytes);
        return true;
    });
    if (consumed != packed.Size() || !std::ranges::equal(unpacked.View(), block))
        std::abort();
    return 0;
}
