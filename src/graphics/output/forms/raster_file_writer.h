// Writes a 1-bit image band by band as a CALS or TIFF file.
#pragma once

#include "graphics/output/channel/channel.h"
#include "graphics/output/encode/band_sink.h"
#include "graphics/output/forms/raster_headers.h"

#include <memory>

namespace graphics {

/// The width that a printed page is written with: the band's own for Group 4, and whole rows for
/// the other compressions.
[[nodiscard]] int PrintedRasterWidth(Compression compression, int width, int bytesPerRow);

/// The image begins where the channel stands, and a TIFF's offsets count from there, so several
/// images can follow each other in one job. `Finish` leaves the channel open.
class RasterFileWriter final : public BandSink {
public:
    RasterFileWriter(Channel& channel, RasterFileSpec spec);

    void Write(const records::BitmapHead& band) override;
    /// The length that the header is to give in the end. Rows beyond it stay in the data.
    void SetLength(int length) { spec_.length = length; }
    void Finish() override;

private:
    [[nodiscard]] platform::Bytes Header(std::uint64_t dataBytes) const;

    RasterFileSpec spec_;
    Channel& channel_;
    /// A TIFF's header holds the size of its data, so for a stream the file is held back here.
    MemoryChannel heldBack_;
    Channel& out_;
    std::uint64_t headerStart_ = 0;
    std::uint64_t dataStart_ = 0;
    int rows_ = 0;
    std::unique_ptr<BandSink> encoder_;
};

} // namespace graphics
