#include "graphics/pens/pen_table.h"

#include "graphics/pens/patterns.h"
#include "platform/error.h"
#include "platform/files.h"
#include "records/group4_runs.h"
#include "records/image.h"

namespace graphics {
namespace {

using records::PenSetRecord;

std::shared_ptr<const PenSetRecord> TryReadPenSet(const std::string& path)
{
    try {
        auto set =
            records::Decode<PenSetRecord>(platform::ReadFileHead(path, PenSetRecord::StoredSize));
        if (set.Magic == PenSetRecord::FileMagic)
            return std::make_shared<const PenSetRecord>(std::move(set));
    } catch (const platform::Error&) {
        // A drawing prints with the default pens rather than not at all.
    }
    return nullptr;
}

} // namespace

PenTable::PenTable()
{
    for (std::size_t number = 0; number < pens.size(); ++number)
        pens[number].colour = DefaultPenColour(std::uint8_t(number));
}

PenTable::PenTable(const PenSetRecord& set)
    : options(set.MappingFlags),
      fromPenSet(true),
      scaleWidths(set.ScalePens != 0),
      maxWidth(set.MaxWidth),
      minWidth(set.MinWidth)
{
    // All rows count, whatever the set's pen count says.
    std::ranges::transform(set.Pens, pens.begin(), [](const records::PenRecord& pen) {
        return Pen{pen.Colour & White, pen.Width, std::uint8_t(pen.Pattern), pen.Shape,
                   pen.Transparency};
    });
}

PenTable MapPenImage(records::Image& drawing)
{
    if (!drawing.Pens && !drawing.PenSetFileName.empty())
        drawing.Pens = TryReadPenSet(drawing.PenSetFileName);
    if (!drawing.Pens)
        return {};

    const PenSetRecord& set = *drawing.Pens;
    drawing.ScalePens = set.ScalePens != 0;
    drawing.PenSetFlags = Bits(set.MappingFlags);
    drawing.MaxPenWidth = set.MaxWidth;
    drawing.MinPenWidth = set.MinWidth;
    drawing.PenCount = std::min<int>(std::uint16_t(set.PenCount), PenSetRecord::MaxPens);
    return PenTable(set);
}

void UnmapPenImage(records::Image& drawing)
{
    drawing.Pens.reset();
}

void Group4Patterns(const PenTable& pens, records::Group4Runs& band)
{
    band.flags &= ~records::BandFlag::PenPattern;
    band.fill = {};
    if (!pens.fromPenSet)
        return;

    const Pen& pen = pens.pens.front();
    band.fill.opaque = pen.transparency != records::PenTransparency::Transparent;
    if (pen.pattern == SolidPattern)
        return;
    const Mask mask = MaskOf(BuiltInPatterns().Patterns[pen.pattern]);
    for (std::size_t row = 0; row < band.fill.mask.size(); ++row)
        band.fill.mask[row] = mask.Word(0, int(row));
    band.flags |= records::BandFlag::PenPattern;
}

} // namespace graphics
