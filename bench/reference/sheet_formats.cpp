#include "reference/reference_sheet.h"

#include "imaging/vectorcode/encoder.h"
#include "records/file_format.h"

#include <fmt/format.h>

#include <cmath>

namespace bench {
namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr int PenCount = int(std::size(SheetPenWidths));

double PenInches(int pen)
{
    return SheetPenWidths[pen - 1] / MillimetresPerInch;
}

struct HpglSink final : SheetSink {
    void SelectPen(int pen) override { text += fmt::format("SP{};", pen); }

    void Stroke(std::span<const SheetPoint> points) override
    {
        MoveTo(points.front());
        DrawTo(points.subspan(1));
        text += '\n';
    }

    void Fill(std::span<const SheetPoint> points) override
    {
        MoveTo(points.front());
        text += "PM0;";
        DrawTo(points.subspan(1));
        text += "PM2;FP;\n";
    }

    void MoveTo(SheetPoint point) { text += fmt::format("PU{},{};", point.x, point.y); }

    void DrawTo(std::span<const SheetPoint> points)
    {
        text += "PD";
        for (const SheetPoint& point : points)
            text += fmt::format("{},{},", point.x, point.y);
        text.back() = ';';
    }

    std::string text;
};

struct PostScriptSink final : SheetSink {
    void SelectPen(int pen) override
    {
        text += fmt::format("{:.1f} w\n", PenInches(pen) * SheetUnitsPerInch);
    }
    void Stroke(std::span<const SheetPoint> points) override { Path(points, "s\n"); }
    void Fill(std::span<const SheetPoint> points) override { Path(points, "f\n"); }

    void Path(std::span<const SheetPoint> points, std::string_view paint)
    {
        for (const SheetPoint& point : points)
            text +=
                fmt::format("{} {} {} ", point.x, point.y, &point == &points.front() ? 'm' : 'l');
        text += paint;
    }

    std::string text;
};

struct VectorCodeSink final : SheetSink {
    void SelectPen(int pen) override { encoder.SelectPen(std::uint16_t(pen)); }

    void Stroke(std::span<const SheetPoint> points) override
    {
        encoder.MoveTo(points.front().x, points.front().y);
        for (const SheetPoint& point : points.subspan(1))
            encoder.DrawTo(point.x, point.y);
    }

    void Fill(std::span<const SheetPoint> points) override
    {
        std::vector<imaging::JuvVertex> vertices;
        for (const SheetPoint& point : points)
            vertices.push_back({{point.x, point.y}, vertices.empty()});
        encoder.Polygon(vertices);
    }

    imaging::Encoder encoder{SheetUnitsPerInch, "reference sheet",
                             int(records::FileFormat::VectorCode)};
};

} // namespace

std::string ReferenceSheetHpgl(const SheetKind& kind)
{
    HpglSink sink;
    sink.text = fmt::format("\x1B%0BBP;IN;PS{:.0f},{};NP16;LA1,4,2,4;PA;\n",
                            kind.length * SheetLengthInches * SheetUnitsPerInch,
                            SheetWidthInches * SheetUnitsPerInch);
    for (int pen = 1; pen <= PenCount; ++pen)
        sink.text += fmt::format("PC{0},0,0,0;PW{1},{0};", pen, SheetPenWidths[pen - 1]);
    DrawReferenceSheet(sink, kind);
    return std::move(sink.text += "PU;SP0;PG;\n");
}

std::string ReferenceSheetPostScript(const SheetKind& kind)
{
    constexpr int pointsPerInch = 72;
    PostScriptSink sink;
    sink.text = fmt::format("%!PS-Adobe-3.0\n"
                            "<< /PageSize [{:.0f} {}] >> setpagedevice\n"
                            "/m /moveto load def /l /lineto load def /s /stroke load def\n"
                            "/f /eofill load def /w /setlinewidth load def\n"
                            "{} {} div dup scale 1 setlinecap 1 setlinejoin\n",
                            kind.length * SheetLengthInches * pointsPerInch,
                            SheetWidthInches * pointsPerInch, pointsPerInch, SheetUnitsPerInch);
    DrawReferenceSheet(sink, kind);
    return std::move(sink.text += "showpage\n");
}

std::vector<std::uint8_t> ReferenceSheetVectorCode(const SheetKind& kind)
{
    VectorCodeSink sink;
    for (std::uint16_t pen = 1; pen <= PenCount; ++pen) {
        sink.encoder.SetPenColor(pen, 0);
        sink.encoder.SetPenWidth(
            pen, std::uint16_t(std::lround(PenInches(pen) * imaging::JuvUnitsPerInch)));
    }
    DrawReferenceSheet(sink, kind);
    return sink.encoder.Finish();
}

} // namespace bench
