#include "graphics/output/forms/plot_control_header.h"

#include "records/printer_options.h"
#include "records/stored_image.h"

#include <fmt/format.h>

namespace graphics {
namespace {

enum class Record {
    Job = 2,
    Placement = 3,
    Scaling = 11,
    Poster = 14,
    Stamp = 20,
    Paper = 21,
    Folding = 22,
    Delivery = 23,
    Language = 59,
};

struct Data {
    Record record;
    std::string values;
};

std::string Header(std::initializer_list<Data> records)
{
    std::string text = "BEGMF \"JDH file\";\r\nMFVERSION 1;\r\n"
                       "MFDESC \"Wuq JDX, Version=2.0, Type=Header, Unit=Inches\";\r\n";
    for (const auto& [record, values] : records)
        text += fmt::format("  APPLDATA {:03} \"{}\";\r\n", static_cast<int>(record), values);
    return text + "ENDMF;\r\n";
}

std::string StampValues(const records::PrinterOptions& options)
{
    if (!options.EnableStamping)
        return "SS=0";
    return fmt::format("SS=1, SN={}, PO={}, FS={}, GS={}", options.StampNumber,
                       options.StampPosition, options.FontSize, options.StampGreyScale);
}

std::string PaperValues(const records::PrinterOptions& options)
{
    constexpr int NumberedFormats = 15;
    constexpr int OtherFormat = 19;
    const bool fixedFormat = options.PaperFormat != 0;
    const std::string values =
        fmt::format("ME={}, AF={:d}, BY={:d}, RM={}", options.Media, fixedFormat,
                    options.EnableManualFeed, options.AvailableRollFitting);
    const int format = options.PaperFormat - 1;
    return fixedFormat
               ? fmt::format("PF={}, {}", format < NumberedFormats ? format : OtherFormat, values)
               : values;
}

std::string FoldingValues(const records::PrinterOptions& options)
{
    constexpr double InchesPerDot = 0.0025;
    if (options.FolderOptions == 0)
        return "FO=0";
    return fmt::format("FO={}, ME={}, LE={:.4f}, WI={:.4f}, BE={:.4f}, FR={}",
                       options.FolderOptions, options.FoldMethod, options.FoldHeight * InchesPerDot,
                       options.FoldWidth * InchesPerDot, options.FoldBinding * InchesPerDot,
                       options.FoldOrientation);
}

std::string RollValues(int whichRoll, records::Media media)
{
    constexpr int Bypass = 2; // below: that roll; above: the plotter chooses
    const int medium = media == records::Media::Film ? 2 : media == records::Media::Vellum ? 1 : 0;
    if (whichRoll < Bypass)
        return fmt::format("ME={}, RS=0, RN={}, BY=0", medium, whichRoll + 1);
    return fmt::format("ME={}, {}", medium, whichRoll == Bypass ? "BY=1" : "RS=1");
}

} // namespace

std::string JdhSetHeader(const records::PrinterOptions& options)
{
    return Header({
        {Record::Job, fmt::format("JB={:d}, CM={:d}, CO={}", options.DigitalCollation,
                                  !options.UseCopiesField, options.Sets == 0 ? 1 : options.Sets)},
        {Record::Placement, "XS=1, YS=1, RO=0, AS=0, AR=0"},
        {Record::Stamp, StampValues(options)},
        {Record::Paper, PaperValues(options)},
        {Record::Folding, FoldingValues(options)},
        {Record::Delivery, fmt::format("DE={}", options.DepositDrawing)},
        {Record::Language, "LG=3"},
    });
}

std::string JdhImageHeader(const records::PrinterOptions& options,
                           const records::StoredImage& drawing)
{
    const int copies = options.DigitalCollation && options.UseCopiesField ? 1 : drawing.Copies;
    return Header({
        {Record::Job, fmt::format("CO={}, LP={}, BY=1", copies, options.EnableLongPlot)},
        {Record::Placement, "XS=1, YS=1"},
        {Record::Scaling, "SC=1"},
        {Record::Poster, fmt::format("PM={:d}", options.PosterMode == 1)},
        {Record::Paper, RollValues(options.WhichRoll, drawing.Media)},
    });
}

std::string JdhClosingHeader()
{
    return Header({{Record::Job, "JB=2"}});
}

} // namespace graphics
