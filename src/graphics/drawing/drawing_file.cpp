#include "graphics/drawing/drawing_file.h"

#include "graphics/drawing/format_start.h"
#include "imaging/rasterdecode/detect.h"
#include "imaging/vectorcode/juv_header.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/plot_header.h"
#include "tickets/statements.h"
#include "uistrings/drawing.h"

namespace graphics {
namespace {

using records::FileFormat;
using records::Image;

bool IsReadAfterDetection(FileFormat format)
{
    using enum FileFormat;
    return IsRasterImageFormat(format) || IsHpgl(format) || format == CalComp || format == Cgm ||
           format == Zmf || format == PlotParameters;
}

FileFormat FormatOfExtension(const std::string& path)
{
    if (platform::HasExtension(path, ".ASC") || platform::HasExtension(path, ".TXT"))
        return FileFormat::Text;
    if (platform::HasExtension(path, ".ZMF"))
        return FileFormat::Zmf;
    return platform::HasExtension(path, ".PAR") ? FileFormat::PlotParameters : FileFormat::Unknown;
}

bool TryToMap(Image& drawing)
{
    try {
        MapDrawingData(drawing);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

/// By its name as well, because a plot may have a ticket in the comments at its head.
bool IsKeywordTicket(const Image& drawing)
{
    return platform::HasExtension(drawing.FileName, ".JT") &&
           tickets::StatementReader(platform::AsText(drawing.Data)).HasTicket();
}

} // namespace

void MapDrawingData(Image& drawing)
{
    if (drawing.MappedView)
        return;

    std::span<const std::uint8_t> file;
    if (drawing.IsInMemory()) {
        if (!drawing.Buffer)
            throw platform::Error("The drawing has no data.");
        file = *drawing.MappedView.Emplace<decltype(drawing.Buffer)>(drawing.Buffer);
    } else {
        file = drawing.MappedView.Emplace<platform::MappedFile>(drawing.FileName).Data();
    }
    drawing.DataSize = file.size();
    drawing.Data = file.subspan(platform::PlotControlHeaderLength(file));
}

void ReadFileStatus(Image& drawing)
{
    const auto file = drawing.IsInMemory() ? std::nullopt : platform::GetFileInfo(drawing.FileName);
    if (!file)
        return;
    drawing.FileStatus = {.Created = platform::ToUnixSeconds(file->created),
                          .Modified = platform::ToUnixSeconds(file->modified),
                          .Accessed = platform::ToUnixSeconds(platform::Now()),
                          .Size = file->size,
                          .ReadOnly = file->readOnly,
                          .FullPath = file->path};
}

void DetectFileEnd(Image& drawing)
{
    drawing.Data = {};
    drawing.MappedView.Reset();
}

void DetectImageFile(Image& drawing, const OpenOptions& options)
{
    drawing.FileFormat = FileFormat::Unknown;
    if (TryToMap(drawing) && drawing.DataSize > 0) {
        drawing.FileFormat = imaging::DetectFormat(drawing.Data);
        if (!drawing.PlotControlFlag && drawing.Data.size() != drawing.DataSize) {
            drawing.PlotControlFlag = !options.ignorePlotControl;
            drawing.PlotControlFileName = drawing.FileName;
        }
    }
    if (options.formats == FormatSupport::Convertible && IsKeywordTicket(drawing))
        drawing.FileFormat = FileFormat::KeywordTicket;
    if (drawing.FileFormat == FileFormat::Unknown)
        drawing.FileFormat = FormatOfExtension(drawing.FileName);

    ReadFileStatus(drawing);
    if (!IsReadAfterDetection(drawing.FileFormat))
        DetectFileEnd(drawing);
    if (drawing.Owner)
        drawing.Owner->DrawingChanged(drawing);
}

void StartImageDecoder(Image& drawing, const OpenOptions& options)
{
    FileFormatEnd(drawing);
    try {
        StartFormat(drawing, options);
    } catch (...) {
        FileFormatEnd(drawing);
        drawing.FileFormat = FileFormat::None;
        throw;
    }
}

void FileFormatEnd(Image& drawing)
{
    drawing.DecoderState.Reset();
    drawing.RasterContext.reset();
    drawing.RenderState.reset();
}

bool IsOpen(const Image& drawing)
{
    return drawing.RasterContext != nullptr;
}

void OpenDrawing(Image& drawing, const OpenOptions& options)
{
    if (IsOpen(drawing) || drawing.FileFormat == FileFormat::None ||
        drawing.FileFormat == FileFormat::Unknown)
        return;

    DetectImageFile(drawing, options);
    try {
        StartImageDecoder(drawing, options);
    } catch (const platform::Error& failure) {
        drawing.Close();
        throw platform::Error(msg::CannotStartDecoder(drawing.FileName, failure.what()),
                              static_cast<int>(failure.Number()));
    }
}

bool ValidatePImage(Image& drawing, const OpenOptions& options)
{
    try {
        OpenDrawing(drawing, options);
        return true;
    } catch (const platform::Error& failure) {
        platform::Tell(failure.GetMessage());
        return false;
    }
}

Image DrawingOfFile(const std::string& path, const OpenOptions& options)
{
    Image drawing;
    drawing.FileName = path;
    MapDrawingData(drawing);
    DetectImageFile(drawing, options);
    OpenToRender(drawing, options);

    drawing.PaperWidth = drawing.Width;
    drawing.PaperHeight = drawing.Height;
    drawing.PaperHorzDPI = drawing.HorzDPI;
    drawing.PaperVertDPI = drawing.VertDPI;
    drawing.Scale = drawing.RenderScale = 1.0;
    drawing.Alignment = records::Alignment::Centre;
    drawing.Visible = true;
    drawing.Copies = 1;
    return drawing;
}

void OpenToRender(Image& drawing, const OpenOptions& options)
{
    OpenDrawing(drawing, options);
    if (!IsRenderedFormat(drawing.FileFormat)) {
        const platform::Message reason =
            msg::FormatUnsupported(static_cast<int>(drawing.FileFormat));
        if (!drawing.IsInMemory() && !platform::CanReadFile(drawing.FileName))
            throw platform::Error(msg::CannotStartDecoder(drawing.FileName, "It cannot be read."));
        throw platform::Error(msg::CannotStartDecoder(drawing.FileName, reason.text),
                              static_cast<int>(reason.number));
    }
}

bool IsRasterImageFormat(FileFormat format)
{
    return IsTiffOrCals(format) || format == FileFormat::Label || format == FileFormat::Text;
}

bool IsRenderedFormat(FileFormat format)
{
    return IsRasterImageFormat(format) || format == FileFormat::VectorCode;
}

std::optional<std::string> GetJuvHeaderTitle(const Image& drawing)
{
    if (drawing.FileFormat != FileFormat::VectorCode)
        return std::nullopt;
    if (const auto* head = drawing.DecoderState.Get<imaging::JuvHeader>())
        return head->sourceName;

    Image mapped = drawing.CopyAlone();
    const auto head = TryToMap(mapped) ? imaging::ReadJuvHeader(mapped.Data) : std::nullopt;
    return head ? std::optional(head->sourceName) : std::nullopt;
}

LabelSubject SubjectOfLabel(const Image& label)
{
    const Image& drawing = label.Parent() ? *label.Parent() : label;
    return {GetJuvHeaderTitle(drawing).value_or(drawing.FileName), drawing.SheetNumber,
            drawing.PrintCounter};
}

} // namespace graphics
