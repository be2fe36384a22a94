// The file behind a drawing, and the file that it was converted from.
#pragma once

#include "records/image.h"

namespace shopfloor::jobs {

/// Why a job cannot hold the file at `path`, worded for the operator; nothing when it can.
[[nodiscard]] std::optional<std::string> WhyUnusable(const std::string& path);

struct ConversionSource {
    std::string path;
    records::FileFormat format;
};

/// The file that a vector-code drawing was made from, as its converted file names it, whether or
/// not it still exists.
[[nodiscard]] std::optional<ConversionSource> ConvertedFrom(const records::Image& drawing);

/// The same, when that file still exists.
[[nodiscard]] std::optional<ConversionSource> ConversionSourceOf(const records::Image& drawing);

/// The file that the customer gave for a drawing: the one that it was converted from, else its
/// own.
[[nodiscard]] std::string CustomerFileOf(const records::Image& drawing);

/// Makes a converted drawing its source again, so that it is converted anew. False for any other.
bool RevertToSource(records::Image& drawing);

} // namespace shopfloor::jobs
