// Writes a PostScript document, with the bands of its pages as image masks.
#pragma once

#include "graphics/output/encode/compression.h"
#include "graphics/output/plot/plot_writer.h"
#include "graphics/output/plot/postscript_patterns.h"

#include <optional>

namespace graphics {

/// What a printer is asked for at the head of a document.
struct PrinterRequests {
    int tray = 0; ///< 0: the printer chooses by the page size.
    bool duplex = false;
    bool tumble = false;
    bool staple = false;
    int copies = 1;
    bool collate = false;
};

struct PostScriptOptions {
    LineOverrides lines;
    double margin = 0;                      ///< Inches.
    std::optional<PrinterRequests> printer; ///< None for a file.
    /// `PackBits` sends the bands as run-length data, any other choice as Group 4.
    Compression bands = Compression::PackBits;
};

class PostScriptWriter final : public PlotWriter {
public:
    /// Begins the document.
    PostScriptWriter(ByteSink& out, const PostScriptOptions& options, int pages,
                     std::string_view title);

    void BeginPage(const PlotPage& page) override;
    void SelectPen(const DevicePen& pen) override;
    void Polyline(std::span<const PathPoint> points) override;
    void Dot(Point at) override;
    void FillPolygon(std::span<const PathPoint> points) override;
    void WriteBand(const records::BitmapHead& band) override;
    void EndPage() override;

    /// In place of `EndPage`: no sheet comes out, and the document can go on.
    void AbandonPage();
    void EndDocument();

private:
    /// In whole points.
    struct Size {
        int width = 0;
        int length = 0;

        bool operator==(const Size&) const = default;
    };

    /// The graphics state of this page, as far as it has been set.
    struct Sent {
        std::optional<Colour> colour;
        std::optional<int> width;
        LineEnd end = LineEnd::Flat;
    };

    void RequestPageSize();
    void WriteOrigin();
    void WritePath(std::span<const PathPoint> points);
    void WritePoint(Point at, std::string_view command);
    void SetColour(Colour colour);
    [[nodiscard]] double Points(double dots) const;

    CommandBuffer out_;
    PostScriptOptions options_;
    int margin_;
    PostScriptPatterns patterns_;
    PlotPage page_;
    Size size_;
    int rowsLeft_ = 0;
    DevicePen pen_;
    Sent sent_;
};

} // namespace graphics
