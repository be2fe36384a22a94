#include "plugins/hpgl/plot_files.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "plugins/converter/converter.h"

#include <fmt/format.h>
#include <stdexcept>

namespace plugins::hpgl {
namespace {

constexpr std::size_t MostPages = 99;

} // namespace

PlotFiles::~PlotFiles()
{
    for (const auto& page : pages_)
        platform::RemoveFile(page);
}

imaging::CodeSink& PlotFiles::BeginPlot()
{
    if (!first_)
        return first_.emplace(firstPath_);
    if (pages_.size() == MostPages)
        throw platform::FormatError(
            fmt::format("The file holds more than {} plots.", MostPages + 1));
    if (pages_.empty())
        ReserveSeries();
    pages_.push_back(PagePath(pages_.size() + 1));
    return page_.emplace(pages_.back());
}

void PlotFiles::EndPlot()
{
    if (!page_) {
        firstIsWhole_ = true;
        return;
    }
    page_->Commit();
    page_.reset();
}

std::string PlotFiles::Keep()
{
    if (!firstIsWhole_)
        throw std::logic_error("a conversion that drew nothing has no file to keep");
    first_->Commit();
    const auto pages = std::exchange(pages_, {});
    return pages.empty() ? firstPath_ : pages.back();
}

std::string PlotFiles::PagePath(std::size_t number) const
{
    return fmt::format("{}.P{:02}", seriesStem_, number);
}

/// Whoever creates page 1 of a name that has no pages owns the whole series.
void PlotFiles::ReserveSeries()
{
    const std::string stem = platform::WithExtension(firstPath_, "");
    for (int attempt = 0;; ++attempt) {
        seriesStem_ = attempt == 0 ? stem : fmt::format("{}_{}", stem, attempt);
        if (PagePath(1).size() >= ConverterPathSize)
            throw platform::Error(fmt::format("The name {} is too long.", PagePath(1)));
        bool taken = false;
        for (std::size_t page = 1; page <= MostPages && !taken; ++page)
            taken = platform::GetFileInfo(PagePath(page)).has_value();
        if (taken)
            continue;
        try {
            platform::File(PagePath(1), platform::OpenMode::CreateNew).Close();
            return;
        } catch (const platform::Error&) {
            if (!platform::FileExists(PagePath(1)))
                throw;
        }
    }
}

} // namespace plugins::hpgl
