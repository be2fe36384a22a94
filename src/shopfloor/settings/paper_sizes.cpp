#include "shopfloor/settings/paper_sizes.h"

#include "platform/error.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "uistrings/platform_ui.h"
#include "uistrings/shopfloor_settings.h"

#include <algorithm>
#include <cmath>

namespace shopfloor {

namespace {

using platform::IniFile;
using records::BaseDpi;
using records::MillimetresPerInch;

const std::string SizeFile = "size.ini";
constexpr std::string_view StandardSection = "STD_PAPER_SIZES";
constexpr std::string_view UserSection = "PAPER_SIZES";
constexpr std::string_view NextIdEntry = "LAST_ID_GENERATED";
constexpr std::size_t LongestName = 99;
constexpr int NoId = -1;
constexpr double InchesPerMillimetre = 1 / MillimetresPerInch;

PaperSizeEntry Standard(uistrings::Text<0> name, double width, double height, bool metric)
{
    return {width, height, metric, std::string(name.wording), static_cast<int>(name.number)};
}

PaperSizeEntry Millimetres(uistrings::Text<0> name, double width, double height)
{
    return Standard(name, width, height, true);
}

PaperSizeEntry Inches(uistrings::Text<0> name, double width, double height)
{
    return Standard(name, width, height, false);
}

std::string ActiveEntry(std::size_t group)
{
    return fmt::format("SIZE_{}_ACTIVE", "ABCD"[group]);
}

/// Towards zero, and within range whatever number the file held.
int Truncate(double value)
{
    constexpr double Limit = 1e9;
    return static_cast<int>(std::clamp(value, -Limit, Limit));
}

template <class Range, class Test>
std::optional<int> IndexWhere(const Range& range, Test test)
{
    const auto found = std::ranges::find_if(range, test);
    return found == range.end() ? std::nullopt
                                : std::optional(static_cast<int>(found - range.begin()));
}

} // namespace

DeviceSize PaperSizeEntry::Device() const
{
    const double toInches = Metric ? InchesPerMillimetre : 1;
    return {Truncate(Width * BaseDpi * toInches), Truncate(Height * BaseDpi * toInches)};
}

std::string PaperSizeEntry::Label() const
{
    if (Metric)
        return fmt::format("{}: {:3.0f} x {:3.0f} {}", Name, Width, Height,
                           msg::MillimetreUnit.wording);
    return fmt::format("{}: {} x {} {}", Name, platform::LocalNumber(Width, 1),
                       platform::LocalNumber(Height, 1), msg::InchUnit.wording);
}

PaperSizes::PaperSizes()
{
    Groups[0].Entries = {
        Millimetres(msg::PaperIsoA0, 1189, 841), Millimetres(msg::PaperIsoA1, 841, 594),
        Millimetres(msg::PaperIsoA2, 594, 420), Millimetres(msg::PaperIsoA3, 420, 297),
        Millimetres(msg::PaperIsoA4, 297, 210)};
    Groups[1].Entries = {
        Millimetres(msg::PaperIsoB1, 1000, 707), Millimetres(msg::PaperIsoB2, 707, 500),
        Millimetres(msg::PaperIsoB3, 500, 353), Millimetres(msg::PaperIsoB4, 353, 250)};
    Groups[2].Entries = {Inches(msg::PaperAnsiA, 11, 8.5), Inches(msg::PaperAnsiB, 17, 11),
                         Inches(msg::PaperAnsiC, 22, 17), Inches(msg::PaperAnsiD, 34, 22),
                         Inches(msg::PaperAnsiE, 44, 34)};
    Groups[3].Entries = {Inches(msg::PaperArchA, 12, 9),   Inches(msg::PaperArchB, 18, 12),
                         Inches(msg::PaperArchC, 24, 18),  Inches(msg::PaperArchD, 36, 24),
                         Inches(msg::PaperArchE, 48, 36),  Inches(msg::PaperArchE1, 42, 30),
                         Inches(msg::PaperArchE2, 38, 26), Inches(msg::PaperArchE3, 39, 27)};
    BuildPaperSizeDisplayList();
}

void PaperSizes::LoadPaperSizes()
{
    LoadStandardSizeFlags();
    ReadCustomPaperSizes();
    BuildPaperSizeDisplayList();
}

void PaperSizes::LoadStandardSizeFlags()
{
    const IniFile ini = IniFile::Load(SizeFile);
    for (std::size_t group = 0; group < Groups.size(); ++group)
        Groups[group].Active = ini.GetInt(StandardSection, ActiveEntry(group), 1) != 0;
}

void PaperSizes::ReadCustomPaperSizes()
{
    const IniFile ini = IniFile::Load(SizeFile);
    const int count = std::min(ini.GetInt(UserSection, "COUNT"), static_cast<int>(MaxUserSizes));
    UserSizes.clear();
    for (int index = 0; index < count; ++index) {
        const std::string i = std::to_string(index);
        const int id = ini.GetInt(UserSection, "sizeId" + i, NoId);
        UserSizes.push_back({
            .Width = platform::LeadingReal(ini.GetString(UserSection, "width" + i)),
            .Height = platform::LeadingReal(ini.GetString(UserSection, "height" + i)),
            .Metric = ini.GetInt(UserSection, "units" + i) != 0,
            .Name = std::string(
                platform::CutUtf8(ini.GetString(UserSection, "name" + i, "??"), LongestName)),
            .SizeId = id != NoId ? id : NextPaperSizeId(),
        });
    }
}

void PaperSizes::SaveStandardSizeFlags(IniFile& ini) const
{
    for (std::size_t group = 0; group < Groups.size(); ++group)
        ini.SetInt(StandardSection, ActiveEntry(group), Groups[group].Active);
}

void PaperSizes::SavePaperSizes() const
{
    IniFile::Update(SizeFile, [&](IniFile& ini) {
        SaveStandardSizeFlags(ini);

        const std::size_t count = std::min(UserSizes.size(), MaxUserSizes);
        ini.SetInt(UserSection, "COUNT", static_cast<long long>(count));
        for (std::size_t index = 0; index < count; ++index) {
            const PaperSizeEntry& size = UserSizes[index];
            const std::string i = std::to_string(index);
            ini.SetString(UserSection, "name" + i, size.Name);
            ini.SetString(UserSection, "width" + i, fmt::format("{:.4f}", size.Width));
            ini.SetString(UserSection, "height" + i, fmt::format("{:.4f}", size.Height));
            ini.SetInt(UserSection, "units" + i, size.Metric);
            ini.SetInt(UserSection, "sizeId" + i, size.SizeId);
        }
    });
}

void PaperSizes::BuildPaperSizeDisplayList()
{
    list_.clear();
    for (const PaperSizeGroup& group : Groups) {
        if (group.Active)
            list_.insert(list_.end(), group.Entries.begin(), group.Entries.end());
    }
    list_.insert(list_.end(), UserSizes.begin(), UserSizes.end());
}

int PaperSizes::NextPaperSizeId()
{
    int id = 1;
    // A file that cannot be written must not keep the program from starting.
    platform::Guarded([&] {
        IniFile::Update(SizeFile, [&](IniFile& ini) {
            id = ini.GetInt(StandardSection, NextIdEntry, 1);
            ini.SetInt(StandardSection, NextIdEntry, id + 1LL);
        });
    });
    return id;
}

std::optional<int> PaperSizes::FindPaperSize(DeviceSize size) const
{
    const auto find = [&](DeviceSize wanted) {
        return IndexWhere(list_,
                          [&](const PaperSizeEntry& entry) { return entry.Device() == wanted; });
    };
    const auto upright = find(size);
    return upright ? upright : find({size.Height, size.Width});
}

DeviceSize PaperSizes::GetPaperSize(int index) const
{
    return index >= 0 && index < std::ssize(list_) ? list_.begin()[index].Device() : DeviceSize{};
}

std::vector<std::string> PaperSizes::Labels() const
{
    std::vector<std::string> labels;
    for (const PaperSizeEntry& entry : list_)
        labels.push_back(entry.Label());
    return labels;
}

std::vector<PaperMenuItem> PaperSizes::MenuItems(bool withCustom) const
{
    std::vector<PaperMenuItem> items;
    int command = FirstMenuCommand;
    if (withCustom)
        items.push_back({command++, std::string(msg::CustomPaperSize.wording)});
    for (const PaperSizeEntry& entry : list_)
        items.push_back({command++, entry.Label()});
    return items;
}

std::optional<int> FindPaperSizeWithin(double width, double height,
                                       std::span<const PaperSizeEntry> entries, int tolerance)
{
    return IndexWhere(entries, [&](const PaperSizeEntry& entry) {
        // Everything is compared in whole 400ths of the entry's own unit.
        const double unit = entry.Metric ? MillimetresPerInch : 1;
        const auto isNear = [&](double inches, double side) {
            const double wanted = std::trunc(std::trunc(inches * BaseDpi) * unit);
            return std::abs(wanted - std::trunc(side * BaseDpi)) < std::trunc(tolerance * unit);
        };
        return (isNear(width, entry.Width) && isNear(height, entry.Height)) ||
               (isNear(height, entry.Width) && isNear(width, entry.Height));
    });
}

std::string FormatPaperSizeLabel(DeviceSize size, records::Units units)
{
    const double width = static_cast<double>(size.Width) / BaseDpi;
    const double height = static_cast<double>(size.Height) / BaseDpi;
    if (units == records::Units::Inches)
        return platform::LocalizeDecimalPoint(
            fmt::format("{:4.1f} x {:4.1f} {}", width, height, msg::InchUnit.wording));
    return fmt::format("{:4.0f} x {:4.0f} {}", width * MillimetresPerInch,
                       height * MillimetresPerInch, msg::MillimetreUnit.wording);
}

} // namespace shopfloor
