#include "graphics/output/forms/raster_file_writer.h"

#include "graphics/output/encode/band_encoder.h"
#include "platform/error.h"

#include <limits>

namespace graphics {

int PrintedRasterWidth(Compression compression, int width, int bytesPerRow)
{
    return IsGroup4(compression) ? std::min(width, bytesPerRow * 8) : bytesPerRow * 8;
}

RasterFileWriter::RasterFileWriter(Channel& channel, RasterFileSpec spec)
    : spec_(std::move(spec)),
      channel_(channel),
      out_(channel.CanPatch() || spec_.compression == Compression::Cals ? channel : heldBack_),
      encoder_(MakeBandEncoder(spec_.compression, spec_.width, out_,
                               spec_.layout == RasterLayout::Engine ? EndPadding::Short
                                                                    : EndPadding::Long))
{
    const platform::Bytes header = Header(0);
    headerStart_ = out_.CanPatch() ? out_.Size() : 0;
    dataStart_ = headerStart_ + header.size();
    out_.Write(header);
}

void RasterFileWriter::Write(const records::BitmapHead& band)
{
    encoder_->Write(band);
    rows_ += band.height;
}

void RasterFileWriter::Finish()
{
    encoder_->Finish();
    // A header that promises more rows than there are makes the file unreadable.
    spec_.length = std::min(spec_.length, rows_);
    if (out_.CanPatch())
        out_.Patch(headerStart_, Header(out_.Size() - dataStart_));
    if (&out_ == &heldBack_)
        channel_.Write(heldBack_.View());
}

platform::Bytes RasterFileWriter::Header(std::uint64_t dataBytes) const
{
    if (spec_.compression == Compression::Cals)
        return EncodeCalsHeader(spec_);
    if (dataBytes > std::numeric_limits<std::uint32_t>::max())
        throw platform::Error("The image is too large for a TIFF file. Choose a compression.");
    return EncodeTiffHeader(spec_, static_cast<std::uint32_t>(dataBytes));
}

} // namespace graphics
