// What the information bar says of a drawing, and of a job that waits in a queue.
#pragma once

#include "shopfloor/jobs/info_text.h"

namespace records {
class Image;
struct JobHeader;
} // namespace records

namespace shopfloor::jobs {

class JobContext;

/// Looks into the drawing's file, and leaves the drawing as it is. What is wrong with the file
/// becomes a line of the text.
[[nodiscard]] InfoText DescribeDrawing(const records::Image& drawing, const JobContext& context);

/// Whose job the station takes it for, in one line: the company, contact, project and order number
/// that its order holds, which are what its sheets are logged and accounted under.
[[nodiscard]] std::string CustomerLine(const records::JobHeader& header);

/// A file that is no readable job gives only its path.
[[nodiscard]] InfoText DescribeJobFile(const std::string& path);

} // namespace shopfloor::jobs
