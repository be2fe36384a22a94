// The compression methods of HP RTL raster data.
#pragma once

#include "platform/bytes.h"

#include <functional>

namespace plugins::hpgl {

enum class RasterMethod {
    Unencoded = 0,
    RunLength = 1,
    PackBits = 2,
    DeltaRow = 3,
    UnencodedBlock = 4,
    Adaptive = 5,
    Group3 = 6,
    Group32D = 7,
    Group4 = 8,
    ReplacementDelta = 9,
};

/// Expands one transfer, which holds one row or, with the block methods, several. `row` comes in as
/// the row before and is each row in turn when `deliver` is called; zeros at its end may be
/// missing. Throws platform::FormatError for an unknown method or a broken block.
void ExpandTransfer(RasterMethod method, platform::ByteView data, platform::Bytes& row,
                    const std::function<void()>& deliver);

} // namespace plugins::hpgl
