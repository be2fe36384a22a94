#include "shopfloor/input/postscript_converter.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/plot_header.h"
#include "platform/text.h"
#include "records/document_pages.h"
#include "shopfloor/input/conversion_job.h"
#include "shopfloor/input/conversion_result.h"
#include "shopfloor/input/fresh_files.h"
#include "shopfloor/input/further_pages.h"
#include "shopfloor/input/postscript_program.h"
#include "shopfloor/input/processing_keys.h"
#include "shopfloor/input/step_watch.h"
#include "uistrings/input.h"

#include <algorithm>

namespace shopfloor {
namespace {

using platform::JoinPath;
using records::Image;
using Kind = PostScriptProgram::Kind;

/// The file as the program can read it: without a plot-control header.
std::string PlainDocument(const std::string& path, const std::string& scratchFolder)
{
    const platform::MappedFile file(path);
    const std::size_t header = platform::PlotControlHeaderLength(file.Data());
    if (header == 0)
        return platform::AbsolutePath(path);
    const std::string copy = JoinPath(scratchFolder, ".document");
    platform::ReplaceFile(copy, file.Data().subspan(header));
    return copy;
}

/// What the error file reports, if anything. It is deleted.
std::optional<std::string> TakeErrorReport(const std::string& folder)
{
    constexpr std::string_view Opening = "%%[ ";
    constexpr std::size_t ClosingSize = 3;
    const std::string path = JoinPath(folder, PostScriptErrorFile);
    if (!platform::FileExists(path))
        return std::nullopt;
    const std::string text = platform::ReadTextFile(path);
    platform::RemoveFile(path);
    if (!text.starts_with("%%[ Error"))
        return std::nullopt;
    const std::string line = platform::Lines(text).front();
    return line.substr(Opening.size(), line.size() - Opening.size() - ClosingSize);
}

/// Why the run cannot be trusted, if it cannot.
std::optional<std::string> FaultOf(const platform::RunResult& run, Kind kind)
{
    const auto lines = platform::Lines(run.output + "\n" + run.errorOutput);
    const auto firstWith = [&](std::string_view mark) -> std::optional<std::string> {
        const auto line = std::ranges::find_if(
            lines, [&](const std::string& text) { return text.find(mark) != std::string::npos; });
        return line == lines.end()
                   ? std::nullopt
                   : std::optional(fmt::format(
                         "{:.200}", platform::DecodeStoredText(platform::Trim(*line, " *"))));
    };
    if (!run.Succeeded())
        return firstWith("Error").value_or(
            fmt::format("The converter ended with code {}.", run.exitCode));
    // Ghostscript goes on past a PDF page that it cannot draw, and still ends with code 0.
    return kind == Kind::Ghostscript ? firstWith("**** Error") : std::nullopt;
}

std::vector<std::string> PagesAmong(const FreshFiles& fresh, Kind kind)
{
    std::vector<std::string> pages;
    for (const platform::FileInfo& file : fresh.List()) {
        if (file.size == 0 && kind == Kind::PostScript3)
            break;
        pages.push_back(file.path);
    }
    return pages;
}

/// The pages under their final names, STEM_P1.TIF and on. Without Keep they are deleted.
class PageFiles {
public:
    PageFiles() = default;
    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;
    ~PageFiles() { std::ranges::for_each(paths_, platform::RemoveFile); }

    /// A stem that another document's pages have gets a number.
    void Store(std::span<const std::string> pages, const std::string& folder,
               const std::string& stem)
    {
        const auto lock = platform::FileLock::OnFolder(folder);
        std::string series = stem;
        const auto pathOf = [&](std::size_t index) {
            return JoinPath(folder, records::PageFileName(series, index + 1));
        };
        for (std::size_t index = 0, attempt = 0; index < pages.size();) {
            if (platform::GetFileInfo(pathOf(index++))) {
                series = fmt::format("{}_{}", stem, ++attempt);
                index = 0;
            }
        }
        for (const std::string& page : pages) {
            const std::string path = pathOf(paths_.size());
            platform::MoveFile(page, path, platform::IfExists::Fail);
            paths_.push_back(path);
        }
    }

    [[nodiscard]] std::span<const std::string> Paths() const { return paths_; }
    void Keep() { paths_.clear(); }

private:
    std::vector<std::string> paths_;
};

/// Runs the program and stores its pages. False when it failed; the operator has then been told.
bool Rasterise(ConversionContext& context, const PostScriptProgram& program, const Image& drawing,
               const std::string& dump, PageFiles& pages)
{
    const auto scratch = platform::TemporaryPath::NewFolder(dump);
    const std::string folder = program.GetKind() == Kind::Other ? dump : scratch.Path();
    const auto command =
        program.CommandFor(drawing, PlainDocument(drawing.FileName, scratch.Path()), folder);
    platform::RemoveFile(JoinPath(folder, PostScriptErrorFile));
    const FreshFiles fresh(folder);

    platform::RunResult run;
    try {
        run = StepWatch(context, {ConversionKind::PostScript, drawing.FileName, dump}).Run(command);
    } catch (const platform::Error& failure) {
        TellCannotProcess(command.program, failure.what());
        return false;
    }
    auto fault = TakeErrorReport(folder);
    if (context.cancelled)
        return false;

    const std::vector<std::string> written = PagesAmong(fresh, program.GetKind());
    if (!fault)
        fault = FaultOf(run, program.GetKind());
    if (!fault && written.empty())
        fault = "The file has no pages.";
    if (fault) {
        const platform::Message failed = msg::PostScriptFailed;
        platform::Show({.message = {failed.number, fmt::format("{}\n{}", drawing.FileName, *fault)},
                        .icon = platform::Icon::Warning,
                        .caption = failed.text});
        return false;
    }
    pages.Store(written, dump, platform::StemOf(drawing.FileName));
    return true;
}

} // namespace

int RunPostScriptConverter(ConversionContext& context, Image& drawing)
{
    const auto program = PostScriptProgram::Choose(context);
    if (!program)
        return NothingConverted;
    const auto dump = ProvideDumpFolder(context.settings.GetSettingString(
        ProcessingKey(records::FileFormat::PostScript, "POSTSCRIPTDUMP")));
    if (!dump)
        return NothingConverted;

    // The pages are the customer's document for the books, not files of this station's.
    const std::string document =
        drawing.SourceDocument.empty() ? drawing.FileName : drawing.SourceDocument;
    PageFiles files;
    FurtherPages further(drawing);
    if (!Rasterise(context, *program, drawing, *dump, files) ||
        !further.Add(files.Paths().subspan(1)))
        return ConversionStopped;
    if (!context.AdoptConvertedFile(drawing, files.Paths().front()))
        return NothingConverted;
    files.Keep();
    drawing.SourceDocument = document;

    const bool fitted = !drawing.HasFixedScale();
    const bool scaled = program->AppliesScale(drawing);
    for (Image* page : further.Pages()) {
        if (fitted)
            CopyPaperSize(drawing, *page);
        if (fitted || scaled)
            page->Scale = fitted ? 0.0 : 1.0;
        if (scaled && !fitted && page->PaperRule == records::PaperRule::Automatic)
            JobOf(drawing)->AutoSelectPaperSize(*page);
        page->Preprocessed = drawing.Preprocessed;
        page->SourceDocument = document;
    }
    if (!further.Pages().empty())
        CopyPaperSize(*further.Pages().front(), drawing);
    further.Keep();

    drawing.Rasterise = true;
    if (scaled)
        drawing.Scale = 1.0;
    return Converted;
}

} // namespace shopfloor
