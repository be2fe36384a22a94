// The folders and names of output files.
#pragma once

#include "jobfolders/job_folder.h"
#include "platform/files.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace records {
struct PrinterOptions;
}

namespace graphics {

/// Removes an extension of one to three characters.
[[nodiscard]] std::string StripShortExtension(std::string_view path);

/// The output files of one print run. It sees to it that none replaces a drawing, the output of
/// another drawing, or a file that another job wrote: only the files that the same job wrote in
/// its earlier runs may be replaced.
class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    /// Releases the numbered folder, should that not have been done.
    ~OutputFiles();

    /// The output folder of the options; with `WriteToQueue` a new numbered folder inside it, made
    /// at the first call. Where that fails the operator is told, and the folder itself is used.
    /// The numbered folder is locked, so that the queue it lies in takes none of it, until
    /// `ReleaseFolder`: a sheet that takes longer than the queue's polling interval to come out
    /// would otherwise let the queue take the folder with the sheets before it alone.
    [[nodiscard]] const std::string& Folder(const records::PrinterOptions& options);

    /// Once the run's files, the job file last, are written, or the run ended early: the queue may
    /// take the numbered folder, with what came out. One that holds nothing goes. A later call of
    /// `Folder` makes a new one. Throws platform::Error when the lock cannot be removed.
    void ReleaseFolder();

    /// Keeps outputs off a file that the run has yet to read.
    void Protect(const std::string& path);

    /// The files that earlier runs of the same job wrote, as they were when written, which this
    /// run's outputs may replace while they are still those files. Any other file that is there
    /// already is kept, and the output takes a free name.
    void ReplaceOwn(std::vector<platform::FileInfo> earlier) { ownEarlier_ = std::move(earlier); }
    /// The next claims are for a drawing's own variant, written beside it: the wanted name is
    /// made again, whoever wrote it.
    void ReplaceWanted(bool replace) { replaceWanted_ = replace; }

    /// `wanted`, or else the first free name "STEM_1.EXT", "STEM_2.EXT"... A drawing that comes
    /// again, for another copy or set, gets the name that it had. The log names the files of other
    /// jobs that were kept with the name taken instead, and a file of this job's that is replaced.
    [[nodiscard]] std::string Claim(const std::string& wanted, const std::string& drawingKey);

private:
    struct Claimed {
        std::string drawingKey;
        std::string wanted;
        std::string path;
    };

    [[nodiscard]] bool IsTaken(const std::string& path) const;
    [[nodiscard]] bool MayReplace(const std::string& path, const std::string& wanted) const;

    std::string folder_;
    std::optional<jobfolders::JobFolderLock> lock_;
    std::vector<std::string> protected_;
    std::vector<Claimed> claimed_;
    std::vector<platform::FileInfo> ownEarlier_;
    bool replaceWanted_ = false;
};

} // namespace graphics
