// The values that a new drawing starts from.
#pragma once

#include "records/alignment.h"
#include "records/codec.h"
#include "records/media.h"
#include "records/units.h"

#include <string>

namespace records {

struct DrawingDefaults {
    static constexpr std::size_t StoredSize = 1144;

    // In inches.
    double DrawingWidth = 36.0;
    double DrawingHeight = 24.0;
    double PaperWidth = 36.0;
    double PaperHeight = 24.0;
    double XOffset = 0;
    double YOffset = 0;

    double Scale = 1.0;
    int Copies = 1;
    bool Mirror = false;
    Alignment Center = Alignment::None;
    bool Rotate90 = false;
    bool Rotate180 = false;
    int BorderRemoval = 0; ///< The border's size; 0 removes none.
    records::Units Units = records::Units::Unset;
    records::Media Media = records::Media::Bond;
    std::string PenSet;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const DrawingDefaults&) const = default;
};

} // namespace records
