// The "DDEFileImage" item: the settings of one drawing as DDE clients read and write them.
#pragma once

#include "records/stored_image.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace shopfloor::shell {

inline constexpr const char* DdeFileImageItem = "DDEFileImage";

std::vector<std::uint8_t> EncodeDdeFileImage(const records::StoredImage& drawing);

// Both throw platform::FormatError for a record that is short or has an unterminated path.

/// The path of the drawing that a record is about.
std::string DdeFileImagePath(std::span<const std::uint8_t> record);
/// `drawing` with the record's settings.
records::StoredImage ApplyDdeFileImage(std::span<const std::uint8_t> record,
                                       const records::StoredImage& drawing);

} // namespace shopfloor::shell
