// Plays the input in both vector-code formats. Seed: any stream.
#include "imaging/vectorcode/decoder.h"
#include "imaging/vectorcode/older_format.h"
#include "imaging/vectorcode/raster_block.h"

namespace {

struct Sink : imaging::VectorSink {
    void MoveBy(std::int32_t, std::int32_t) override {}
    bool LineBy(std::int32_t, std::int32_t) override { return true; }
    void RasterInfo(std::span<const std::uint8_t> block, std::size_t) override
    {
        RtlData(block);
        imaging::ReadRasterBlock(block);
    }
    void RtlData(std::span<const std::uint8_t> data) override
    {
        copy.assign(data.begin(), data.end());
    }

    std::vector<std::uint8_t> copy;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span stream(data, size);
    if (const auto decoder = imaging::Decoder::Open(stream)) {
        Sink sink;
        static_cast<void>(decoder->Play(sink));
        imaging::PlayOlderFormat(stream.subspan(imaging::JuvHeader::StoredSize), sink);
    }
    return 0;
}
