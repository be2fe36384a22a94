// The files of a queued drawing that were made only to be printed.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace records {
class Image;
}

namespace plotengine {

/// Shared by all who may yet read the drawing; the last of them deletes the files.
class DrawingFiles {
public:
    /// A page taken out of a layered document is such a file, and so is its pen set.
    explicit DrawingFiles(const records::Image& drawing);
    DrawingFiles(const DrawingFiles&) = delete;
    DrawingFiles& operator=(const DrawingFiles&) = delete;
    ~DrawingFiles();

    /// The drawing's own file is to go wherever it lies: a scan whose copies have all come out.
    void Discard() { discarded_ = true; }

private:
    std::string drawing_;
    std::vector<std::string> temporary_;
    std::atomic<bool> discarded_ = false;
};

} // namespace plotengine
