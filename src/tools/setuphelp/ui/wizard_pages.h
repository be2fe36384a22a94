// The installer's wizard pages. Each is a modal dialog without an owner, on top of the others; it
// shows what the installer passes, and its buttons end it with the codes that the installer's
// script expects. A Browse button only says which folder to choose: the installer chooses it and
// shows the page again.
#pragma once

#include <array>
#include <string>

namespace setuphelp {

/// The product that the folder pages name.
inline constexpr const char* ProductName = "Plovi Desk";

/// 0 Next, 1 to 4 Browse for that folder, 5 Cancel, 6 Back. The fourth Browse button is off with
/// `fixedCommonPath`.
[[nodiscard]] int ShowFolderLocations(const std::array<std::string, 4>& folders,
                                      bool fixedCommonPath);

/// 0 Next, 1 Browse for the job program's folder, 4 Browse for the common path, 5 Cancel, 6 Back.
[[nodiscard]] int ShowNetworkFolderLocations(const std::array<std::string, 2>& folders,
                                             bool fixedCommonPath);

struct OtherSettings {
    int units = 1;         ///< 1 U.S., 2 metric
    int shortcutPlace = 1; ///< 1 personal, 2 all users
    int driver = 1;
    int foldingColumn = 0;
    int desktopShortcut = 0; ///< in: the box may be checked; out: it was
};

/// 0 Next, with `settings` as chosen; 1 Back; 2 Cancel, with `settings` as they were.
[[nodiscard]] int ShowOtherInstallSettings(OtherSettings& settings, bool shortcutChoice);

struct SystemFindings {
    int operatingSystem = 0;
    int servicePack = 0;
    int memoryKilobytes = 0;
    bool ftpMissing = false;
    std::string product;
    std::string productSuffix;
};

/// 1 Continue, 2 Exit.
[[nodiscard]] int ShowSystemConfig(const SystemFindings& findings);

} // namespace setuphelp
