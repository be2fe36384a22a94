// What the installation support library does for the installer: it finds a running main program
// and the CAD product's font folder, tells whether a class is registered, tells the station's
// programs that the installation moved, installs the driver's INF script, and writes network
// shares.
//
// Drive letters stand for the station's drive folders; the Windows drive is C. Nothing is
// written outside the station folder: a share is only its value in the station's registry.
#pragma once

#include "platform/bytes.h"

#include <string>
#include <string_view>
#include <vector>

namespace setuphelp {

/// Whether a main program's window runs on the station: it carries the main frame's tag.
[[nodiscard]] bool FindMainProgram();

/// The caller's buffer for the font folder holds this many bytes with the final zero; a folder
/// that does not fit is not taken.
inline constexpr std::size_t FolderBufferSize = 260;

enum class FontFolderResult : int {
    Found = 0,
    NoWindowsFolder = 1,
    NotFoundOnWindowsDrive = 2, ///< and the second drive is the Windows drive
    NotFound = 3,
};
inline constexpr char WindowsDrive = 'C';

/// The CAD product's font folder, from its settings or by a search of the Windows drive and then
/// of `secondDrive`.
[[nodiscard]] FontFolderResult FindFontFolder(char secondDrive, std::string& folder);

/// Whether a class of that ProgID is registered.
[[nodiscard]] bool IsClassRegistered(std::string_view progId);

/// Tells every tagged window of the station that the environment changed. False when one did not
/// answer in five seconds.
[[nodiscard]] bool PropagateInstallPathChange();

/// Installs the driver's script "qyv2000.inf" from the current folder among the station's
/// scripts. 0 or the failure's code.
[[nodiscard]] int RunInfInstallScript();

inline constexpr std::string_view SharesKey =
    R"(System\CurrentControlSet\Services\LanmanServer\Shares)";

/// The stored forms of a share: the newer one a list of texts (wide texts where the server keeps
/// them), the older one 8-bit texts in a binary value.
[[nodiscard]] std::vector<std::string> Win2000ShareValue(std::string_view path);
[[nodiscard]] platform::Bytes NtShareValue(std::string_view path);

/// 0 done, 1 no name, 2 a path under three characters, 4 a path longer than 260 characters, 5 the
/// registry may not be changed, 6 the value was not written.
[[nodiscard]] int SetWin2000Share(std::string_view name, std::string_view path);
/// 0 done, 2 the registry may not be changed or the value was not written.
[[nodiscard]] int SetNtShare(std::string_view name, std::string_view path);

} // namespace setuphelp
