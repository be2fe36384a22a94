#include "plotengine/spool/accounting_records.h"

#include "graphics/drawing/drawing_file.h"
#include "plotengine/spool/set_block.h"

#include <cmath>

namespace plotengine {
namespace {

using records::BaseDpi;
using records::ODBC_COLLECT;

struct Sides {
    double longer;
    double shorter;
};

struct FormatSeries {
    int firstNumber;
    double inchesPerUnit;
    std::span<const Sides> formats;
};

constexpr Sides IsoA[] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
constexpr Sides IsoB[] = {{1000, 707}, {707, 500}, {500, 353}, {353, 250}};
constexpr Sides Ansi[] = {{11, 8.5}, {17, 11}, {22, 17}, {34, 22}, {44, 34}};
constexpr Sides Architectural[] = {{12, 9},  {18, 12}, {24, 18}, {36, 24},
                                   {48, 36}, {42, 30}, {38, 26}, {39, 27}};
constexpr double Millimetre = 1 / records::MillimetresPerInch;
constexpr FormatSeries Series[] = {
    {10, Millimetre, IsoA}, {20, Millimetre, IsoB}, {30, 1, Ansi}, {40, 1, Architectural}};

std::optional<int> FormatIn(const FormatSeries& series, int longer, int shorter)
{
    constexpr int Tolerance = 100;
    const auto near = [&](double side, int dots) {
        return std::abs(std::trunc(side * BaseDpi * series.inchesPerUnit) - dots) < Tolerance;
    };
    for (int number = series.firstNumber; const Sides& format : series.formats) {
        if (near(format.longer, longer) && near(format.shorter, shorter))
            return number;
        ++number;
    }
    return std::nullopt;
}

/// The drawing's own scale; for a drawing fitted to its paper, paper over drawing, in inches and
/// to three decimals: across, or if that is 1, along. A drawing at 100% on a larger paper is
/// neither enlarged nor reduced.
double ScaleOf(const records::Image& drawing)
{
    const auto rounded = [](double scale) { return std::floor(1000 * scale + 0.5) / 1000; };
    if (drawing.HasFixedScale())
        return rounded(drawing.Scale);
    const auto inches = [](int dots, int dpi) {
        return static_cast<double>(dots) / (dpi > 0 ? dpi : BaseDpi);
    };
    const auto ratio = [&](int paper, int paperDpi, int extent, int extentDpi) {
        return extent > 0 ? rounded(inches(paper, paperDpi) / inches(extent, extentDpi)) : 1.0;
    };
    const int width = drawing.Rotate90 ? drawing.Height : drawing.Width;
    const int height = drawing.Rotate90 ? drawing.Width : drawing.Height;
    const int widthDpi = drawing.Rotate90 ? drawing.VertDPI : drawing.HorzDPI;
    const int heightDpi = drawing.Rotate90 ? drawing.HorzDPI : drawing.VertDPI;
    const double across = ratio(drawing.PaperWidth, drawing.PaperHorzDPI, width, widthDpi);
    return across != 1 ? across
                       : ratio(drawing.PaperHeight, drawing.PaperVertDPI, height, heightDpi);
}

int FoldCodeOf(const SheetOrder& order)
{
    constexpr int FoldedAtScanner = 2;
    const records::Image& drawing = order.drawing;
    if (order.set.Kind != records::SetKind::Print && drawing.OwnFinishing == FoldedAtScanner)
        return 1;
    return order.set.Kind != records::SetKind::Print || order.set.Options.UseJobFoldSettings
               ? drawing.Fold.FolderOptions
               : order.set.Options.FolderOptions;
}

} // namespace

int PaperFormatOf(int width, int length)
{
    for (const FormatSeries& series : Series) {
        for (const auto found :
             {FormatIn(series, width, length), FormatIn(series, length, width)}) {
            if (found)
                return *found;
        }
    }
    return ODBC_COLLECT::NoPaperFormat;
}

ODBC_COLLECT SheetAccount(const SheetOrder& order, const SheetResult& sheet)
{
    const records::PrinterOptions& options = order.set.Options;
    const records::Image& drawing = order.drawing;
    ODBC_COLLECT record;
    record.Sets = options.Sets;
    record.Copies = std::max(drawing.Copies, 1);
    record.CopiesFlag = options.UseCopiesField;
    record.SortType = options.UseSetMemory;
    record.MachineId = drawing.MachineId;
    record.JobId = drawing.JobId;
    record.PrintedWidth = sheet.printedWidth;
    record.PrintedLength = sheet.printedLength;
    record.HorzDPI = record.VertDPI = sheet.resolution;
    record.OutputResolution = options.CalsOutResolution;
    record.Width = static_cast<double>(sheet.printedWidth) / sheet.resolution;
    record.Length = static_cast<double>(sheet.printedLength) / sheet.resolution;
    record.PaperFormat = PaperFormatOf(static_cast<int>(record.Width * BaseDpi),
                                       static_cast<int>(record.Length * BaseDpi));
    record.Scale = ScaleOf(drawing);
    // The roll's medium: the operator may have agreed to print on another than the drawing's.
    record.Media = sheet.media != records::Media::None ? sheet.media : drawing.Media;
    record.FoldCode = FoldCodeOf(order);
    record.Stamped = options.EnableStamping;
    record.Texts = records::AccountingTexts::Of(order.set.JobPath, order.set.JobInfo);
    // A drawing converted for printing is booked under the customer's file, not the converted one:
    // a page under its document, other drawings under the file that their header names.
    const std::string source = !drawing.SourceDocument.empty()
                                   ? drawing.SourceDocument
                                   : graphics::GetJuvHeaderTitle(drawing).value_or("");
    record.FileName = source.empty() ? drawing.FileName : source;
    record.RecordType = order.set.Kind != records::SetKind::Print;
    record.Comment = order.set.JobInfo.ReimbursableReason;
    return record;
}

ODBC_COLLECT ScanAccount(const records::ODBC_SCAN& scan)
{
    ODBC_COLLECT record;
    record.Width = scan.Width;
    record.Length = scan.Length;
    record.ScanFileSize = scan.FileSize;
    record.ScanResolution = scan.Resolution;
    record.ScanFileFormat = scan.ScanFileFormat;
    record.FileName = scan.FileName;
    return record;
}

records::ODBC_STOP SetAccount(const SET_BLOCK& set)
{
    const records::PrinterOptions& options = set.settings.Options;
    records::ODBC_STOP record;
    record.CountOnce = options.UseCopiesField;
    record.SortType = options.UseSetMemory;
    if (set.current) {
        record.MachineId = set.drawings[*set.current].image.MachineId;
        record.JobId = set.drawings[*set.current].image.JobId;
    }
    record.Texts = records::AccountingTexts::Of(set.settings.JobPath, set.settings.JobInfo);
    record.Totals = set.totals;
    record.Totals.Sets = options.Sets == 0 || options.UseCopiesField ? 1 : options.Sets;
    record.PassesCompleted = set.passesCompleted;
    record.RecordType = set.settings.Kind != records::SetKind::Print;
    record.Comment = set.settings.JobInfo.ReimbursableReason;
    return record;
}

void CalcTotals(const ODBC_COLLECT& sheet, records::SetAccountingTotals& totals)
{
    constexpr double Foot = 12;
    constexpr double Metre = 1000 / records::MillimetresPerInch;
    ++totals.Sheets;
    totals.LinearFeet[sheet.Media] += sheet.Length / Foot;
    totals.SquareFeet[sheet.Media] += sheet.Width * sheet.Length / (Foot * Foot);
    totals.LinearMetres[sheet.Media] += sheet.Length / Metre;
    totals.SquareMetres[sheet.Media] += sheet.Width * sheet.Length / (Metre * Metre);
}

} // namespace plotengine
