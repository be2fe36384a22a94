// The paper sizes on offer: four groups of standard sizes and the shop's own, kept in "size.ini".
#pragma once

#include "records/units.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
class IniFile;
}

namespace shopfloor {

/// In 1/400 inch.
struct DeviceSize {
    int Width = 0;
    int Height = 0;

    bool operator==(const DeviceSize&) const = default;
};

struct PaperSizeEntry {
    double Width = 0; ///< In the entry's own unit.
    double Height = 0;
    bool Metric = false; ///< Millimetres, not inches.
    std::string Name;
    int SizeId = 0; ///< For a standard size, the number of its name's text.

    [[nodiscard]] DeviceSize Device() const;
    /// Such as "ISO A0: 1189 x 841 mm", with the operator's decimal separator.
    [[nodiscard]] std::string Label() const;
    bool operator==(const PaperSizeEntry&) const = default;
};

struct PaperSizeGroup {
    std::vector<PaperSizeEntry> Entries; ///< All landscape.
    bool Active = true;
};

struct PaperMenuItem {
    int Command = 0;
    std::string Label;
};

class PaperSizes {
public:
    static constexpr std::size_t MaxUserSizes = 31;
    static constexpr int FirstMenuCommand = 23000;

    /// All standard sizes and none of the shop's.
    PaperSizes();

    /// Reads "size.ini" and builds the list.
    void LoadPaperSizes();
    /// Writes the groups' switches and the first `MaxUserSizes` user sizes. Throws when it cannot.
    void SavePaperSizes() const;
    /// Rebuilds the list after `Groups` or `UserSizes` were changed.
    void BuildPaperSizeDisplayList();
    /// An id for a new user size; the file remembers at once that it is taken.
    [[nodiscard]] static int NextPaperSizeId();

    /// The sizes of the active groups, then the user sizes.
    [[nodiscard]] const std::vector<PaperSizeEntry>& PaperSizeList() const { return list_; }
    /// The index of exactly this size; a turned one counts only when no other does.
    [[nodiscard]] std::optional<int> FindPaperSize(DeviceSize size) const;
    /// Zero by zero for an index outside the list.
    [[nodiscard]] DeviceSize GetPaperSize(int index) const;

    /// What a combo box offers.
    [[nodiscard]] std::vector<std::string> Labels() const;
    /// What a menu offers, after an item for a size of one's own when that is asked for.
    [[nodiscard]] std::vector<PaperMenuItem> MenuItems(bool withCustom) const;

    std::array<PaperSizeGroup, 4> Groups; ///< ISO A, ISO B, ANSI, architectural.
    std::vector<PaperSizeEntry> UserSizes;

private:
    void LoadStandardSizeFlags();
    void SaveStandardSizeFlags(platform::IniFile& ini) const;
    void ReadCustomPaperSizes();

    std::vector<PaperSizeEntry> list_;
};

/// The first entry that, either way round, is less than `tolerance` (in 1/400 inch) from a size
/// in inches.
[[nodiscard]] std::optional<int> FindPaperSizeWithin(double width, double height,
                                                     std::span<const PaperSizeEntry> entries,
                                                     int tolerance);

/// Such as "36.0 x 24.0 in", with the operator's decimal separator.
[[nodiscard]] std::string FormatPaperSizeLabel(DeviceSize size, records::Units units);

} // namespace shopfloor
