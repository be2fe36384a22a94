// Band files: rendered bands wait on disk, run-length packed, until the plotter takes them.
#pragma once

#include "platform/bytes.h"
#include "platform/file.h"
#include "records/group4_runs.h"

#include <string>

namespace graphics {

/// What a run repeats. Printing uses bytes.
enum class BandUnit { Byte, Word };

/// The content of the band file of `band`.
[[nodiscard]] platform::Bytes PackBand(const records::BitmapHead& band,
                                       BandUnit unit = BandUnit::Byte);

/// Unpacks a band file into the rows of `room`, and returns those that it filled. Throws
/// FormatError when the file is damaged, or its rows are not of the room's size or too many.
records::BitmapHead UnpackBand(platform::ByteView file, const records::BitmapHead& room,
                               BandUnit unit = BandUnit::Byte);

/// The band files of one drawing, in a folder of their own that goes with this object.
class BandSpool {
public:
    /// The folder is made inside `parent`; by default in the station's temporary folder.
    explicit BandSpool(const std::string& parent = {});

    void WriteBandToDisk(const records::BitmapHead& band, int number,
                         BandUnit unit = BandUnit::Byte) const;
    /// As `UnpackBand`; then deletes the file.
    records::BitmapHead ReadBandFromDisk(const records::BitmapHead& room, int number,
                                         BandUnit unit = BandUnit::Byte) const;

    [[nodiscard]] std::string PathOf(int number) const;

private:
    platform::TemporaryPath folder_;
};

} // namespace graphics
