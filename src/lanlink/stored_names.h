// The names under which a station stores a file that another station sends it. Its transfer server
// refuses every other name, and a sending station checks each file of a job against the same rule
// before the first byte goes, so that no station refuses a job half way through.
//
// It lies whole in this header and uses only the platform and the job folders, so that the main
// program, which loads the link by name and does not link it, checks with this very rule.
#pragma once

#include "jobfolders/job_folder.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace lanlink {

/// Why a station does not store a file named `name` (the part of its path after the last "/" or
/// "\"), in words for the operator that follow "it cannot be stored there, because"; none when it
/// does. Names that begin with a dot are taken by no station: the queue neither prints nor moves
/// them, so that they would stay on its disk for good.
[[nodiscard]] inline std::optional<std::string_view> WhyNotStored(std::string_view name)
{
    const auto unfit = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < ' ' || byte == 0x7F || c == '|' || c == '/' || c == '\\';
    };
    if (name.empty())
        return "it has no name";
    if (std::ranges::any_of(name, unfit))
        return R"(its name holds a control character, "|", "/" or "\")";
    if (name.starts_with('.'))
        return "its name begins with a dot, and a queue neither prints nor moves such a file";
    if (platform::IsAbsolutePath(name))
        return "its name begins with a drive letter and a colon";
    if (platform::EqualsNoCase(name, jobfolders::LockFileName) ||
        platform::EqualsNoCase(name, jobfolders::CounterFileName))
        return "the station keeps a file of that name in every job folder for itself";
    return std::nullopt;
}

} // namespace lanlink
