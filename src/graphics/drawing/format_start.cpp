#include "graphics/drawing/format_start.h"

#include "graphics/drawing/placement.h"
#include "graphics/text/label_layout.h"
#include "imaging/rasterdecode/raster_reader.h"
#include "imaging/vectorcode/juv_header.h"
#include "platform/error.h"
#include "platform/text.h"
#include "uistrings/drawing.h"

namespace graphics {
namespace {

using platform::FormatError;
using records::FileFormat;
using records::Image;
using records::LABEL_INFO;

/// The extents of a drawing that tells its size only when it is converted.
constexpr Rect UnconvertedPage{0, 0, 36 * DefaultResolution, 24 * DefaultResolution};

int PlausibleResolution(double dotsPerInch)
{
    constexpr double Lowest = 10;
    constexpr double Highest = 1e6;
    // Files store 400 dots per inch as 157.48 per centimetre, which must not come back as 399.
    constexpr double Tolerance = 0.05;
    return dotsPerInch >= Lowest && dotsPerInch <= Highest
               ? static_cast<int>(dotsPerInch + Tolerance)
               : DefaultResolution;
}

void MarkOpen(Image& drawing, const Rect& extents)
{
    drawing.ExtentLeft = extents.left;
    drawing.ExtentTop = extents.top;
    drawing.ExtentRight = extents.right;
    drawing.ExtentBottom = extents.bottom;
    drawing.RasterContext = std::make_shared<records::Group4Runs>();
}

/// For a format whose header gives the size anew at every opening.
void MarkMeasured(Image& drawing, const Rect& extents, double horzDpi, double vertDpi)
{
    MarkOpen(drawing, extents);
    drawing.HorzDPI = PlausibleResolution(horzDpi);
    drawing.VertDPI = PlausibleResolution(vertDpi);
    // A window only hides part of such a drawing, which needs a size all the same.
    if (!drawing.WindowFlag || drawing.Width <= 0 || drawing.Height <= 0) {
        drawing.Width = extents.Width();
        drawing.Height = extents.Height();
    }
    drawing.Prepared = true;
}

/// For vector formats, which keep the size that a job has stored unless they are clipped.
void MarkVectorExtents(Image& drawing, const Rect& extents)
{
    MarkOpen(drawing, extents);
    if (!drawing.Prepared || drawing.WindowFlag || drawing.WhiteOutFlag || drawing.BorderRemoval)
        FixExtents(drawing, true);
    drawing.Prepared = true;
}

void StartCals(Image& drawing)
{
    MapDrawingData(drawing);
    const auto info = imaging::ReadCalsInfo(drawing.Data);
    const auto reader = info ? imaging::RasterReader::Open(*info) : std::nullopt;
    if (!reader)
        throw FormatError(msg::CannotReadCalsInfo());
    MarkMeasured(drawing, {0, 0, reader->Width(), reader->Height()}, info->xDensity,
                 info->yDensity);
    drawing.DecoderState.Emplace<imaging::CalsInfo>(*info);
}

void RefuseUnsupported(const imaging::TiffInfo& info)
{
    using enum imaging::TiffCompression;
    switch (info.compression) {
    case None:
    case ModifiedHuffman:
    case Group3:
    case Group4:
    case PackBits: break;
    case Lzw: throw FormatError(msg::TiffLzwUnsupported());
    case OldJpeg: throw FormatError(msg::TiffJpegUnsupported());
    case Next: throw FormatError(msg::TiffNextUnsupported());
    case WordAlignedHuffman: throw FormatError(msg::TiffWordAlignedUnsupported());
    default: throw FormatError(msg::TiffCompressionUnsupported(static_cast<int>(info.compression)));
    }
    if (info.bitsPerSample != 1 || info.samplesPerPixel != 1 || info.planarConfiguration != 1)
        throw FormatError(msg::TiffNotBilevel());
}

void StartTiff(Image& drawing)
{
    MapDrawingData(drawing);
    auto info = imaging::ReadTiffInfo(drawing.Data);
    if (!info)
        throw FormatError(msg::CannotReadTiffInfo());
    RefuseUnsupported(*info);
    const auto reader = imaging::RasterReader::Open(*info);
    if (!reader)
        throw FormatError(msg::CannotReadTiffInfo());
    MarkMeasured(drawing, {0, 0, reader->Width(), reader->Height()}, info->XDotsPerInch(),
                 info->YDotsPerInch());
    drawing.DecoderState.Emplace<imaging::TiffInfo>(std::move(*info));
}

LABEL_INFO ReadLabel(Image& drawing)
{
    constexpr std::size_t MagicSize = sizeof LABEL_INFO::FileMagic;
    if (drawing.Data.size() < MagicSize + LABEL_INFO::StoredSize)
        throw FormatError("The label is cut short.");
    auto label =
        records::Decode<LABEL_INFO>(drawing.Data.subspan(MagicSize, LABEL_INFO::StoredSize));

    if (!label.OwnSettings) {
        label.Position = 0;
        label.XOffset = label.YOffset = 0;
    } else if (!drawing.AlignmentSet) {
        drawing.AlignmentSet = true;
        drawing.Alignment = records::AlignmentOfPosition(label.Position);
    }
    return label;
}

LABEL_INFO ReadText(const Image& drawing, LABEL_INFO sheet)
{
    std::string text(drawing.Data.begin(),
                     drawing.Data.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                drawing.Data.size(), LABEL_INFO::StoredSize)));
    text = platform::CutUtf8(text, LABEL_INFO::MaxTextLength);
    text = platform::DecodeStoredText(text.c_str());

    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark))
        text.erase(0, ByteOrderMark.size());
    // Only a carriage return ends a line of a label.
    sheet.Text = platform::Join(platform::Lines(text), "\r");
    return sheet;
}

void StartLabel(Image& drawing, const OpenOptions& options)
{
    MapDrawingData(drawing);
    LABEL_INFO label = drawing.FileFormat == FileFormat::Label
                           ? ReadLabel(drawing)
                           : ReadText(drawing, options.textSheet);
    const LabelSubject subject = SubjectOfLabel(drawing);
    MeasureLabel(drawing, LabelLayout(label, ExpandKeywords(label.Text, options.labels, &subject)));
    drawing.DecoderState.Emplace<LABEL_INFO>(std::move(label));
}

void StartVectorCode(Image& drawing)
{
    try {
        MapDrawingData(drawing);
    } catch (const platform::Error& failure) {
        throw platform::Error(msg::CannotOpenVectorCode(drawing.FileName, failure.what()));
    }
    auto head = imaging::ReadJuvHeader(drawing.Data);
    // A converter may write the file again while the drawing is open.
    DetectFileEnd(drawing);
    if (!head)
        throw FormatError(msg::CannotReadVectorHead(drawing.FileName));

    if (drawing.HorzDPI <= 0 || drawing.VertDPI <= 0)
        drawing.HorzDPI = drawing.VertDPI = imaging::JuvUnitsPerInch;
    MarkVectorExtents(drawing, {head->minX, head->minY, head->maxX, head->maxY});
    drawing.DecoderState.Emplace<imaging::JuvHeader>(std::move(*head));
}

void StartDwf(Image& drawing)
{
    drawing.HorzDPI = drawing.VertDPI = DefaultResolution;
    MarkVectorExtents(drawing, UnconvertedPage);
}

void StartConvertible(Image& drawing, const OpenOptions& options)
{
    if (drawing.Width == 0 || drawing.Height == 0) {
        drawing.Width = UnconvertedPage.Width();
        drawing.Height = UnconvertedPage.Height();
    }
    drawing.HorzDPI = drawing.VertDPI = DefaultResolution;
    MarkOpen(drawing, {0, 0, drawing.Width, drawing.Height});

    if (!IsCad(drawing.FileFormat))
        MapDrawingData(drawing);
    if (options.startConverter)
        options.startConverter(drawing);
    DetectFileEnd(drawing);
}

/// The least support with which a format is opened; nothing for one that no program opens.
std::optional<FormatSupport> SupportNeeded(FileFormat format)
{
    using enum FileFormat;
    if (IsRenderedFormat(format) || format == None || format == Unknown)
        return FormatSupport::Rendered;
    if (IsHpgl(format) || IsCad(format))
        return FormatSupport::Convertible;
    switch (format) {
    case Rzm:
    case Dwf:
    case WordPerfectGraphic:
    case OleDocument: return FormatSupport::Documents;
    case PostScript:
    case Pdf:
    case CalComp:
    case Cgm:
    case Dgn:
    case Zip:
    case Archive:
    case Zmf:
    case KeywordTicket:
    case PlotControl:
    case PlotParameters: return FormatSupport::Convertible;
    default: return std::nullopt;
    }
}

} // namespace

void MeasureLabel(Image& drawing, const LabelLayout& layout)
{
    MarkMeasured(drawing, layout.Bounds().value_or(Rect{}).Grown(LabelBorder), DefaultResolution,
                 DefaultResolution);
}

void StartFormat(Image& drawing, const OpenOptions& options)
{
    using enum FileFormat;
    const FileFormat format = drawing.FileFormat;
    const auto needed = SupportNeeded(format);
    if (!needed || *needed > options.formats)
        throw FormatError(msg::FormatUnsupported(static_cast<int>(format)));

    if (format == Cals)
        StartCals(drawing);
    else if (IsTiff(format))
        StartTiff(drawing);
    else if (format == Label || format == Text)
        StartLabel(drawing, options);
    else if (format == VectorCode)
        StartVectorCode(drawing);
    else if (format == Dwf)
        StartDwf(drawing);
    else if (format == Rzm && options.startDocument)
        options.startDocument(drawing);
    else if (IsHpgl(format) || IsCad(format) || format == CalComp || format == Cgm ||
             format == Zmf || format == PlotParameters)
        StartConvertible(drawing, options);
}

} // namespace graphics
