#include "imaging/imagekit/drawing_files.h"

#include "imaging/imagekit/changes.h"
#include "imaging/rasterdecode/detect.h"
#include "platform/error.h"
#include "platform/files.h"

namespace imagekit {
namespace {

std::optional<platform::FileInfo> ReadableFile(const DrawingFile& file)
{
    const auto info = platform::GetFileInfo(file.name.Narrow());
    return info && !info->isFolder && platform::CanReadFile(info->path) ? info : std::nullopt;
}

bool Probe(DrawingFile& file)
{
    const auto info = ReadableFile(file);
    if (!info)
        return false;
    file.size = static_cast<std::uint32_t>(info->size);
    file.modified = platform::ToFileTime(info->modified);
    try {
        file.format =
            imaging::DetectFormat(platform::ReadFileHead(info->path, imaging::DetectionReach));
        return true;
    } catch (const platform::Error&) {
        file.format = records::FileFormat::Unknown;
        return false;
    }
}

} // namespace

bool SetSourceFile(ImageNode& image, const TextArgument& path, const Defaults& defaults)
{
    if (!path.Fits(MaxPathLength))
        return false;
    image = ImageNode(Properties(defaults));
    image.source.name = path.text;
    return path.isNull || Probe(image.source);
}

bool SetResultFile(DrawingFile& file, const TextArgument& path)
{
    if (!path.Fits(MaxPathLength))
        return false;
    file.name = path.text;
    if (!path.isNull)
        Probe(file);
    return true;
}

std::uint32_t SizeOf(DrawingFile& file)
{
    if (file.size == 0) {
        if (const auto info = ReadableFile(file))
            file.size = static_cast<std::uint32_t>(info->size);
    }
    return file.size;
}

} // namespace imagekit
