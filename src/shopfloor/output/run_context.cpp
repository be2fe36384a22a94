#include "shopfloor/output/run_context.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"
#include "plotengine/jdx/jdx_interpreter.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/drawing_checks.h"
#include "shopfloor/shell/station.h"
#include "uistrings/common.h"

namespace shopfloor::output {
namespace {

using records::FileFormat;
using records::Image;

/// As the job's window is titled, so that the logs, the books and the operator name a job alike.
std::string NameOf(const jobs::Job& job)
{
    constexpr std::size_t LongestName = 63;
    const std::string title = job.Title();
    return title.empty() ? msg::Untitled().text
                         : std::string(platform::CutUtf8(title, LongestName));
}

} // namespace

RunContext::RunContext(shell::Station& station, jobs::Job& job, PrintRequest request,
                       std::unique_ptr<PrintDisplay> display)
    : station_(station),
      job_(job),
      request_(std::move(request)),
      options_(request_.options),
      values_(station.Values()),
      jobName_(NameOf(job)),
      patterns_(std::make_shared<records::FillPatternTable>(station.Patterns())),
      monitor_(station, std::move(display)),
      tally_(station, job.Header, jobName_, options_, request_.destination)
{}

RunContext::~RunContext()
{
    for (Image* drawing : job_.AllDrawings()) {
        drawing->SetContainerPage(nullptr);
        drawing->Close();
    }
}

Image& RunContext::ConvertAlone(Image& drawing)
{
    const FileFormat format = drawing.FileFormat;
    const std::string file = drawing.FileName;
    Image* converted = &drawing;
    const ConversionResult result = job_.Context().Input().ConvertImage(converted);
    if (result.ready && graphics::IsRenderedFormat(converted->FileFormat))
        return *converted;

    // Without a format the next run would pass over it, and call the set complete.
    drawing.Close();
    if (drawing.FileFormat == FileFormat::None || drawing.FileFormat == FileFormat::Unknown)
        drawing.FileFormat = format;
    if (result.cancelled) {
        monitor_.Request(StopRequest::Cancel);
        throw platform::Cancelled();
    }
    // As a send says it: the operator has the drawing to look for, not its format.
    if (!platform::FileExists(file))
        throw platform::Error(fmt::format("{} is missing.", file), result.code);
    throw platform::Error(fmt::format("{} cannot be converted for printing.", file), result.code);
}

Image RunContext::Convert(Image& drawing)
{
    Image& converted = ConvertAlone(drawing);
    for (std::size_t index = 0; index < converted.Members().size(); ++index) {
        if (Image& member = *converted.Members()[index]; member.Visible)
            ConvertAlone(member);
    }

    // Its sheet cuts off what lies beyond the paper, which the operator should know of.
    const Image& paper = converted.Parent() ? *converted.Parent() : converted;
    if (auto outside = OutsideOfPaper(converted, paper);
        outside && std::ranges::find(CutDrawings, *outside) == CutDrawings.end()) {
        platform::LogWarning(outside->text);
        CutDrawings.push_back(std::move(*outside));
    }

    Image sheet(converted);
    sheet.SheetNumber = drawing.SheetNumber;
    sheet.Paper34is30 = options_.Paper34is30;
    // The copy keeps the files open for as long as it needs them.
    drawing.Close();
    for (const auto& member : drawing.Members())
        member->Close();
    return sheet;
}

graphics::PageOptions RunContext::PageOptionsFor(const Image& drawing) const
{
    graphics::PageOptions page;
    page.render.patterns = patterns_;
    page.render.oldDither = values_.Print.UseOldPatterns;
    page.render.minimumWidth = request_.minPenWidth.value_or(values_.Print.MinPenWidth);
    page.adjustPens = plotengine::ApplyJdxPens;
    page.open = job_.Context().Input().OpenOptionsFor(drawing);
    page.open.labels = job_.Labels();
    page.open.labels.setNumber = monitor_.Status().setNumber;
    return page;
}

bool IsPrintable(const records::StoredImage& drawing)
{
    using enum FileFormat;
    constexpr FileFormat NoDrawings[] = {None, Unknown, WordPerfectGraphic, OleDocument, Zip};
    return drawing.Visible && drawing.Copies > 0 &&
           std::ranges::find(NoDrawings, drawing.FileFormat) == std::end(NoDrawings);
}

void SetPaperResolution(Image& drawing, int resolution)
{
    const int across = drawing.PaperHorzDPI;
    const int down = drawing.PaperVertDPI;
    drawing.PaperWidth = jobs::Rescaled(drawing.PaperWidth, across, resolution);
    drawing.PaperHeight = jobs::Rescaled(drawing.PaperHeight, down, resolution);
    drawing.PaperMargin = jobs::Rescaled(drawing.PaperMargin, across, resolution);
    drawing.ExtraLength = jobs::Rescaled(drawing.ExtraLength, down, resolution);
    drawing.PaperHorzDPI = drawing.PaperVertDPI = resolution;
    for (const auto& member : drawing.Members())
        SetPaperResolution(*member, resolution);
}

} // namespace shopfloor::output
