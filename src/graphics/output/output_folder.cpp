#include "graphics/output/output_folder.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/printer_options.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <utility>

namespace graphics {

std::string StripShortExtension(std::string_view path)
{
    constexpr std::size_t LongestExtension = 3;
    const std::size_t dot = path.find_last_of("./\\:");
    if (dot == std::string_view::npos || dot == 0 || path[dot] != '.')
        return std::string(path);
    const std::size_t length = path.size() - dot - 1;
    return std::string(length >= 1 && length <= LongestExtension ? path.substr(0, dot) : path);
}

const std::string& OutputFiles::Folder(const records::PrinterOptions& options)
{
    if (!folder_.empty())
        return folder_;
    if (options.CalsOutDirectory.empty())
        throw platform::Error("No folder is chosen for this output. Choose one in its properties.");
    // Made silently, it would hide the output where nobody looks.
    if (const auto why = platform::WhyNotAFolder(options.CalsOutDirectory))
        throw platform::Error(*why + " Choose another folder in the output's properties.");
    platform::CreateFolders(options.CalsOutDirectory);
    folder_ = options.CalsOutDirectory;
    if (options.WriteToQueue && options.CalsOutMode == records::OutputMode::File) {
        try {
            const std::string made = jobfolders::CreateNumberedJobFolder(folder_);
            try {
                // New folders are never ready in the scan that first sees them, so the queue finds
                // the lock before it would take the folder.
                lock_.emplace(made);
            } catch (const platform::Error&) {
                platform::RemoveEmptyFolder(made);
                throw;
            }
            folder_ = made;
        } catch (const platform::Error& error) {
            platform::Tell(error.what());
        }
    }
    return folder_;
}

OutputFiles::~OutputFiles()
{
    platform::Guarded([&] { ReleaseFolder(); });
}

void OutputFiles::ReleaseFolder()
{
    if (!lock_)
        return;
    const std::string folder = std::exchange(folder_, {});
    std::optional<jobfolders::JobFolderLock> lock = std::move(lock_);
    lock_.reset();
    lock->Release();
    platform::RemoveEmptyFolder(folder);
}

void OutputFiles::Protect(const std::string& path)
{
    if (!path.empty() && std::ranges::find(protected_, path) == protected_.end())
        protected_.push_back(path);
}

std::string OutputFiles::Claim(const std::string& wanted, const std::string& drawingKey)
{
    for (const Claimed& claim : claimed_) {
        if (claim.drawingKey == drawingKey && claim.wanted == wanted)
            return claim.path;
    }
    std::vector<std::string> kept;
    const std::string path = platform::FirstFreeName(wanted, [&](const std::string& name) {
        if (IsTaken(name))
            return true;
        if (!platform::FileExists(name) || MayReplace(name, wanted))
            return false;
        kept.push_back(name);
        return true;
    });
    // The drawing's own variant is made again whoever wrote it, and goes without a word.
    const bool replacesOwn = platform::FileExists(path) && !(replaceWanted_ && path == wanted);
    if (!kept.empty()) {
        platform::LogInfo(
            fmt::format("{} {} kept, as this job did not write {}; this job's file is "
                        "{}{}.",
                        fmt::join(kept, ", "), kept.size() == 1 ? "is" : "are",
                        kept.size() == 1 ? "it" : "them", path,
                        replacesOwn ? ", which it wrote before and now replaces" : ""));
    } else if (replacesOwn) {
        platform::LogInfo(fmt::format("{} is replaced, as this job wrote it before.", path));
    }
    claimed_.push_back({drawingKey, wanted, path});
    return path;
}

bool OutputFiles::MayReplace(const std::string& path, const std::string& wanted) const
{
    // A drawing's own variant is made again under its one name, never under a name made up.
    if (replaceWanted_ && path == wanted)
        return true;
    // The same name is not enough: the job's sheet may have been taken away since, and another
    // job's sheet put there under its name.
    const std::optional<platform::FileInfo> now = platform::GetFileInfo(path);
    return now && std::ranges::find(ownEarlier_, *now) != ownEarlier_.end();
}

bool OutputFiles::IsTaken(const std::string& path) const
{
    const auto same = [&](const std::string& other) { return platform::SamePath(path, other); };
    const auto claims = [&](const Claimed& claim) {
        return platform::EqualsNoCase(claim.path, path);
    };
    if (std::ranges::any_of(claimed_, claims))
        return true;
    return platform::FileExists(path) && (std::ranges::any_of(protected_, same) ||
                                          std::ranges::any_of(claimed_, same, &Claimed::path));
}

} // namespace graphics
