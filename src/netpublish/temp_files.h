// Files that publishing makes for a moment: all in the station's temporary folder, each created
// exclusively under a name of its own, so that no name that a stranger gives can reach another
// file and two files made in one instant never meet.
#pragma once

#include <string>
#include <string_view>

namespace netpublish {

/// A new empty file "<prefix><random><extension>"; NETPUB_E_TMP_PATH raised when none can be made.
std::string CreateTempFile(std::string_view prefix, std::string_view extension = ".tmp");

/// The last component of a name that a stranger gave (after "/" or "\"), or `fallback` when
/// nothing usable remains.
std::string TempFileBaseName(std::string_view name, std::string_view fallback);

/// A new empty file named TempFileBaseName(name, fallback); when that name is taken, a random tag
/// goes in front. NETPUB_E_TMP_PATH raised when none can be made.
std::string CreateNamedTempFile(std::string_view name, std::string_view fallback);

/// Removes a file that publishing made; a file that is gone already is no failure.
void RemoveTempFile(const std::string& path) noexcept;

} // namespace netpublish
