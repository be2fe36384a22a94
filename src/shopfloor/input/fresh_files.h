// Telling what an outside program has written from what was there before it ran.
#pragma once

#include "platform/files.h"

namespace shopfloor {

/// Made before the program starts.
class FreshFiles {
public:
    explicit FreshFiles(std::string folder);

    /// The files that are new or changed, but for hidden ones. Numbers in names count as numbers:
    /// "2.tif" comes before "10.tif".
    [[nodiscard]] std::vector<platform::FileInfo> List() const;
    /// The path of the one with this name, in whatever letter case.
    [[nodiscard]] std::optional<std::string> Find(std::string_view name) const;
    [[nodiscard]] bool ExistedBefore(std::string_view name) const;

private:
    std::string folder_;
    std::vector<platform::FileInfo> before_;
};

/// Makes the folder that a program is to write into, and gives its native path. Tells message
/// 60132 when there is no such folder afterwards.
[[nodiscard]] std::optional<std::string> ProvideDumpFolder(const std::string& folder);

} // namespace shopfloor
