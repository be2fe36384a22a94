// Detects the input's format and paints it as CALS and as TIFF. Seeds: files of either kind.
#include "imaging/rasterdecode/detect.h"
#include "imaging/rasterdecode/raster_reader.h"

namespace {

template <typename Info>
void Paint(const std::optional<Info>& info)
{
    using namespace records::BandFlag;
    auto reader = info ? imaging::RasterReader::Open(*info) : std::nullopt;
    if (!reader)
        return;
    // No guard rows, so that a stray write is seen.
    std::vector<std::uint8_t> bits(12 * 90);
    auto band = records::Group4Runs::For({90, 90, 12, bits.data()}, 200, 200);
    band.SetScale(0.7);
    for (const std::uint32_t flags : {Flip, Scale | Mirror, Scale | Rotate}) {
        band.flags = flags;
        static_cast<void>(reader->Paint(band));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    imaging::DetectFormat({data, size});
    Paint(imaging::ReadCalsInfo({data, size}));
    Paint(imaging::ReadTiffInfo({data, size}));
    return 0;
}
