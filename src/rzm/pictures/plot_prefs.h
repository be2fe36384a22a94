// A set of plot preferences and its tagged binary block, "RZM PPF". Other programs keep such a
// block with a container (as the user block "RZMPlotPrefs") and in files; this library builds,
// parses, compares, loads and saves it and gives the values no meaning of its own.
#pragma once

#include "platform/bytes.h"
#include "platform/export.h"

#include <array>
#include <optional>
#include <string>

namespace rzm {

inline constexpr const char* PlotPrefsUserBlockName = "RZMPlotPrefs";

/// The values are named by the tags under which the block holds them.
struct PlotPrefsValues {
    /// The longest text that a field may hold.
    static constexpr std::size_t MaxText = 259;

    bool tag2 = false;
    double tag3 = 1.0;
    double tag4 = 1.0;
    std::int32_t tag5 = 2;
    std::int32_t tag6 = 4;
    std::string tag7;
    std::string tag8;
    std::string tag9;
    std::string tag10;
    std::uint8_t tag15 = 0;
    double tag16 = 0;
    double tag17 = 0;
    bool tag22 = false;
    bool tag23 = false;
    std::array<double, 4> tag24{};

    bool operator==(const PlotPrefsValues&) const = default;
};

class SHOPFLOOR_API CRZMPlotPrefs {
public:
    CRZMPlotPrefs() = default;
    /// Parses the block; an unreadable one leaves the initial values.
    explicit CRZMPlotPrefs(platform::ByteView block);
    CRZMPlotPrefs(const CRZMPlotPrefs&) = default;
    CRZMPlotPrefs& operator=(const CRZMPlotPrefs&) = default;
    virtual ~CRZMPlotPrefs() = default;

    /// Equal values, and equal kept tails (or neither has one).
    bool operator==(const CRZMPlotPrefs&) const = default;

    void InitPlotPrefs();

    /// Reads a field's text (16-bit length, characters). The length; nothing when it is not
    /// below `room`, or the block ends first.
    static std::optional<std::size_t> ReadPPFString(platform::ByteReader& source,
                                                    std::string& target, std::size_t room);
    /// Writes tag, length and text, cut to `PlotPrefsValues::MaxText`; nothing for an empty text.
    /// The bytes written.
    static std::size_t WritePPFString(platform::ByteWriter& target, std::string_view text,
                                      std::uint16_t tag);

    /// Takes the values of a block. Values that it does not hold keep theirs. A block that is
    /// not one, or is damaged, is refused and changes nothing.
    [[nodiscard]] bool SetPlotPrefs(platform::ByteView block);
    [[nodiscard]] std::size_t GetPlotPrefsSize() const;
    [[nodiscard]] platform::Bytes GetPlotPrefs() const;
    /// Writes the block into `buffer`; false, writing nothing, when it does not fit.
    [[nodiscard]] bool GetPlotPrefs(platform::ByteSpan buffer) const;

    [[nodiscard]] bool ReadPlotPrefsFromFile(const std::string& path);
    [[nodiscard]] bool SavePlotPrefsToFile(const std::string& path) const;

    [[nodiscard]] const PlotPrefsValues& Values() const { return values_; }
    PlotPrefsValues& Values() { return values_; }
    /// What followed a field of a later version: its tag and every byte after it.
    [[nodiscard]] const std::optional<platform::Bytes>& Tail() const { return tail_; }

private:
    PlotPrefsValues values_;
    std::optional<platform::Bytes> tail_;
};

} // namespace rzm
