// The folders and names of output files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace records {
struct PrinterOptions;
}

namespace graphics {

/// Removes an extension of one to three characters.
[[nodiscard]] std::string StripShortExtension(std::string_view path);

/// The output files of one print run. It sees to it that none replaces a drawing, or the output of
/// another drawing; files of earlier runs are replaced, unless it is told to keep them.
class OutputFiles {
public:
    /// The output folder of the options; with `WriteToQueue` a new numbered folder inside it, made
    /// at the first call. Where that fails the operator is told, and the folder itself is used.
    [[nodiscard]] const std::string& Folder(const records::PrinterOptions& options);

    /// Keeps outputs off a file that the run has yet to read.
    void Protect(const std::string& path);

    /// A queue's folder gathers the sheets of every job that it prints, whoever sent them: there
    /// a sheet takes a free name rather than replace the file of an earlier job.
    void KeepEarlierFiles(bool keep) { keepEarlier_ = keep; }

    /// `wanted`, or else the first free name "STEM_1.EXT", "STEM_2.EXT"... A drawing that comes
    /// again, for another copy or set, gets the name that it had.
    [[nodiscard]] std::string Claim(const std::string& wanted, const std::string& drawingKey);

private:
    struct Claimed {
        std::string drawingKey;
        std::string wanted;
        std::string path;
    };

    [[nodiscard]] bool IsTaken(const std::string& path) const;

    std::string folder_;
    std::vector<std::string> protected_;
    std::vector<Claimed> claimed_;
    bool keepEarlier_ = false;
};

} // namespace graphics
