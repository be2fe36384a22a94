// Small drawings of every kind, and ways to look at what is made of them.
#pragma once

#include "graphics/drawing/band_loop.h"
#include "graphics/raster/polygon.h"
#include "imaging/vectorcode/encoder.h"
#include "platform/bytes.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>

namespace graphics {

/// Makes "figure.pbm", 203 by 131 and without any symmetry, and from it "figure.tif" at 400 dpi.
inline std::string MakeFigureTiff()
{
    test::Shell("convert -size 203x131 xc:white +antialias -fill black "
                "-draw 'polygon 0,0 90,10 20,70' -draw 'line 0,130 202,40' "
                "-draw 'circle 160,100 160,120' -monochrome figure.pbm && "
                "convert figure.pbm -units PixelsPerInch -density 400 -compress Group4 figure.tif");
    return test::Scratch("figure.tif");
}

inline records::Image Opened(std::vector<std::uint8_t> data)
{
    records::Image drawing =
        DrawingOfFile(test::WriteScratch("sample.dat", std::string(data.begin(), data.end())));
    // So that several can be about at once.
    drawing.Close();
    drawing.SetBuffer(std::move(data));
    OpenDrawing(drawing);
    return drawing;
}

/// An "F" with a filled flag, 200 by 120, whose extents do not begin at zero.
inline records::Image VectorFigure()
{
    imaging::Encoder code(400, "figure.plt", 0);
    code.IncludeInExtents(100, 50);
    code.IncludeInExtents(300, 170);
    code.MoveTo(110, 60);
    code.DrawTo(110, 160);
    code.DrawTo(280, 160);
    code.Polygon(std::vector<imaging::JuvVertex>{{{120, 100}, true}, {{200, 110}}, {{120, 130}}});
    return Opened(code.Finish());
}

inline std::vector<std::uint8_t> LabelFile(const records::LABEL_INFO& label)
{
    platform::ByteWriter file;
    file.U32(records::LABEL_INFO::FileMagic).Put(records::Encode(label));
    return file.Release();
}

/// Turns the drawing anticlockwise, and its paper with it.
inline void Turn(records::Image& drawing, int degrees, bool mirror)
{
    drawing.SetRotation(degrees);
    drawing.Mirror = mirror;
    if (drawing.Rotate90)
        std::swap(drawing.PaperWidth, drawing.PaperHeight);
}

/// The paper with the drawing and its members, as the band loop delivers it.
inline records::BandBitmap Print(const records::Image& drawing, const BandOptions& bands = {},
                                 const PageOptions& options = {})
{
    Page page(PaperView(drawing), options);
    page.Add(drawing);
    page.AddMembers(drawing);
    records::BandBitmap sheet(page.Width(), page.Height());
    std::uint8_t* next = sheet.Head().bits;
    RenderBands(
        page, [&](const auto& band, int) { next = std::ranges::copy(band.Bytes(), next).out; },
        bands);
    return sheet;
}

inline bool SameBits(const records::BandBitmap& a, const records::BandBitmap& b)
{
    return std::ranges::equal(a.Head().Bytes(), b.Head().Bytes());
}

inline std::filesystem::path SavePbm(const records::BandBitmap& sheet, std::string_view name)
{
    const records::BitmapHead& head = sheet.Head();
    std::string file = fmt::format("P4 {} {}\n", head.width, head.height);
    for (int y = 0; y < head.height; ++y) {
        for (int i = 0; i < (head.width + 7) / 8; ++i)
            file += static_cast<char>(~head.Row(y)[i]);
    }
    return test::WriteScratch(name, file);
}

inline std::vector<PathPoint> InkOf(const records::BandBitmap& sheet,
                                    const Rect& area = {0, 0, MaxCoordinate, MaxCoordinate})
{
    const Rect inside = area.Intersected({0, 0, sheet.Head().width, sheet.Head().height});
    std::vector<PathPoint> ink;
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            if (sheet.Head().IsInk(x, y))
                ink.push_back({{x, y}});
        }
    }
    return ink;
}

/// The smallest rectangle around the ink; empty for a blank sheet.
inline Rect InkBounds(const records::BandBitmap& sheet)
{
    const std::vector<PathPoint> ink = InkOf(sheet);
    if (ink.empty())
        return {};
    const Rect box = BoundsOf(ink);
    return {box.left, box.top, box.right + 1, box.bottom + 1};
}

inline void PrintTo(const Rect& box, std::ostream* out)
{
    *out << fmt::format("({}, {}) to ({}, {})", box.left, box.top, box.right, box.bottom);
}

} // namespace graphics
