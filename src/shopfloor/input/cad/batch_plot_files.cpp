#include "shopfloor/input/cad/batch_plot_files.h"

#include "graphics/drawing/placement.h"
#include "graphics/pens/pen_table.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace shopfloor {
namespace {

using records::CadProcessing;
using records::Image;

constexpr double MillimetresPerInch = 25.4;
constexpr double UsualPenInches = 0.01;
constexpr std::size_t LastPen = 255;

enum PlotSpace { ModelSpace = 1, PaperSpace = 2 };

const std::string& Checked(const std::string& name)
{
    if (name.find('"') != std::string::npos || platform::WithoutControlCharacters(name) != name)
        throw platform::Error(
            fmt::format("The name {} cannot be given to the batch-plot program.", name));
    return name;
}

int NumeratorOf(const CadProcessing& cad)
{
    return cad.ScaleNumerator == 0 ? 1 : cad.ScaleNumerator;
}

/// The list has no word for a layout; its extents come nearest.
std::string PlotAreaOf(const CadProcessing& cad)
{
    switch (cad.PlotBy) {
    case records::PlotArea::Limits: return "#L";
    case records::PlotArea::Display: return "#D";
    case records::PlotArea::NamedView: return cad.ViewName;
    default: return "#E";
    }
}

std::string ListEntries(const Image& drawing, std::size_t number)
{
    std::string text;
    const auto add = [&](std::string_view key, const auto& value) {
        text += fmt::format("\"DWG#{}{}\",{}\r\n", number, key, value);
    };
    const auto addQuoted = [&](std::string_view key, const std::string& value) {
        add(key, fmt::format("\"{}\"", Checked(value)));
    };

    const CadProcessing cad = drawing.ProcessingSettings.Cad();
    addQuoted("FILENAME", platform::AbsolutePath(drawing.FileName));
    addQuoted("CFG", BatchPlotPath(drawing, PenConfigurationExtension));
    addQuoted("PLOT AREA", PlotAreaOf(cad));
    if (cad.TileMode == ModelSpace || cad.TileMode == PaperSpace) {
        add("PLOT SPACE", cad.TileMode == ModelSpace ? -1 : 1);
        add("PLOT SPACE VP", cad.TileMode == ModelSpace ? 2 : 1);
    } else {
        add("PLOT SPACE", 0);
    }
    addQuoted("PLOT SCALE",
              cad.Scale == 0 ? "0#0" : fmt::format("{}#{}", NumeratorOf(cad), cad.Scale));
    return text;
}

} // namespace

std::string BatchPlotPath(const Image& drawing, std::string_view extension)
{
    return platform::WithExtension(platform::AbsolutePath(drawing.FileName), extension);
}

std::string PenConfigurationText(const Image& drawing)
{
    Image working = drawing.CopyAlone();
    graphics::FillInResolutions(working);
    const graphics::PenTable table = graphics::MapPenImage(working);
    const CadProcessing cad = drawing.ProcessingSettings.Cad();
    const double unit = cad.UseMetric ? MillimetresPerInch : 1.0;
    const auto yesNo = [](bool flag) { return flag ? "_Y" : "_N"; };

    std::string text = platform::Join(
        {
            ";Created by Quorrel, Inc",
            "VERSION = 1.0",
            "ROTATE = 0",
            "OPTIMIZE_LEVEL = 1",
            "ORIGIN = 0.00,0.00",
            fmt::format("PEN_WIDTH = {:.6f}", UsualPenInches * unit),
            fmt::format("UNITS = {}", cad.UseMetric ? "_M" : "_I"),
            fmt::format("SIZE = USER: {:.3f},{:.3f}",
                        unit * working.PaperWidth / working.PaperHorzDPI,
                        unit * working.PaperHeight / working.PaperVertDPI),
            fmt::format("HIDE = {}", yesNo(cad.PlotOptions.HideLines)),
            fmt::format("FILL_ADJUST ={}", yesNo(cad.PlotOptions.FillAdjust)),
            cad.Scale == 0 ? "SCALE = _F"
                           : fmt::format("SCALE = {}={}", NumeratorOf(cad), cad.Scale),
            fmt::format("PLOT_FILE = {}\r\n", Checked(BatchPlotPath(drawing, PlotFileExtension))),
        },
        "\r\n");

    for (std::size_t pen = 1; pen <= LastPen; ++pen) {
        const double inches = table.fromPenSet ? static_cast<double>(table.pens[pen].width) /
                                                     graphics::DefaultResolution
                                               : UsualPenInches;
        text += fmt::format(
            "\r\nBEGIN_COLOR = {0}\r\n PEN_NUMBER = {0}\r\n PEN_WEIGHT = {1:.6f}\r\nEND_COLOR\r\n",
            pen, inches * unit);
    }
    return text;
}

std::string BatchListText(std::span<Image* const> drawings)
{
    std::string text =
        fmt::format("Tarnix Extended Batch Plot List File\r\n"
                    "\"BATCH FILE NAME\",\"{}\"\r\n"
                    "\"BATCH NUM FILES\",{}\r\n"
                    "\"BATCH WIN SIZE\",\"640,480\"\r\n",
                    Checked(BatchPlotPath(*drawings.front(), BatchListExtension)), drawings.size());
    for (std::size_t number = 0; const Image* drawing : drawings)
        text += ListEntries(*drawing, ++number);
    return text;
}

} // namespace shopfloor
