// Converted files last only until the next start, so a saved job names their sources. That will not
// do for the pages of a PDF file or of a plot of several sheets: their source would bring back all
// of its pages, and none of their settings. Those are kept in a folder beside the job.
#pragma once

#include <string>

namespace records {
class Image;
}

namespace shopfloor::jobs {

class Job;
class JobContext;

/// Whether converting its source anew would give this drawing, and no others.
[[nodiscard]] bool CanConvertAgain(const records::Image& drawing, const JobContext& context);

/// Whether the drawing's file goes when the folder of converted files is emptied.
[[nodiscard]] bool IsConvertedFile(const records::Image& drawing, const JobContext& context);

/// Copies the converted files that cannot be made again into "NAME.pages" beside `jobPath`, and
/// switches their drawings to the copies. Throws when one cannot be copied.
void KeepConvertedPages(Job& job, const std::string& jobPath);

/// Where a kept page is when its folder was moved together with the job; empty for other files.
[[nodiscard]] std::string KeptPageBeside(const std::string& page, const std::string& jobPath);

} // namespace shopfloor::jobs
