// The facts about the installation and the machine that a support call asks for: the files of the
// job folder, the drives, the plotter device's program and the system's memory, and the page that
// reports them.
#pragma once

#include "shopfloor/shell/ui/drives.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shopfloor::shell {

struct FileFact {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t modified = 0; ///< Seconds since 1970.
};

struct DriveFact {
    Drive drive;
    /// In kilobytes; 0 for drives other than fixed ones, and when the query fails.
    double totalKb = 0;
    double usedKb = 0;
    double freeKb = 0;
    int freePercent = 0;
};

/// In bytes, as the kernel reports them.
struct MemoryFacts {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    std::uint64_t swapTotal = 0;
    std::uint64_t swapFree = 0;
};

struct SystemFacts {
    std::vector<FileFact> jobFolder;
    /// The partner product's common folder, when the registry names one.
    std::optional<std::vector<FileFact>> commonFolder;
    std::vector<DriveFact> drives;
    /// The program file behind the plotter device; none when no device answers.
    std::optional<FileFact> driver;
    std::string systemName; ///< The kernel's name and release.
    int majorVersion = 0;
    int minorVersion = 0;
    std::string build;
    MemoryFacts memory;
};

/// The entries of a folder other than "." and "..", subfolders too; none when it cannot be read.
[[nodiscard]] std::vector<FileFact> ListFolderFiles(const std::string& folder);
[[nodiscard]] std::vector<DriveFact> CollectDriveFacts();
[[nodiscard]] MemoryFacts ReadMemoryFacts();
[[nodiscard]] SystemFacts CollectSystemFacts(const std::string& jobFolder);

/// Megabytes, whole.
[[nodiscard]] std::uint64_t Megabytes(std::uint64_t bytes);
/// How much of a total is in use, in whole percent.
[[nodiscard]] int PercentInUse(std::uint64_t available, std::uint64_t total);

/// A drive's kind, and for a fixed drive its figures.
[[nodiscard]] std::string DriveKindText(DriveKind kind);
[[nodiscard]] std::string DriveFiguresText(const DriveFact& fact);
/// A file's month, day and year, as the report writes them.
[[nodiscard]] std::string FileDateText(std::int64_t seconds);
/// The system and its memory, over several lines.
[[nodiscard]] std::string SystemText(const SystemFacts& facts);

/// The whole page.
[[nodiscard]] std::string BuildDiagnosticsPage(const SystemFacts& facts);
/// Writes the page whole, or not at all; false when the file cannot be written.
[[nodiscard]] bool WriteDiagnosticsReport(const std::string& path, const std::string& page);

} // namespace shopfloor::shell
