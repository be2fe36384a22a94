// The pixel counts and density in the text header of a CALS raster file, from which a drawing's
// paper size follows when nothing else gives one.
#pragma once

#include <cstdint>
#include <string>

namespace netpublish {

class CCalsHeaderInfo {
public:
    /// Reads the header's "rpelcnt:" (pixels per line, then lines) and "rdensty:" (dots per
    /// inch). True when the file could be read and all three numbers are not zero.
    bool Open(const std::string& path);

    std::int32_t PixelsPerLine() const { return pixelsPerLine_; }
    std::int32_t Lines() const { return lines_; }
    std::int32_t Density() const { return density_; }

private:
    std::int32_t pixelsPerLine_ = 0;
    std::int32_t lines_ = 0;
    std::int32_t density_ = 0;
};

} // namespace netpublish
