// A drawing and its members, turned and scaled for the page of an output.
#pragma once

#include "graphics/drawing/band_loop.h"
#include "graphics/output/forms/raster_headers.h"
#include "records/roll_table.h"

namespace records {
struct PrinterOptions;
}

namespace graphics {

class Channel;
class PlotWriter;

/// The largest sheet that is rendered as a raster. Every stage, from the bands and coders to the
/// readers of the file, holds a row whole, and no raster form states a wider row than a CALS file.
/// No medium is longer than an endless roll. The bands stream to the output, so the sheet's area
/// is bounded only by what the output's own form can hold, which its writer checks.
constexpr int MostRasterWidth = MostCalsPels;
constexpr int MostRasterLength = records::Roll::Endless;

/// The printable page, in the output's dots.
struct SheetFormat {
    int width = 0;
    int length = 0;
    int xResolution = DefaultResolution;
    int yResolution = DefaultResolution;
};

enum class SheetFit {
    OwnPaper,  ///< The drawing's paper is the page's top left, dot for dot: plotters and files.
    FitPage,   ///< The paper is scaled into the page, less 1/8 inch all round: desktop printers.
    FullScale, ///< The desktop printer's physical page takes the place of the paper.
};

struct SheetOptions {
    /// Turn a drawing that lies the other way round than the page. See `TurnsToPage`.
    bool autoRotate = false;
    /// Always turn the same way round. See `RotateFixUpIsOn`.
    bool rotateFixUp = false;
    /// Dots taken off the paper's width and length. See `PostScriptMarginCut`.
    int marginCut = 0;
    SheetFit fit = SheetFit::OwnPaper;
    /// For `FullScale`: the whole page, counted from the corner of its printable part.
    Rect physicalPage;
    /// White on black, for all that is drawn into bands.
    bool invert = false;
    PageOptions page;
    BandOptions bands;
};

/// The quarter turn of `SheetOptions::autoRotate`, for a caller that decides on it by itself.
void TurnWithMembers(records::Image& drawing, bool fixUp = false);
/// With `allowed`, whether the drawing will not be folded: a folded one has been turned already.
[[nodiscard]] bool TurnsToPage(bool allowed, const records::StoredImage& drawing,
                               const records::PrinterOptions& options);
/// The registry value "VRQRotateFixUp".
[[nodiscard]] bool RotateFixUpIsOn();
[[nodiscard]] int PostScriptMarginCut(const records::PrinterOptions& options);

/// Works on a copy, so the drawing can be put out again unchanged. Whatever cannot be rendered or
/// written throws platform::Error, and a stop by `bands.progress` throws platform::Cancelled. A
/// sheet beyond `MostRasterWidth` or `MostRasterLength` throws before any of it is rendered.
class Sheet {
public:
    /// The drawing and its visible members must be of formats that are rendered as they are.
    Sheet(const records::Image& drawing, const SheetFormat& format, SheetOptions options);

    /// The drawing as it lies on the page.
    [[nodiscard]] const records::Image& Drawing() const { return drawing_; }
    [[nodiscard]] const View& GetView() const { return view_; }
    [[nodiscard]] const SheetOptions& Options() const { return options_; }

    /// Hands over the whole page as bands, from the top down.
    void Render(const BandConsumer& consume);
    /// Clears `band` and draws the rows from `firstRow` on: for a device that lends its memory.
    void DrawBand(const records::BitmapHead& band, int firstRow);

    /// Writes a CALS or TIFF image and leaves the channel open. The sizes and the resolution of
    /// `spec` are filled in here.
    void WriteRaster(Channel& channel, RasterFileSpec spec);
    /// Writes a page from `BeginPage` to `EndPage`. Vector code goes as vectors unless `asRaster`.
    void WritePlot(PlotWriter& writer, bool asRaster);

private:
    [[nodiscard]] Page Compose(DeviceSink* sink) const;
    void RequireRasterFits() const;
    const Page& RasterPage();
    void Render(const Page& page, const BandConsumer& consume) const;

    records::Image drawing_;
    int resolution_;
    SheetOptions options_;
    View view_;
    std::optional<Page> rasterPage_;
};

} // namespace graphics
