#include "shopfloor/queues/poll_folder_settings.h"

#include "platform/error.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/settings/profile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace shopfloor::queues {
namespace {

namespace fs = std::filesystem;

constexpr std::array<double, 12> Scales = {0.0, 0.25,  0.333, 0.354, 0.5, 0.707,
                                           1.0, 1.414, 2.0,   2.83,  3.0, 4.0};
constexpr std::array<int, 10> CentreCodes = {1, 2, 4, 8, 16, 32, 20, 36, 24, 40};
constexpr std::array<int, 4> BorderWidths = {20, 40, 100, 200};
constexpr int QuarterTurn = 1;
constexpr int HalfTurn = 2;
constexpr int Mirrored = 4;

constexpr const char* Job = "JOB";
constexpr const char* Cad = "TARNIX";

std::string SettingsFile(const std::string& folder)
{
    return platform::JoinPath(folder, std::string(PollSettingsFile));
}

/// Read-only is the file's want of write permission.
void SetWritable(const std::string& file, bool writable)
{
    std::error_code failure;
    constexpr auto write =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (writable)
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, failure);
    else
        fs::permissions(file, write, fs::perm_options::remove, failure);
}

std::string YesNo(bool flag)
{
    return flag ? "Yes" : "No";
}

/// Only the exact "No" counts as no.
bool ReadYesNo(const platform::IniFile& ini, const char* section, const char* key, bool current)
{
    const auto text = ini.Find(section, key);
    return text ? *text != "No" : current;
}

int ReadInt(const platform::IniFile& ini, const char* section, const char* key, int current)
{
    const auto text = ini.Find(section, key);
    const auto number = text ? ParseLeadingNumber(*text) : std::nullopt;
    return number ? static_cast<int>(*number) : current;
}

template <std::size_t Size>
int ChoiceOf(const std::array<int, Size>& codes, int code)
{
    const auto found = std::ranges::find(codes, code);
    return found == codes.end() ? 0 : static_cast<int>(found - codes.begin()) + 1;
}

template <std::size_t Size>
int CodeOf(const std::array<int, Size>& codes, int choice)
{
    return choice >= 1 && choice <= static_cast<int>(Size) ? codes[choice - 1] : 0;
}

} // namespace

PollFolderOptions DefaultPollOptions(const WorkingValues& values)
{
    const records::DrawingDefaults& drawing = values.Drawing;
    const records::TarnixPlotSettings& plot = values.Cad.Plot;
    PollFolderOptions options;
    options.copies = drawing.Copies;
    options.penSet = drawing.PenSet;
    options.sameAsDrawingSize = values.Job.AutoPaperSize;
    options.paperWidth = drawing.PaperWidth;
    options.paperHeight = drawing.PaperHeight;
    options.scaleChoice = ScaleChoiceOf(drawing.Scale, 0);
    options.centreChoice = CentreChoiceOf(static_cast<int>(drawing.Center));
    options.borderChoice = BorderChoiceOf(drawing.BorderRemoval);
    options.rotationChoice =
        drawing.Mirror ? Mirrored
                       : (drawing.Rotate90 ? QuarterTurn : 0) + (drawing.Rotate180 ? HalfTurn : 0);
    options.mediaChoice = std::max(static_cast<int>(drawing.Media) - 1, 0);
    options.plotBy = static_cast<int>(plot.PlotBy);
    options.tileMode = plot.TileMode;
    options.useMetric = (plot.UseMetric & 0xF) != 0;
    options.useSavedExtents = plot.UseSavedExtents;
    options.scale = plot.Scale;
    options.scaleNumerator = plot.ScaleNumerator == 0 ? 1 : plot.ScaleNumerator;
    return options;
}

double ScaleOfChoice(int choice)
{
    return Scales.at(static_cast<std::size_t>(std::clamp(choice, 0, 11)));
}

int ScaleChoiceOf(double scale, int current)
{
    const auto found = std::ranges::find_if(Scales, [scale](double each) { return scale <= each; });
    return found == Scales.end() ? current : static_cast<int>(found - Scales.begin());
}

int CentreCodeOf(int choice)
{
    return CodeOf(CentreCodes, choice);
}

int CentreChoiceOf(int code)
{
    return ChoiceOf(CentreCodes, code);
}

int BorderWidthOf(int choice)
{
    return CodeOf(BorderWidths, choice);
}

int BorderChoiceOf(int width)
{
    return ChoiceOf(BorderWidths, width);
}

std::optional<std::string> PollFolderPath(const std::string& base, const std::string& name)
{
    const std::string trimmed(platform::Trim(name));
    if (trimmed.empty() || trimmed.find_first_of("/\\") != std::string::npos || trimmed == "." ||
        trimmed == "..")
        return std::nullopt;
    std::string prefix = base;
    if (platform::EndsWithNoCase(prefix, PollPrefix))
        prefix.resize(prefix.size() - PollPrefix.size());
    const bool named = platform::StartsWithNoCase(trimmed, PollPrefix);
    return prefix + (named ? trimmed : std::string(PollPrefix) + trimmed);
}

void ReadPollSettings(const std::string& folder, PollFolderOptions& options)
{
    const std::string file = SettingsFile(folder);
    SetWritable(file, true);
    const auto ini = platform::IniFile::Load(file);

    options.plotBy = ReadInt(ini, Cad, "PlotBy", options.plotBy);
    options.tileMode = ReadInt(ini, Cad, "TileMode", options.tileMode);
    options.useMetric = ReadYesNo(ini, Cad, "UseMetric", options.useMetric);
    options.useSavedExtents = ReadYesNo(ini, Cad, "UseSavedExtents", options.useSavedExtents);
    options.scale = ReadInt(ini, Cad, "Scale", options.scale);
    options.scaleNumerator = ReadInt(ini, Cad, "ScaleNumerator", options.scaleNumerator);

    options.copies = ReadInt(ini, Job, "Copies", options.copies);
    options.penSet = ini.Find(Job, "PenSet").value_or(options.penSet);
    options.sameAsDrawingSize = ReadYesNo(ini, Job, "SameAsDrawingSize", options.sameAsDrawingSize);
    if (const auto width = ini.Find(Job, "PaperWidth"))
        options.paperWidth = ParseLengthToInches(*width).value_or(options.paperWidth);
    if (const auto height = ini.Find(Job, "PaperHeight"))
        options.paperHeight = ParseLengthToInches(*height).value_or(options.paperHeight);
    if (const auto scale = ini.Find(Job, "Scale")) {
        if (const auto value = ParseLeadingNumber(*scale))
            options.scaleChoice = ScaleChoiceOf(*value, options.scaleChoice);
    }
    if (ini.Find(Job, "Center"))
        options.centreChoice = CentreChoiceOf(ReadInt(ini, Job, "Center", 0));
    if (ini.Find(Job, "BorderRemoval"))
        options.borderChoice = BorderChoiceOf(ReadInt(ini, Job, "BorderRemoval", 0));
    if (ini.Find(Job, "Mirror") || ini.Find(Job, "Rotate90") || ini.Find(Job, "Rotate180")) {
        const int turns = (ReadYesNo(ini, Job, "Rotate90", false) ? QuarterTurn : 0) +
                          (ReadYesNo(ini, Job, "Rotate180", false) ? HalfTurn : 0);
        options.rotationChoice = ReadYesNo(ini, Job, "Mirror", false) ? Mirrored : turns;
    }
    options.mediaChoice = ReadInt(ini, Job, "Media", options.mediaChoice + 1) - 1;
}

void WritePollSettings(const std::string& folder, const PollFolderOptions& options, bool withCad)
{
    const std::string file = SettingsFile(folder);
    // A second save in one run meets the read-only file that the first one left.
    SetWritable(file, true);
    platform::IniFile::Update(file, [&](platform::IniFile& ini) {
        ini.SetString(Cad, "PlotBy", fmt::format("{}", options.plotBy));
        ini.SetString(Cad, "TileMode", fmt::format("{}", options.tileMode));
        ini.SetString(Cad, "UseMetric", YesNo(options.useMetric));
        if (withCad)
            ini.SetString(Cad, "UseSavedExtents", YesNo(options.useSavedExtents));
        ini.SetString(Cad, "Scale", fmt::format("{}", options.scale));
        ini.SetString(Cad, "ScaleNumerator", fmt::format("{}", options.scaleNumerator));

        const int rotation = options.rotationChoice;
        ini.SetString(Job, "Copies", fmt::format("{}", options.copies));
        ini.SetString(Job, "PenSet", options.penSet);
        ini.SetString(Job, "SameAsDrawingSize", YesNo(options.sameAsDrawingSize));
        // Lengths above 200 inches are written in millimetres, as the reader takes them.
        const auto length = [](double inches) {
            return fmt::format("{:f}", inches > 200 ? inches * 25.4 : inches);
        };
        ini.SetString(Job, "PaperWidth", length(options.paperWidth));
        ini.SetString(Job, "PaperHeight", length(options.paperHeight));
        ini.SetString(Job, "Scale", fmt::format("{:2.3f}", ScaleOfChoice(options.scaleChoice)));
        ini.SetString(Job, "Center", fmt::format("{}", CentreCodeOf(options.centreChoice)));
        ini.SetString(Job, "BorderRemoval", fmt::format("{}", BorderWidthOf(options.borderChoice)));
        ini.SetString(Job, "Mirror", YesNo(rotation == Mirrored));
        ini.SetString(Job, "Rotate90", YesNo(rotation == QuarterTurn || rotation == 3));
        ini.SetString(Job, "Rotate180", YesNo(rotation == HalfTurn || rotation == 3));
        ini.SetString(Job, "Media", fmt::format("{}", options.mediaChoice + 1));
    });
    SetWritable(file, false);
}

} // namespace shopfloor::queues
