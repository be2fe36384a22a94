#include "imaging/rasterdecode/raster_info.h"
#include "imaging/vectorcode/juv_header.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/zip_archive.h"
#include "records/file_size_text.h"
#include "rzm/container/rzm_document.h"
#include "shopfloor/input/converter_options.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/cell_names.h"
#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/format_names.h"
#include "shopfloor/jobs/job_context.h"
#include "shopfloor/jobs/reports.h"
#include "uistrings/jobs.h"

namespace shopfloor::jobs {
namespace {

using records::FileFormat;
using records::Image;

std::string CompressionName(imaging::TiffCompression compression)
{
    switch (compression) {
    case imaging::TiffCompression::None: return "uncompressed";
    case imaging::TiffCompression::ModifiedHuffman: return "modified Huffman";
    case imaging::TiffCompression::Group3: return "Group 3";
    case imaging::TiffCompression::PackBits: return "PackBits";
    default: return "Group 4";
    }
}

std::string FormatText(const Image& drawing)
{
    std::string text;
    AppendFormatKindText(drawing.FileFormat, text);
    if (const auto* tiff = drawing.DecoderState.Get<imaging::TiffInfo>())
        return "TIFF, " + CompressionName(tiff->compression);
    if (!text.empty())
        return text;
    const std::string extension = platform::ExtensionOf(drawing.FileName);
    return extension.empty() ? "?" : platform::ToUpper(extension.substr(1)) + " file";
}

void AddGeneral(InfoText& info, const Image& drawing)
{
    const bool metric = drawing.Units != records::Units::Inches;
    const auto size = [metric](double width, double height) {
        return platform::LocalizeDecimalPoint(SizeText(width, height, metric));
    };
    info.AddValue(msg::PaperColumn, size(drawing.PaperWidth / DotsPerInch(drawing.PaperHorzDPI),
                                         drawing.PaperHeight / DotsPerInch(drawing.PaperVertDPI)));
    info.AddValue(msg::DrawingSizeColumn, drawing.Prepared
                                              ? size(drawing.Width / DotsPerInch(drawing.HorzDPI),
                                                     drawing.Height / DotsPerInch(drawing.VertDPI))
                                              : msg::SizeNotKnownYet().text);
    info.AddLine(msg::InfoResolution(drawing.HorzDPI));
    info.AddLine(msg::InfoFileType(GetFormatDisplayName(drawing.FileFormat)));
    info.AddLine(msg::InfoPenSet(platform::FileNameOf(drawing.PenSetFileName)));
    if (const auto file = platform::GetFileInfo(drawing.FileName)) {
        info.AddLine(msg::InfoFileSize(records::FileSizeText(file->size)));
        info.AddLine(
            platform::FormatTime(platform::ToLocal(file->modified), msg::InfoFileDate().text));
    }
    info.AddValue(msg::InfoFormat, FormatText(drawing));
}

void AddCalComp(InfoText& info, const CalcompOptions& options)
{
    info.AddLine(msg::InfoSyncCharacter(options.Sync));
    info.AddLine(msg::InfoEndOfRecord(options.EndOfRecord));
    info.AddValue(msg::InfoDoubleSync, YesOrNo(options.DoubleSync));
    info.AddValue(msg::InfoChecksum, YesOrNo(options.SpecialFraming));
    info.AddLine(msg::InfoSteps(options.Resolution), WrapKind::Words);
}

void AddTiff(InfoText& info, const imaging::TiffInfo& tiff)
{
    info.AddLine(msg::InfoImageWidth(tiff.imageWidth));
    info.AddLine(msg::InfoImageLength(tiff.imageLength));
    info.AddLine(msg::InfoTileWidth(tiff.tileWidth));
    info.AddLine(msg::InfoTileLength(tiff.tileLength));

    const std::pair<const char*, std::uint64_t> details[] = {
        {"Bits per sample", tiff.bitsPerSample},  {"Samples per pixel", tiff.samplesPerPixel},
        {"Photometric", tiff.photometric},        {"Rows per strip", tiff.rowsPerStrip},
        {"Strips or tiles", tiff.offsets.size()}, {"Bytes per row", tiff.scanLineSize},
        {"Group 3 options", tiff.group3Options},
    };
    for (const auto& [caption, value] : details) {
        if (value != 0)
            info.AddValue(caption, std::to_string(value));
    }
}

void AddLabel(InfoText& info, const records::LABEL_INFO& label)
{
    info.AddLine(msg::InfoFont(label.Font.FaceName));
    info.AddLine(msg::InfoFontSize(label.Size / 10));
    info.AddLine(msg::InfoCharacterAngle(label.CharacterAngle / 10));
    info.AddLine(msg::InfoTextAngle(label.TextAngle / 10));
    info.AddLine(label.Outline ? msg::InfoOutlined : msg::InfoFilled);
    info.AddLine(msg::InfoLabelText(platform::Join(platform::Tokens(label.Text), " ")));
}

void AddVectorCode(InfoText& info, const imaging::JuvHeader& head)
{
    std::string source;
    AppendFormatKindText(static_cast<FileFormat>(head.sourceFormat), source);
    const auto inches = [](int dots) { return 1.0 * dots / imaging::JuvUnitsPerInch; };

    info.AddLine(msg::InfoSourceName(head.sourceName));
    info.AddValue(msg::InfoSourceFormat, source);
    info.AddLine(
        platform::LocalizeDecimalPoint(msg::InfoExtents(inches(head.minX), inches(head.minY),
                                                        inches(head.maxX), inches(head.maxY))
                                           .text),
        WrapKind::Words);
    info.AddLine(msg::InfoMoves(head.moveCount));
    info.AddLine(msg::InfoDraws(head.drawCount));
    info.AddLine(msg::InfoPolygons(head.polygonCount));

    namespace attribute = imaging::JuvAttribute;
    const std::pair<std::uint32_t, platform::Message> attributes[] = {
        {attribute::Raster, msg::InfoHasRaster},
        {attribute::PenColor, msg::InfoSetsColours},
        {attribute::PenWidth, msg::InfoSetsWidths},
        {attribute::Pattern, msg::InfoHasPatterns},
        {attribute::LineScreen, msg::InfoScreensLines},
        {attribute::FillScreen, msg::InfoScreensFills},
        {attribute::EffectMode, msg::InfoSetsMerging},
    };
    for (const auto& [bit, text] : attributes) {
        if ((head.attributeFlags & bit) != 0)
            info.AddLine(text, WrapKind::Words);
    }
    info.pens = head.pensUsed;
}

void AddArchive(InfoText& info, const std::string& path)
{
    for (const platform::ZipEntry& entry : platform::ALReadDir(path).entries) {
        const int saving = entry.size == 0 || entry.packedSize > entry.size
                               ? 0
                               : platform::Percent(entry.size - entry.packedSize, entry.size);
        info.AddLine(msg::InfoArchiveEntry(entry.name, entry.size, saving), WrapKind::Path);
    }
}

/// The directory texts of the container, which say which sheet of which project it holds.
void AddLayeredDocument(InfoText& info, const std::string& path)
{
    CRZM document(path.c_str(), "", 0);
    if (!document.m_bOpen)
        return;
    info.AddLine(msg::InfoLayeredDocument(path), WrapKind::Path);
    const auto text = [](const char* value) { return std::string(value ? value : ""); };
    info.AddValue(msg::InfoSheet, text(document.GetDirSheet()));
    info.AddValue(msg::InfoDescription, text(document.GetDirDescription()));
    info.AddValue(msg::InfoRelease, text(document.GetDirRelease()));
    info.AddValueIfAny(msg::InfoVault, text(document.GetDirVault()));
    info.AddValueIfAny(msg::InfoAccount, text(document.GetDirAccount()));
    info.AddValueIfAny(msg::InfoClient, text(document.GetDirClient()));
    info.AddValueIfAny(msg::InfoProject, text(document.GetDirProject()));
    info.AddValueIfAny(msg::InfoIssue, text(document.GetDirIssue()));
    info.AddValueIfAny(msg::InfoDiscipline, text(document.GetDirDiscipline()));
}

void AddPens(InfoText& info)
{
    std::vector<std::string> numbers;
    for (std::size_t pen = 0; pen < info.pens.size(); ++pen) {
        if (info.pens[pen])
            numbers.push_back(std::to_string(pen));
    }
    if (!numbers.empty())
        info.AddLine(msg::InfoPensUsed().text + " " + platform::Join(numbers, ", "),
                     WrapKind::Words);
}

void AddDetails(InfoText& info, const Image& open)
{
    const records::Attachment& state = open.DecoderState;
    if (const auto* calComp = state.Get<CalcompOptions>())
        AddCalComp(info, *calComp);
    else if (const auto* tiff = state.Get<imaging::TiffInfo>())
        AddTiff(info, *tiff);
    else if (const auto* label = state.Get<records::LABEL_INFO>())
        AddLabel(info, *label);
    else if (const auto* head = state.Get<imaging::JuvHeader>())
        AddVectorCode(info, *head);
    else if (open.FileFormat == FileFormat::Zip)
        AddArchive(info, open.FileName);

    if (graphics::IsRasterImageFormat(open.FileFormat))
        info.pens.set(0);
    AddPens(info);
}

} // namespace

InfoText DescribeDrawing(const Image& drawing, const JobContext& context)
{
    // The page of a layered document is held in memory, and is known by its document's name.
    const Image& named = drawing.Container() ? *drawing.Container() : drawing;
    InfoText info{.title = platform::FileNameOf(named.FileName), .penSet = drawing.PenSetFileName};
    Image open = drawing.CopyAlone();
    try {
        graphics::OpenDrawing(open, context.Input().OpenOptionsFor(drawing));
        AddGeneral(info, open);
        AddDetails(info, open);
    } catch (const platform::Error& failure) {
        info.AddLine(failure.GetMessage(), WrapKind::Words);
    }
    if (drawing.FileFormat == FileFormat::Rzm)
        AddLayeredDocument(info, drawing.FileName);
    return info;
}

} // namespace shopfloor::jobs
