// The size of a file as the operator reads it.
#pragma once

#include <cstdint>
#include <string>

namespace records {

/// Such as "812 bytes" or "12.3 MB", with the operator's decimal separator.
[[nodiscard]] std::string FileSizeText(std::uint64_t bytes);

} // namespace records
