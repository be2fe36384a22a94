#include "plotengine/print/pen_image.h"

#include "graphics/pens/pattern_files.h"
#include "plotengine/jdx/jdx_interpreter.h"

namespace plotengine {

void CPenImage::LoadNewPenSet(const std::string& path)
{
    auto patterns = std::make_shared<records::FillPatternTable>();
    graphics::LoadNewPenSet(*patterns, path);
    patterns_ = std::move(patterns);
}

void CPenImage::SetPatterns(std::shared_ptr<const records::FillPatternTable> patterns)
{
    patterns_ = std::move(patterns);
}

const std::shared_ptr<const records::FillPatternTable>& CPenImage::Patterns() const
{
    return patterns_;
}

const graphics::PenTable& CPenImage::MapPenImage(records::Image& drawing)
{
    pens_ = graphics::MapPenImage(drawing);
    ApplyJdxPens(drawing, pens_);
    return pens_;
}

void CPenImage::UnmapPenImage(records::Image& drawing) const
{
    graphics::UnmapPenImage(drawing);
}

void CPenImage::Group4Patterns(records::Group4Runs& band) const
{
    graphics::Group4Patterns(pens_, band);
}

} // namespace plotengine
