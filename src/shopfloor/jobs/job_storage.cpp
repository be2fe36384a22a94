// How a job is made from the records of its file, and the records from the job.
#include "graphics/drawing/drawing_file.h"
#include "graphics/drawing/placement.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/jobs/kept_pages.h"
#include "uistrings/common.h"
#include "uistrings/drawing.h"

namespace shopfloor::jobs {
namespace {

using records::FileFormat;
using records::Image;

/// A job that was moved together with its files finds them beside itself.
std::string Located(const std::string& stored, const std::string& jobPath)
{
    const std::string path = ResolveRelativePath(stored, jobPath);
    if (path.empty() || platform::FileExists(path))
        return path;
    if (std::string kept = KeptPageBeside(path, jobPath); platform::FileExists(kept))
        return kept;
    return ResolveRelativePath(platform::FileNameOf(path), jobPath);
}

/// A pen set that is not beside the job keeps its name, by which the pen folder may have it.
std::string LocatedPenSet(const std::string& stored, const std::string& jobPath)
{
    std::string path = Located(stored, jobPath);
    return platform::FileExists(path) ? path : stored;
}

/// Why a drawing that was marked for printing can no longer be printed; nothing when it can.
std::optional<std::string> DetectAgain(Image& drawing, const InputProcessor& input)
{
    if (auto reason = WhyUnusable(drawing.FileName))
        return reason;
    const bool wasKnown = drawing.FileFormat != FileFormat::Unknown;
    input.DetectImageFile(drawing);
    drawing.Close();
    if (wasKnown && drawing.FileFormat == FileFormat::Unknown)
        return "It is no longer a drawing of a known format.";
    return std::nullopt;
}

/// Null, after the operator was told, for a drawing that has to be dropped.
std::unique_ptr<Image> DrawingOfRecord(DrawingRecord record, const std::string& jobPath,
                                       const InputProcessor& input)
{
    auto drawing = std::make_unique<Image>(std::move(record.Drawing));
    drawing->ContainerInfo = std::move(record.ContainerInfo);
    drawing->FileName = Located(drawing->FileName, jobPath);
    drawing->PenSetFileName = LocatedPenSet(drawing->PenSetFileName, jobPath);
    drawing->AlignmentSet = true;

    if (drawing->Visible) {
        if (const auto reason = DetectAgain(*drawing, input)) {
            platform::Tell(msg::CannotProcessFile(drawing->FileName + "\n" + *reason));
            return nullptr;
        }
    } else {
        // Nothing opens a drawing that is not to be printed, yet its file is shown all the same.
        graphics::ReadFileStatus(*drawing);
    }
    if (records::IsTiff(drawing->FileFormat))
        graphics::FixExtents(*drawing, false);
    return drawing;
}

void TakeFile(Job& job, JobFile file, const std::string& path)
{
    for (const platform::Message& warning : file.Warnings)
        platform::Tell({warning.number, warning.text + "\n" + path});
    if (!file.Complete)
        job.MarkIncomplete();
    static_cast<JobBlocks&>(job) = std::move(file.Blocks);

    Image* parent = nullptr;
    for (DrawingRecord& record : file.Drawings) {
        const bool isMember = record.IsMember;
        if (!isMember)
            parent = nullptr;
        // The members of a dropped drawing go with it: they do not belong on another sheet.
        std::unique_ptr<Image> drawing;
        if (!isMember || parent)
            drawing = DrawingOfRecord(std::move(record), path, job.Context().Input());

        if (!drawing)
            job.MarkIncomplete();
        else if (isMember)
            job.Insert(std::move(drawing), Place::MemberOf(*parent));
        else
            parent = &job.Insert(std::move(drawing));
    }
}

JobFile ReadInto(const Job& job, const std::string& path)
{
    try {
        return ReadJobFile(path, job);
    } catch (const platform::FormatError&) {
        throw;
    } catch (const platform::Error& failure) {
        throw platform::Error(msg::FailedToOpenDocument(failure.what()), failure.Code());
    }
}

/// Converted files are cleared away at the next start, so the job must name their sources. Only
/// what a pre-processing run has put beside its source lasts.
bool IsStoredAsSource(const Image& drawing, const SaveOptions& options, const JobContext& context)
{
    if (options.FileNamesOnly || options.OutputJobExtension || options.KeepConverted)
        return false;
    return IsConvertedFile(drawing, context) ||
           (!context.Values().General.PreprocessMode && CanConvertAgain(drawing, context));
}

DrawingRecord RecordOfDrawing(const Image& drawing, const SaveOptions& options,
                              const JobContext& context)
{
    DrawingRecord record{drawing.Stored(), drawing.Parent() != nullptr, drawing.ContainerInfo};
    records::StoredImage& stored = record.Drawing;

    if (drawing.FileFormat == FileFormat::TiffIntel && !drawing.RZMFileName.empty()) {
        stored.FileName = drawing.RZMFileName;
        stored.FileFormat = FileFormat::Rzm;
    } else if (drawing.FileFormat == FileFormat::VectorCode &&
               IsStoredAsSource(drawing, options, context)) {
        if (const auto source = ConversionSourceOf(drawing)) {
            stored.FileName = source->path;
            stored.FileFormat = source->format;
        }
    }

    if (options.FileNamesOnly || options.OutputJobExtension) {
        stored.FileName = platform::FileNameOf(stored.FileName);
        stored.PenSetFileName = platform::FileNameOf(stored.PenSetFileName);
    }
    if (options.OutputJobExtension) {
        stored.FileName = platform::WithExtension(stored.FileName, *options.OutputJobExtension);
        stored.XOffset = stored.YOffset = 0;
    }
    return record;
}

} // namespace

void Job::Open(const std::string& path)
{
    Merge(path);
    path_ = platform::AbsolutePath(path);
    modified_ = false;
}

void Job::Merge(const std::string& path)
{
    JobFile file = ReadInto(*this, path);
    fileVersion_ = file.FileVersion;
    TakeFile(*this, std::move(file), platform::AbsolutePath(path));
    modified_ = true;
}

void Job::Save(const std::string& path, const SaveOptions& options)
{
    SaveCopy(path, options);
    path_ = platform::AbsolutePath(path);
    title_.clear();
    modified_ = false;
}

void Job::SaveCopy(const std::string& path, const SaveOptions& options)
{
    JobBlocks blocks = *this;
    blocks.PrinterOptions = options.PrinterOptions;

    std::vector<DrawingRecord> stored;
    for (const Image* drawing : AllDrawings()) {
        if (!options.OutputJobExtension || !drawing->Parent())
            stored.push_back(RecordOfDrawing(*drawing, options, context_));
    }

    try {
        platform::ReplaceFile(path, WriteJobBody(blocks, stored));
    } catch (const platform::Error& failure) {
        throw platform::Error(msg::FailedToSaveDocument(failure.what()), failure.Code());
    }
    expandedFiles_.clear();
}

} // namespace shopfloor::jobs
