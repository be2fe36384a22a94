// What web publishing remembers for the user: the last host, user, container and discipline,
// the options, the list column widths and the host and user histories of the login dialog. One
// record per process, in the station registry under SettingsKey of the current user.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace netpublish {

inline constexpr std::string_view SettingsKey = R"(Software\Wuq\WZX\netpub\)";
/// The layout of the partner product that an older installation left, read once for import.
inline constexpr std::string_view PartnerSettingsKey = R"(SOFTWARE\Quorrel\Hollenby\)";
inline constexpr std::string_view PartnerColumnsKey = R"(Software\Quorrel\Hollenby\BatchPublish\)";

inline constexpr std::size_t HistorySize = 10;
inline constexpr std::size_t ColumnCount = 10;
/// The longest stored text, in bytes.
inline constexpr std::size_t LongestSetting = 259;

struct NetPublishSettings {
    std::string lastContainer;
    std::int32_t lastDiscipline = 0;
    std::string lastUser;
    /// Host of the last successful login.
    std::string machineLogin;
    std::int32_t navigationRadio = 0;
    /// Remember the login password.
    bool passCheck = false;
    /// Connect with TLS on port 443.
    bool secureConnection = false;
    /// User of the last successful login.
    std::string userLogin;
    /// Most recent first.
    std::array<std::string, HistorySize> machines;
    std::array<std::string, HistorySize> users;
    /// The installation folder of the common files: the default pen file, the printer list.
    std::string commonFolder;
    bool showThumbnails = false;
    std::string defaultPen;
    bool closeUploadComplete = false;
    std::array<std::int32_t, ColumnCount> columnWidths = {238, 216, 154, 77, 171,
                                                          50,  50,  50,  50, 50};

    bool operator==(const NetPublishSettings&) const = default;
};

/// The process's record, with the defaults until LoadSettings has run.
NetPublishSettings& Settings();

/// Reads the registry into Settings(), importing the partner's layout on the first run and
/// upgrading an older record (which turns the secure connection on). The common folder is
/// InstallFolder(), which falls back on the program folder, so that a station that was never set
/// up has its settings too; the result is then always true.
bool LoadSettings();

/// Writes the record. Empty hosts, and the partner's former default host, are dropped from the
/// host history (also in the record) and the others numbered without gaps; values beyond the
/// last one written are removed, so that dropped entries do not come back.
void SaveSettings(NetPublishSettings& settings);

/// The service host offered when the history lacks it: the value "DefaultServiceHost" under
/// SettingsKey, else DefaultServiceHostName.
inline constexpr std::string_view DefaultServiceHostName = "www.wuqtessary.com";
std::string DefaultServiceHost();
/// The partner product's former default host, which is shown as DefaultServiceHost() and never
/// saved: the value "FormerDefaultHost" under SettingsKey, else FormerDefaultHostName.
inline constexpr std::string_view FormerDefaultHostName = "www.hollenby.com";
std::string FormerDefaultHost();

} // namespace netpublish
