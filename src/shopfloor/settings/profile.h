// How flags and lengths are written in ini files: the program's profile, queue files and tickets.
#pragma once

#include "platform/ini_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace shopfloor {

/// The program's own profile, in the Windows folder.
inline const std::string ProgramProfile = "Job.ini";

/// The number that `text` begins with; none when it begins with something else.
[[nodiscard]] std::optional<double> ParseLeadingNumber(std::string_view text);

/// As above, in inches: a number above 200 is taken as millimetres.
[[nodiscard]] std::optional<double> ParseLengthToInches(std::string_view text);

/// Three decimals that `ParseLengthToInches` reads back: in millimetres above 200 inches.
[[nodiscard]] std::string FormatLength(double inches);

/// A "Y" as first or second character is true, else an "N" there is false, else the fallback. So
/// "true" and "1" give the fallback, and "ON" is false.
[[nodiscard]] bool ReadProfileYesNo(const platform::IniFile& ini, std::string_view section,
                                    std::string_view entry, bool fallback);
void WriteProfileYesNo(platform::IniFile& ini, std::string_view section, std::string_view entry,
                       bool flag);

/// Reads a section of a job ticket, and writes into it the entries that it lacks. A missing entry
/// gives the default or, with `keepCurrent`, leaves the value as it is.
class TicketSection {
public:
    TicketSection(platform::IniFile& ticket, std::string section, bool keepCurrent);

    /// `size` is that of the value's stored field, its zero included.
    void ReadProfileStringOrInit(std::string_view entry, std::string_view fallback,
                                 std::string& value, std::size_t size);
    /// -999 counts as missing. The ticket is given the default even with `keepCurrent`.
    void ReadProfileIntOrInit(std::string_view entry, int fallback, int& value);
    /// Here an "N" outweighs a "Y", and any other text leaves the flag alone.
    void ReadProfileYesNoOrInit(std::string_view entry, bool fallback, bool& flag);
    /// A text without a number leaves the value alone, for both.
    void ReadProfileLengthOrInit(std::string_view entry, double fallback, double& inches);
    void ReadProfileRealOrInit(std::string_view entry, double fallback, double& value);

private:
    /// The entry's text, after adding a missing one; none when the value is to be kept.
    std::optional<std::string> TextOrInit(std::string_view entry, std::string_view fallback,
                                          std::string_view current);

    platform::IniFile& ticket_;
    std::string section_;
    bool keepCurrent_;
};

} // namespace shopfloor
