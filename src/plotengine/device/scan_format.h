// The files that scanned sheets become, and how they are named.
#pragma once

#include "graphics/output/encode/compression.h"

#include <string>
#include <string_view>

namespace plotengine {

/// The numbers are those of the accounting record and of the scan settings' file format.
enum class ScanFormat { Cals = 0, TiffGroup4 = 1, TiffGroup3 = 2, TiffPackBits = 3, TiffPlain = 4 };

[[nodiscard]] graphics::Compression CompressionOf(ScanFormat format);
[[nodiscard]] const char* ExtensionOf(ScanFormat format);
[[nodiscard]] std::string_view NameOf(ScanFormat format);

/// A name pattern such as "FILE####", split at its first run of "#". Everything else in it is
/// plain text, "%" included.
struct ScanNamePattern {
    explicit ScanNamePattern(std::string_view pattern);

    /// The prefix, `number` with at least `digits` digits, and the suffix; the prefix alone when
    /// the pattern has no "#".
    [[nodiscard]] std::string Name(int number) const;

    std::string prefix;
    int digits = 0;
    std::string suffix;
};

/// `pattern` with `number` in place of its first run of "#", and the format's extension.
[[nodiscard]] std::string ScanFileName(std::string_view pattern, int number, ScanFormat format);

} // namespace plotengine
