#include "shopfloor/jobs/kept_pages.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job.h"

#include <map>

namespace shopfloor::jobs {
namespace {

using platform::FileNameOf;
using platform::FolderOf;
using platform::JoinPath;
using records::Image;

constexpr std::string_view FolderExtension = ".pages";

bool IsKeptPage(const std::string& path)
{
    return platform::HasExtension(FolderOf(path), FolderExtension);
}

std::string CopyInto(const std::string& folder, const std::string& file)
{
    platform::CreateFolders(folder);
    std::string copy = platform::FirstFreeName(
        JoinPath(folder, FileNameOf(file)), [](auto& path) { return platform::FileExists(path); });
    platform::CopyFile(file, copy, platform::IfExists::Fail);
    return copy;
}

} // namespace

bool CanConvertAgain(const Image& drawing, const JobContext& context)
{
    const auto source = ConversionSourceOf(drawing);
    return source && !IsKeptPage(drawing.FileName) &&
           !context.SourcesOfSeveralPages.contains(source->path);
}

bool IsConvertedFile(const Image& drawing, const JobContext& context)
{
    const std::string folder = platform::AbsolutePath(context.Values().Folders.Converted);
    return platform::AbsolutePath(drawing.FileName)
        .starts_with(platform::WithoutTrailingSeparator(folder) + '/');
}

void KeepConvertedPages(Job& job, const std::string& jobPath)
{
    const std::string folder =
        platform::WithExtension(platform::AbsolutePath(jobPath), FolderExtension);
    std::map<std::string, std::string> copies;
    for (Image* drawing : job.AllDrawings()) {
        if (!IsConvertedFile(*drawing, job.Context()) || IsKeptPage(drawing->FileName) ||
            CanConvertAgain(*drawing, job.Context()) || !platform::FileExists(drawing->FileName))
            continue;
        const std::string file = drawing->FileName;
        if (!copies.contains(file))
            copies.emplace(file, CopyInto(folder, file));
        drawing->Close();
        drawing->FileName = copies.at(file);
        job.DrawingChanged(*drawing);
    }
}

std::string KeptPageBeside(const std::string& page, const std::string& jobPath)
{
    if (!IsKeptPage(page))
        return {};
    return JoinPath(JoinPath(FolderOf(jobPath), FileNameOf(FolderOf(page))), FileNameOf(page));
}

} // namespace shopfloor::jobs
