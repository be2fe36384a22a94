// The drawing that the publishing tests publish: a triangle on a sheet of 36 by 24 inches, in the
// CAD program's code at 400 units an inch.
#pragma once

#include "imaging/vectorcode/encoder.h"
#include "support/folders.h"

#include <string>
#include <vector>

namespace test {

/// Writes the drawing named `drawing` into the scratch file `file` and gives the file's path.
inline std::string WriteTriangleSheet(const std::string& drawing, const std::string& file)
{
    constexpr int inch = 400;
    imaging::Encoder code(inch, drawing, 0);
    code.IncludeInExtents(0, 0);
    code.IncludeInExtents(36 * inch, 24 * inch);
    code.Polygon(std::vector<imaging::JuvVertex>{
        {{2 * inch, 2 * inch}, true}, {{14 * inch, 2 * inch}}, {{2 * inch, 20 * inch}}});
    const platform::Bytes bytes = code.Finish();
    return WriteScratch(file, std::string(bytes.begin(), bytes.end())).string();
}

} // namespace test
