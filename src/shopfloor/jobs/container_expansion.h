// Taking a layered document of a job apart into member drawings that any program can read.
#pragma once

#include <string>
#include <vector>

namespace records {
class Image;
}

namespace shopfloor::jobs {

class Job;

/// Writes the first page's drawing, its stamps and their pen sets into `folder` (the container's
/// own folder when empty), and adds the drawing and the stamps as members of the container's
/// drawing, laid out like it. The files written are returned and listed in the job's
/// `ExpandedFiles`; none for a container that cannot be opened or that holds only its pictures.
std::vector<std::string> ExpandContainer(Job& job, records::Image& container,
                                         const std::string& folder);

/// The first "<job>_<n>.<ext>" that does not exist, so that saving an expanded job keeps the file
/// that it came from.
std::string NameAfterExpansion(const std::string& jobPath);

} // namespace shopfloor::jobs
