// Looks for fixed byte sequences in a file.
#pragma once

#include "imaging/bit_reader.h"

#include <string_view>

namespace imaging {

/// What a CALS file with a TIFF body begins with, and what that body begins with.
inline constexpr std::string_view CalsSignature = "srcdocid:";
inline constexpr std::string_view CalsTiffSignature = "IIN1";

inline bool HasSignature(ByteView data, std::size_t offset, std::string_view signature)
{
    return offset + signature.size() <= data.size() &&
           std::memcmp(data.data() + offset, signature.data(), signature.size()) == 0;
}

} // namespace imaging
