// Scan jobs: a job in a folder of its own into which the print engine scans, with a name pattern
// and a running number that the job's ini file keeps from one session to the next.
#pragma once

#include "platform/messenger.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shopfloor::scan {

inline constexpr std::string_view DefaultScanJobRoot = "C:\\Scans\\";
inline constexpr std::string_view DefaultPattern = "FILE####";
inline constexpr int MostNextNumber = 999'999;

/// What the ini file beside a scan job keeps, in its section [Scan].
struct ScanJobValues {
    std::string pattern = std::string(DefaultPattern);
    int nextNumber = 1;
    bool renameFiles = true;

    bool operator==(const ScanJobValues&) const = default;
};

/// "C:\Scans\Job1\Job1.job" gives "C:\Scans\Job1\Job1.ini".
[[nodiscard]] std::string ScanJobIniPath(const std::string& jobPath);
/// What the file holds, else `defaults`. A pattern longer than the engine can be told is refused,
/// and the default kept.
[[nodiscard]] ScanJobValues ReadScanJobIni(const std::string& iniPath, ScanJobValues defaults);
/// Throws platform::Error.
void WriteScanJobIni(const std::string& iniPath, const ScanJobValues& values);

/// The folder under which scan jobs are made: the setting, else "C:\Scans\", with a backslash.
[[nodiscard]] std::string ScanJobRoot(std::string_view setting);
/// "Job1", or the first of "Job2", "Job3"... whose folder under `root` does not exist.
[[nodiscard]] std::string FirstFreeJobName(const std::string& root);
/// When the folder's last part is the old job name, it follows the new name.
[[nodiscard]] std::string FolderForJobName(const std::string& folder, std::string_view oldName,
                                           std::string_view newName);
/// The file that the next scan goes to: "FOLDER\SCAN0007.???", or "FOLDER\???.???" without
/// renaming.
[[nodiscard]] std::string NextScanFileName(const std::string& folder, const ScanJobValues& values);

/// A file that was moved into the job.
struct MovedScan {
    std::string path;
    bool replaced = false; ///< Another file of that name was there.
};

/// Moves the files scanned already, in the order of the listing, from `scanFolder` into
/// `jobFolder`, named by `values` when they are renamed. `exists` is asked when a name is taken
/// (Yes replaces, No numbers on, Cancel stops); `moved` is told of each file, and gives the number
/// that the next one is to get. A file that cannot be moved is reported and the next one tried.
/// False when the operator cancelled.
bool MoveScannedFiles(const std::string& scanFolder, const std::string& jobFolder,
                      ScanJobValues& values,
                      const std::function<platform::Answer(const std::string& target)>& exists,
                      const std::function<int(const MovedScan& file)>& moved);

} // namespace shopfloor::scan
