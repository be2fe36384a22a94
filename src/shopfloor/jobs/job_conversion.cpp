// Converting a job's drawings, and what conversions ask of the job.
#include "shopfloor/input/further_pages.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/jobs/paper_choice.h"
#include "shopfloor/shell/station_services.h"

namespace shopfloor::jobs {
namespace {

using records::FileFormat;
using records::Image;

constexpr std::size_t LargestBatch = 1000;

bool CountsAsWork(FileFormat format)
{
    using enum FileFormat;
    return format == Rzm || format == PostScript || format == Pdf || format == VectorCode;
}

class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;
    ~RaisedFlag() { flag_ = false; }

private:
    bool& flag_;
};

/// One walk over a job. It goes by position, because a conversion adds pages behind its drawing.
class Pass {
public:
    explicit Pass(Job& job) : job_(job), context_(job.Context()), skipping_(context_.Input()) {}

    ConversionPass Run()
    {
        for (std::size_t index = 0; index < job_.Drawings().size() && !Stopped(); ++index) {
            Image& drawing = *job_.Drawings()[index];
            Visit(drawing);
            if (drawing.FileFormat == FileFormat::Rzm)
                continue;
            for (std::size_t member = 0; member < drawing.Members().size() && !Stopped(); ++member)
                Visit(*drawing.Members()[member]);
        }
        if (!Stopped())
            PlotBatch();
        result_.NoneFailed = !failed_ && !Stopped();
        return result_;
    }

private:
    bool Stopped() const { return result_.outcome == ConversionPass::Outcome::Stopped; }

    void Visit(Image& drawing)
    {
        const FileFormat before = drawing.FileFormat;
        result_.HadWork |= CountsAsWork(before);
        if (!drawing.Visible || !context_.Rules().NeedsProcessing(drawing))
            return;
        if (context_.Values().Cad.UseR14 && records::IsCad(before)) {
            batch_.push_back(&drawing);
            if (batch_.size() == LargestBatch)
                PlotBatch();
            return;
        }

        Image* converted = &drawing;
        const ConversionResult conversion = job_.ConvertImage(converted);
        failed_ |= !conversion.ready;
        if (conversion.code == ConversionStopped || conversion.cancelled)
            result_.outcome = ConversionPass::Outcome::Stopped;
        result_.ConvertedAny |= conversion.ready && drawing.FileFormat != before;
        drawing.Close();
    }

    void PlotBatch()
    {
        if (batch_.empty())
            return;
        const bool plotted = context_.Input().WriteTarnixBatchPlotFiles(batch_) == 0;
        (plotted ? result_.ConvertedAny : failed_) = true;
        for (Image* drawing : std::exchange(batch_, {})) {
            drawing->Close();
            job_.DrawingChanged(*drawing);
        }
    }

    Job& job_;
    JobContext& context_;
    InputProcessor::ConvertAllPass skipping_;
    std::vector<Image*> batch_;
    ConversionPass result_;
    bool failed_ = false;
};

} // namespace

ConversionResult Job::ConvertImage(Image*& drawing)
{
    Image& listed = *drawing;
    const ConversionResult result = context_.Input().ConvertImage(drawing);
    DrawingChanged(listed);
    return result;
}

bool Job::ConvertSheet(Image& drawing)
{
    Image& sheet = SheetOf(drawing);
    const auto convert = [this](Image* each) { return ConvertImage(each).ready; };
    if (!convert(&sheet))
        return false;
    if (sheet.FileFormat == FileFormat::Rzm)
        return true;
    for (std::size_t index = 0; index < sheet.Members().size(); ++index) {
        if (Image* member = sheet.Members()[index].get(); member->Visible && !convert(member))
            return false;
    }
    return true;
}

ConversionPass Job::ConvertAllImages()
{
    if (context_.passRunning_)
        return {ConversionPass::Outcome::Busy};
    const RaisedFlag running(context_.passRunning_);
    if (!shell::CheckDiskSpace(context_.Values().Folders.Converted))
        return {ConversionPass::Outcome::NoRoom};
    return Pass(*this).Run();
}

Image* Job::AddPage(const std::string& path, Image& after, const std::string& plotControlFile)
{
    Image* page = AddFileEx(path, Place::After(after), plotControlFile);
    if (!page)
        return nullptr;
    if (const auto source = ConversionSourceOf(*page))
        context_.SourcesOfSeveralPages.insert(source->path);

    // What a ticket has said of a drawing's paper holds for all its pages.
    using records::PaperRule;
    const PaperRule rule = after.PaperRule;
    if (plotControlFile.empty() && (rule == PaperRule::Automatic || rule == PaperRule::Given)) {
        page->PaperRule = rule;
        page->Scale = after.Scale;
        CopyPaperSize(after, *page);
        if (rule == PaperRule::Automatic)
            AutoSelectPaperSize(*page);
    }
    return page;
}

void Job::AutoSelectPaperSize(Image& drawing)
{
    jobs::AutoSelectPaperSize(drawing, context_);
}

void Job::ImportJobTicketFile(const std::string& path)
{
    if (context_.ImportJobTicketFile)
        context_.ImportJobTicketFile(path);
}

graphics::LabelContext Job::Labels() const
{
    return {.job = std::make_shared<records::JobHeader>(Header),
            .jobName = path_.empty() ? Title() : path_,
            .defaults = std::make_shared<records::JobHeader>(context_.Values().Contact)};
}

} // namespace shopfloor::jobs
