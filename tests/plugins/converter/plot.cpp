#include "plot.h"

#include "graphics/drawing/band_loop.h"
#include "platform/text.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>

namespace test {
namespace {

struct StrokeCollector : imaging::VectorSink {
    void MoveBy(std::int32_t dx, std::int32_t dy) override
    {
        x += dx;
        y += dy;
        vertices -= vertices > 0;
    }

    bool LineBy(std::int32_t dx, std::int32_t dy) override
    {
        if (vertices == 0)
            strokes.push_back({x, y, x + dx, y + dy, pen, widths[pen], colours[pen]});
        MoveBy(dx, dy);
        return true;
    }

    void ChangePen(std::uint16_t number) override { pen = number; }
    void Polygon(std::int32_t count) override { vertices = count; }
    void PenColor(std::uint16_t number, std::uint32_t colour) override { colours[number] = colour; }
    void PenWidth(std::uint16_t number, std::uint16_t width) override { widths[number] = width; }

    int x = 0, y = 0, pen = 0, vertices = 0;
    std::map<int, int> widths;
    std::map<int, std::uint32_t> colours;
    std::vector<Stroke> strokes;
};

} // namespace

Plot::Plot(platform::Bytes code) : stream(std::move(code))
{
    const auto decoder = imaging::Decoder::Open(stream).value();
    StrokeCollector collector;
    if (decoder.Play(collector) != imaging::DecodeEnd::Complete)
        throw std::runtime_error("The vector code is not complete");
    header = decoder.Header();
    strokes = std::move(collector.strokes);
}

std::string Plot::Path() const
{
    std::vector<std::string> parts;
    for (const Stroke& s : strokes)
        parts.push_back(fmt::format("{},{}-{},{}", s.x0, s.y0, s.x1, s.y1));
    return platform::Join(parts, " ");
}

void Plot::Print(const std::string& name, int width, int height) const
{
    auto drawing = graphics::DrawingOfFile(WriteScratch(name + ".juv", platform::AsText(stream)));
    drawing.PenSetFileName = SourcePath("data/STANDARD.PEN");
    drawing.PaperWidth = width;
    drawing.PaperHeight = height;
    drawing.Alignment = records::Alignment::None;
    drawing.XOffset = drawing.YOffset = 0;
    graphics::Page page(graphics::PaperView(drawing));
    page.Add(drawing);
    const auto bitmap = graphics::RenderBitmap(page);

    std::string file = fmt::format("P4\n{} {}\n", width, height);
    for (int y = 0; y < height; ++y) {
        for (const std::uint8_t byte : bitmap.Head().RowSpan(y).first((width + 7) / 8))
            file += static_cast<char>(~byte);
    }
    WriteScratch(name, file);
}

long StrayPixels(const std::string& a, const std::string& b, int reach)
{
    const auto beyond = [reach](const std::string& ink, const std::string& near) {
        return std::stol(Shell(fmt::format("convert {} -negate \\( {} -morphology Erode Square:{} "
                                           "\\) -compose Multiply -composite "
                                           "-precision 12 -format '%[fx:round(mean*w*h)]' info:",
                                           ink, near, reach)));
    };
    return beyond(a, b) + beyond(b, a);
}

double InkShare(const std::string& picture, const std::string& part)
{
    return std::stod(
        Shell(fmt::format("convert {} -crop {} -format '%[fx:1-mean]' info:", picture, part)));
}

} // namespace test
