// Writes pages as HP-GL/2, with their bands as HP RTL.
#pragma once

#include "graphics/output/plot/plot_writer.h"
#include "graphics/output/plot/rtl_raster.h"

#include <map>
#include <optional>

namespace graphics {

struct HpglOptions {
    LineOverrides lines;
    bool sendAsRtl = false; ///< The page will have only bands.
    bool rtlGroup4 = false; ///< Bands are coded as Group 4, not PackBits.
    int xAdjust = 0;        ///< Dots added to every plotter x.
};

/// Plotters are sent the page turned half round: x runs from its right edge, y from its top.
/// Several commands go without a terminator, as plotters have always had them.
class HpglWriter final : public PlotWriter {
public:
    HpglWriter(ByteSink& out, const HpglOptions& options) : out_(out), options_(options) {}

    void BeginPage(const PlotPage& page) override;
    void SelectPen(const DevicePen& pen) override;
    void Polyline(std::span<const PathPoint> points) override;
    void Dot(Point at) override;
    void FillPolygon(std::span<const PathPoint> points) override;
    void WriteBand(const records::BitmapHead& band) override;
    void EndPage() override;

private:
    /// A pattern names the pen of its ink, so it has to be sent again for another pen.
    struct RasterFill {
        Mask mask;
        int pen = 0;

        bool operator==(const RasterFill&) const = default;
    };

    /// What the plotter has been told on this page.
    struct Sent {
        std::map<int, Colour> colours;
        std::map<int, int> widths;
        std::optional<records::PenTransparency> transparency;
        std::optional<LineEnd> end;
        std::optional<RasterFill> linePattern; ///< None: solid.
        std::optional<RasterFill> fillPattern;
    };

    void SetLinePattern(const Mask& mask);
    void DefineRasterFill(int index, const RasterFill& fill);
    void WriteEncodedPolyline(std::span<const PathPoint> points, bool polygon);
    void MoveTo(Point at);
    [[nodiscard]] std::int64_t MirroredX(int x) const;
    [[nodiscard]] std::int64_t PlotterUnits(std::int64_t dots) const;

    CommandBuffer out_;
    HpglOptions options_;
    PlotPage page_;
    DevicePen pen_;
    Sent sent_;
    std::optional<RtlRaster> raster_;
};

} // namespace graphics
