// Reads the rows of a CALS or bilevel TIFF raster, as runs or straight into bands.
#pragma once

#include "imaging/rasterdecode/raster_info.h"
#include "imaging/rasterdecode/row_decoder.h"
#include "records/group4_runs.h"

#include <string>

namespace imaging {

/// Why part of a raster could not be read.
struct RasterFault {
    int code = 0; ///< never 0
    std::string text;
};

/// Keep one reader for all the bands of a page. It goes on where it stopped, and remembers enough
/// to go back cheaply, so flipped and turned pages are not decoded anew for each band. It borrows
/// the file's bytes and belongs to one thread.
class RasterReader {
public:
    /// Nothing when the raster has no pixels or is impossibly large, or when a TIFF is not bilevel
    /// or has a compression that is not decoded.
    static std::optional<RasterReader> Open(const CalsInfo& info);
    static std::optional<RasterReader> Open(const TiffInfo& info);

    RasterReader(RasterReader&&) noexcept;
    RasterReader& operator=(RasterReader&&) noexcept;
    ~RasterReader();

    int Width() const;
    int Height() const;

    /// The black runs of row `y`, valid until the next call. Rows may be asked for in any order;
    /// top to bottom is fastest. What cannot be read is white, and `Fault` says so.
    Runs Row(int y);

    /// Inks the rows that show in the band over what it holds. False when there is a `Fault`.
    [[nodiscard]] bool Paint(const records::Group4Runs& band);

    /// The first fault met so far.
    const std::optional<RasterFault>& Fault() const;

private:
    struct State;
    explicit RasterReader(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

} // namespace imaging
