#include "shopfloor/import/problems.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "shopfloor/jobs/job.h"

#include <fmt/format.h>

namespace shopfloor::importing {

void Problems::Add(const std::string& problem)
{
    platform::Tell(fmt::format("Job ticket {}:\n{}", ticketPath_, problem));
    if (first_.empty())
        first_ = problem;
}

bool Problems::Attempt(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const platform::Error& failure) {
        Add(failure.what());
        return false;
    }
}

records::Image& AddPrintableFile(jobs::Job& job, const std::string& path)
{
    records::Image* drawing = job.AddFile(path);
    // Tickets do not nest: one that names itself would make jobs without end.
    if (drawing && drawing->FileFormat == records::FileFormat::KeywordTicket)
        drawing->Visible = false;
    if (!drawing || !drawing->Visible)
        throw platform::Error(fmt::format("{} is no drawing that can be printed.", path));
    return *drawing;
}

} // namespace shopfloor::importing
