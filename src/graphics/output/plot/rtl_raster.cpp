#include "graphics/output/plot/rtl_raster.h"

#include "graphics/output/encode/packbits.h"

namespace graphics {
namespace {

constexpr std::string_view EndRaster = "\033*rC";
constexpr std::string_view EnterHpgl = "\033%0B";

} // namespace

RtlRaster::RtlRaster(CommandBuffer& out, const PlotPage& page, bool group4)
    : out_(out), page_(page), group4_(group4), coder_(page.width)
{}

void RtlRaster::Write(const records::BitmapHead& band)
{
    if (!group4_)
        return WritePackBitsBlock(band);
    const std::size_t fullBlock = 8 * static_cast<std::size_t>(page_.width);
    for (int y = 0; y < band.height; ++y) {
        coder_.CodeRow(band.RowSpan(y), coded_);
        ++codedRows_;
        if (coded_.Bytes().size() > fullBlock)
            WriteGroup4Block();
    }
}

void RtlRaster::Finish()
{
    if (codedRows_ > 0)
        WriteGroup4Block();
    if (started_)
        out_.Print("{}{}", EndRaster, EnterHpgl);
}

// The first block enters raster mode at the pen, which the writer has put on the page's first
// column ("ESC%1A"), so the raster starts where the vectors have their origin whatever width the
// reader gives the page; later blocks go on below the one before ("ESC%0A" keeps the cursor).
void RtlRaster::BeginBlock(int width, int rows)
{
    const std::string_view enter = started_ ? "\033%0A" : "\033%1A";
    if (started_)
        out_.WriteText(EndRaster);
    started_ = true;
    out_.Print("{}\033*t{}R\033*r{}s{}T\033&a1N\033*r1A", enter, page_.resolution, width, rows);
}

void RtlRaster::WritePackBitsBlock(const records::BitmapHead& band)
{
    BeginBlock(band.rowBytes * 8, band.height);
    platform::Bytes ink(static_cast<std::size_t>(band.rowBytes));
    platform::Bytes packed;
    for (int y = 0; y < band.height; ++y) {
        std::ranges::transform(band.RowSpan(y), ink.begin(), std::bit_not<std::uint8_t>());
        packed.clear();
        PackBitsRow(ink, packed);
        out_.Print("\033*b2m{}W", packed.size());
        out_.Write(packed);
    }
}

// Each block is a Group 4 stream of its own, behind its width.
void RtlRaster::WriteGroup4Block()
{
    coded_.PutEndCode(EndPadding::Long);
    platform::ByteWriter data;
    data.WriteBigEndian<std::int32_t>(page_.width).Put(coded_.Bytes());
    BeginBlock(page_.width, codedRows_);
    out_.Print("\033*b8m{}W", data.Size());
    out_.Write(data.View());
    out_.WriteText(EndRaster);

    coded_.DropBytes();
    coder_.Restart();
    codedRows_ = 0;
}

} // namespace graphics
