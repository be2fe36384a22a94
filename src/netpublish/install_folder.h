// The folder of web publishing's help book and shared files.
#pragma once

#include <string>
#include <string_view>

namespace netpublish {

/// Where the installer records the folder, in the machine's registry: the value "Common" under
/// CommonFolderKey, else under PartnerFolderKey.
inline constexpr std::string_view CommonFolderKey = R"(Software\Wuq\WZX\Common\)";
inline constexpr std::string_view PartnerFolderKey = R"(Software\Quorrel)";
inline constexpr std::string_view CommonFolderValue = "Common";

/// The recorded folder as a native path, or the station's program folder when neither key names
/// one, so that a station that was never set up still finds its help and its files.
std::string InstallFolder();

} // namespace netpublish
