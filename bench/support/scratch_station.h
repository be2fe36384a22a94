// A station folder of its own for a benchmark, made before anything asks for $SHOPFLOOR_HOME and
// removed with everything in it at the end.
#pragma once

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace bench {

class ScratchStation {
public:
    /// `name` begins the folder's name in the temporary folder, so that a left-over one tells
    /// which benchmark made it.
    explicit ScratchStation(std::string_view name)
        : folder_(std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX"))
    {
        if (mkdtemp(folder_.data()) == nullptr)
            throw platform::SystemError("create", folder_, errno);
        setenv("SHOPFLOOR_HOME", folder_.c_str(), 1);
    }
    ScratchStation(const ScratchStation&) = delete;
    ScratchStation& operator=(const ScratchStation&) = delete;
    ~ScratchStation() { platform::RemoveTree(folder_); }

    [[nodiscard]] const std::string& Folder() const { return folder_; }
    [[nodiscard]] std::string Path(std::string_view name) const
    {
        return platform::JoinPath(folder_, name);
    }

private:
    std::string folder_;
};

} // namespace bench
