// The fill patterns and pens with which a printer object draws.
#pragma once

#include "graphics/pens/pen_table.h"
#include "platform/export.h"

#include <memory>

namespace records {
struct FillPatternTable;
}

namespace plotengine {

class SHOPFLOOR_API CPenImage {
public:
    /// Loads a fill-pattern set. The built-in patterns stand in for a file that is none.
    void LoadNewPenSet(const std::string& path);
    void SetPatterns(std::shared_ptr<const records::FillPatternTable> patterns);
    /// Null for the built-in ones.
    [[nodiscard]] const std::shared_ptr<const records::FillPatternTable>& Patterns() const;

    /// Takes the pens of the drawing's pen set, and over them those of its plot-control file.
    const graphics::PenTable& MapPenImage(records::Image& drawing);
    void UnmapPenImage(records::Image& drawing) const;
    /// Makes a raster drawing's rows take the pattern of the mapped pen 0.
    void Group4Patterns(records::Group4Runs& band) const;

private:
    std::shared_ptr<const records::FillPatternTable> patterns_;
    graphics::PenTable pens_;
};

} // namespace plotengine
