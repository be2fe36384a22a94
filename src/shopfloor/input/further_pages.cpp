#include "shopfloor/input/further_pages.h"

#include "graphics/drawing/placement.h"
#include "platform/error.h"
#include "shopfloor/input/conversion_context.h"
#include "shopfloor/input/conversion_job.h"

#include <fmt/format.h>

namespace shopfloor {

using records::FileFormat;
using records::Image;

FurtherPages::~FurtherPages()
{
    for (Image* page : pages_)
        platform::Guarded([&] { JobOf(first_)->RemovePage(*page); });
}

bool FurtherPages::Add(std::span<const std::string> paths, const std::string& plotControlFile)
{
    ConversionJob* job = JobOf(first_);
    for (const std::string& path : paths) {
        Image* page =
            job ? job->AddPage(path, pages_.empty() ? first_ : *pages_.back(), plotControlFile)
                : nullptr;
        if (page)
            pages_.push_back(page);
        if (!page || page->FileFormat == FileFormat::None ||
            page->FileFormat == FileFormat::Unknown) {
            TellCannotProcess(first_.FileName,
                              fmt::format("Its page {} cannot be added to the job.", path));
            return false;
        }
        graphics::CopyLayout(first_, *page);
    }
    return true;
}

void FurtherPages::Keep()
{
    for (Image* page : std::exchange(pages_, {}))
        first_.Owner->DrawingChanged(*page);
}

void CopyPaperSize(const records::StoredImage& from, records::StoredImage& to)
{
    to.PaperWidth = from.PaperWidth;
    to.PaperHeight = from.PaperHeight;
}

} // namespace shopfloor
