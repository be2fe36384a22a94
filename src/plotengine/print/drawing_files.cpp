#include "plotengine/print/drawing_files.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "records/image.h"

#include <filesystem>

namespace plotengine {
namespace {

constexpr std::string_view AreaName = "RZM";

/// By where the path really leads, so that neither ".." nor a link gets a customer's file deleted.
bool IsInTemporaryArea(const std::string& path)
{
    std::error_code failed;
    const auto real = [&](const std::string& name) {
        return failed ? std::string()
                      : std::filesystem::canonical(platform::ResolvePath(name), failed).string();
    };
    const std::string area = platform::JoinPath(real(platform::TempFolder()), AreaName);
    const std::string file = real(path);
    return !failed && platform::StartsWithNoCase(file, area);
}

} // namespace

DrawingFiles::DrawingFiles(const records::Image& drawing) : drawing_(drawing.FileName)
{
    if (drawing.KeepFile || !platform::HasExtension(drawing_, ".tmp") ||
        !platform::StartsWithNoCase(platform::FileNameOf(drawing_), AreaName) ||
        !IsInTemporaryArea(drawing_))
        return;
    temporary_.push_back(drawing_);
    if (IsInTemporaryArea(drawing.PenSetFileName))
        temporary_.push_back(drawing.PenSetFileName);
}

DrawingFiles::~DrawingFiles()
{
    for (const std::string& path : temporary_)
        platform::RemoveFile(path);
    if (discarded_)
        platform::RemoveFile(drawing_);
}

} // namespace plotengine
