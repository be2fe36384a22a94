// The bands of an HP-GL/2 page, as HP RTL raster blocks.
#pragma once

#include "graphics/output/encode/band_sink.h"
#include "graphics/output/encode/fax_coders.h"
#include "graphics/output/plot/plot_writer.h"

namespace graphics {

/// Starts in HP-GL/2, and is back in it after `Finish`.
class RtlRaster final : public BandSink {
public:
    /// Group 4 blocks end when they are full; with PackBits each band is a block.
    RtlRaster(CommandBuffer& out, const PlotPage& page, bool group4);

    void Write(const records::BitmapHead& band) override;
    void Finish() override;

private:
    void BeginBlock(int width, int rows);
    void WritePackBitsBlock(const records::BitmapHead& band);
    void WriteGroup4Block();

    CommandBuffer& out_;
    PlotPage page_;
    bool group4_;
    bool started_ = false;
    Group4Coder coder_;
    FaxBits coded_;
    int codedRows_ = 0;
};

} // namespace graphics
