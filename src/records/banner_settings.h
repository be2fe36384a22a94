// The banner sheet of a print run, and the label attached to its drawings. The program, each
// queue and each job keep one.
#pragma once

#include "records/codec.h"
#include "records/media.h"

#include <string>

namespace records {

struct BannerSettings {
    static constexpr std::size_t StoredSize = 552;
    /// Banner media go beyond the media that are accounted apart.
    static constexpr int LastMediaCode = 12;

    bool Enabled = false;
    std::string BannerFile; ///< A label file.
    int SizeMode = 0;       ///< 0: the default size; 1: `Width` by `Height`.
    int Width = 0;          ///< In 1/400 inch, as are the next two.
    int Height = 0;
    int TrailingEdge = 0;
    int PrintMode = 0; ///< 1 to 4: where in the run banners are printed.
    records::Media Media = records::Media::None;

    bool AttachEnabled = false;
    std::string AttachFile; ///< Becomes a member of every printed drawing.

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const BannerSettings&) const = default;
};

} // namespace records
