// Writes the bands of a scan, whose length is known only at its end, into a file of their own.
#pragma once

#include "graphics/output/forms/raster_file_writer.h"

#include <string>

namespace graphics {

/// A file that cannot be written throws message 62294; nothing of it is left.
class ScanFileWriter {
public:
    /// With `scannerHalves`, a scan at 200 dpi comes from a scanner that counts in 400 dpi: every
    /// width, row size and count of lines given here is twice the real one.
    ScanFileWriter(const std::string& path, RasterFileSpec spec, bool scannerHalves = false);

    void Write(records::BitmapHead band);
    /// Lines beyond `length` are cut off in the header only. Above 0, `imageWidth` narrows a tiled
    /// image in the same way.
    void Finish(int length, int imageWidth = 0);
    /// The bytes written so far.
    [[nodiscard]] std::uint64_t Size() const { return file_->Size(); }

private:
    void Try(auto action) const;

    std::string path_;
    int divisor_;
    std::unique_ptr<Channel> file_;
    std::unique_ptr<RasterFileWriter> writer_;
};

} // namespace graphics
