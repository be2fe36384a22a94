#include "tools/driverinstall/inf_script.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/win32_codes.h"

#include <cerrno>
#include <charconv>

namespace driverinstall {
namespace {

constexpr std::string_view VersionSection = "Version";
constexpr std::string_view DestinationSection = "DestinationDirs";
constexpr std::string_view DefaultDestination = "DefaultDestDir";
/// The signatures of the Windows 4 style.
constexpr std::string_view Signatures[] = {"$Windows NT$", "$Chicago$", "$Windows 95$"};

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\"");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\"");
    return std::string(text.substr(first, last - first + 1));
}

int CodeOfCurrentFailure()
{
    try {
        throw;
    } catch (const platform::SystemError& failure) {
        return platform::Win32CodeFromErrno(failure.Code());
    } catch (...) {
        platform::LogCurrentFailure();
        return platform::win32::GeneralFailure;
    }
}

/// Splits `key = value`; a line without "=" is a key alone.
std::pair<std::string, std::string> KeyAndValue(const std::string& line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return {Trimmed(line), {}};
    return {Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1))};
}

} // namespace

std::optional<std::string> FolderOfDirectory(int number)
{
    const std::string windows = platform::WindowsFolder();
    switch (number) {
    case 10: return windows;
    case 11: return windows + "/system32";
    case 12: return windows + "/system32/drivers";
    case 17: return windows + "/inf";
    default: return std::nullopt;
    }
}

InfScript::InfScript(std::string path, std::vector<Section> sections)
    : path_(std::move(path)), sections_(std::move(sections))
{}

const InfScript::Section* InfScript::Find(std::string_view name) const
{
    for (const Section& section : sections_)
        if (platform::EqualsNoCase(section.name, name))
            return &section;
    return nullptr;
}

std::optional<std::string> InfScript::Value(std::string_view section, std::string_view key) const
{
    if (const Section* found = Find(section))
        for (const std::string& line : found->lines)
            if (auto [name, value] = KeyAndValue(line); platform::EqualsNoCase(name, key))
                return value;
    return std::nullopt;
}

std::optional<InfScript> InfScript::Open(const std::string& path, const char* className, int& error)
{
    error = platform::win32::Success;
    if (!platform::FileExists(path)) {
        error = platform::win32::FileNotFound;
        return std::nullopt;
    }
    try {
        std::vector<Section> sections;
        std::string text = platform::ReadTextFile(path);
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            if (const std::size_t comment = line.find(';'); comment != std::string::npos)
                line.erase(comment);
            line = Trimmed(line);
            if (line.empty())
                continue;
            if (line.front() == '[' && line.back() == ']')
                sections.push_back({Trimmed(line.substr(1, line.size() - 2)), {}});
            else if (!sections.empty())
                sections.back().lines.push_back(std::move(line));
        }
        InfScript script(path, std::move(sections));
        const std::string signature = script.Value(VersionSection, "Signature").value_or("");
        bool known = false;
        for (const std::string_view each : Signatures)
            known = known || platform::EqualsNoCase(signature, each);
        if (!known) {
            error = setup_error::WrongInfStyle;
            return std::nullopt;
        }
        if (className && *className &&
            !platform::EqualsNoCase(script.Value(VersionSection, "Class").value_or(""),
                                    className)) {
            error = setup_error::ClassMismatch;
            return std::nullopt;
        }
        return script;
    } catch (...) {
        error = CodeOfCurrentFailure();
        return std::nullopt;
    }
}

std::optional<std::string> InfScript::FolderOf(const std::string& entry) const
{
    // "number[,subfolder]"; the subfolder is a name inside the numbered folder.
    const std::string text = Trimmed(entry);
    const std::size_t comma = text.find(',');
    const std::string digits = Trimmed(text.substr(0, comma));
    int number = 0;
    const auto [end, failed] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (failed != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    std::optional<std::string> folder = FolderOfDirectory(number);
    if (folder && comma != std::string::npos) {
        // The script comes with the installation media: its folder may not leave the numbered one.
        const std::string below = Trimmed(text.substr(comma + 1));
        if (!below.empty()) {
            platform::CreateFolders(*folder);
            folder = platform::SafeJoin(*folder, below);
        }
    }
    return folder;
}

std::optional<std::string> InfScript::DestinationOf(std::string_view file) const
{
    const Section* destinations = Find(DestinationSection);
    if (!destinations)
        return std::nullopt;
    // A copy section names its destination in DestinationDirs and lists its files, each as
    // "destination name[,source name]".
    for (const std::string& each : destinations->lines) {
        const auto [section, folder] = KeyAndValue(each);
        const Section* files =
            platform::EqualsNoCase(section, DefaultDestination) ? nullptr : Find(section);
        for (const std::string& line : files ? files->lines : std::vector<std::string>{})
            if (platform::EqualsNoCase(Trimmed(line.substr(0, line.find(','))), file))
                return FolderOf(folder);
    }
    if (const auto fallback = Value(DestinationSection, DefaultDestination))
        return FolderOf(*fallback);
    return std::nullopt;
}

int InstallFile(const InfScript* script, const std::string& sourceRoot, std::string_view file,
                unsigned style)
{
    try {
        const std::optional<std::string> named = platform::SafeJoin(sourceRoot, file);
        if (!named)
            return platform::win32::InvalidName;
        const std::string source = *named;
        if (!platform::FileExists(source))
            return platform::win32::FileNotFound;
        const std::optional<std::string> folder =
            script ? script->DestinationOf(file) : FolderOfDirectory(17);
        if (!folder)
            return setup_error::LineNotFound;
        const std::string destination = platform::JoinPath(*folder, platform::FileNameOf(source));
        if (style & copy::Newer) {
            const auto there = platform::GetFileInfo(destination);
            const auto here = platform::GetFileInfo(source);
            if (there && here && !there->isFolder && there->modified > here->modified)
                return platform::win32::Success;
        }
        platform::CreateFolders(*folder);
        platform::CopyFile(source, destination);
        return platform::win32::Success;
    } catch (...) {
        return CodeOfCurrentFailure();
    }
}

} // namespace driverinstall
