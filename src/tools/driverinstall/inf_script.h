// Installing files as an INF script describes them: its class, the folder that each file goes to,
// and a copy that keeps a newer file at the destination. The folders of the script's directory
// numbers lie under the station's Windows folder, so that an installation changes nothing outside
// the station.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace driverinstall {

/// Copy styles of a file installation, by their numbers.
namespace copy {
inline constexpr unsigned Newer = 0x4;               ///< keep a destination that is newer
inline constexpr unsigned SourcePathAbsolute = 0x80; ///< the source root is the file's folder
inline constexpr unsigned NoSkip = 0x400;            ///< the user may not skip the file
} // namespace copy

/// Failures, as the system's codes of setup.
namespace setup_error {
inline constexpr int WrongInfStyle = int(0xE0000100u);
inline constexpr int SectionNotFound = int(0xE0000101u);
inline constexpr int LineNotFound = int(0xE0000102u);
inline constexpr int ClassMismatch = int(0xE0000201u);
} // namespace setup_error

class InfScript {
public:
    /// The script, when it is of the Windows 4 style and, when `className` is given, of that setup
    /// class; else none, with the reason in `error`.
    static std::optional<InfScript> Open(const std::string& path, const char* className,
                                         int& error);

    /// The folder that `file` goes to: that of the copy section that lists it, else the default
    /// one; none when the script names neither.
    [[nodiscard]] std::optional<std::string> DestinationOf(std::string_view file) const;

    const std::string& Path() const { return path_; }

private:
    struct Section {
        std::string name;
        std::vector<std::string> lines; ///< without comments and blank lines
    };

    InfScript(std::string path, std::vector<Section> sections);
    [[nodiscard]] const Section* Find(std::string_view name) const;
    /// The value of `key = value` in a section.
    [[nodiscard]] std::optional<std::string> Value(std::string_view section,
                                                   std::string_view key) const;
    [[nodiscard]] std::optional<std::string> FolderOf(const std::string& entry) const;

    std::string path_;
    std::vector<Section> sections_;
};

/// The folder that stands for a directory number of a script: 10 the Windows folder, 11 its
/// system folder, 12 the drivers' folder, 17 the scripts' folder; none for another number.
[[nodiscard]] std::optional<std::string> FolderOfDirectory(int number);

/// Copies `file` from `sourceRoot` to where the script puts it. With copy::Newer, a destination
/// that was changed later than the source stays, and that counts as done. 0 or the failure's
/// code.
[[nodiscard]] int InstallFile(const InfScript* script, const std::string& sourceRoot,
                              std::string_view file, unsigned style);

} // namespace driverinstall
