#include "tools/setuphelp/system_config.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "uistrings/setuphelp.h"

#include <charconv>
#include <filesystem>

namespace setuphelp {
namespace {

constexpr std::string_view LineBreak = "\r\n";
constexpr std::uint64_t Megabyte = 1024 * 1024;
constexpr std::string_view BrowserLibrary = "libQt6WebEngineCore.so.6";
constexpr const char* BrowserKey = R"(Software\Microsoft\Internet Explorer)";
constexpr std::size_t ShortestBrowserVersion = 7;
constexpr const char* LibraryFolders[] = {"/usr/lib/x86_64-linux-gnu", "/usr/lib64", "/usr/lib",
                                          "/usr/local/lib"};

} // namespace

std::string OperatingSystemName(int kind, int servicePack)
{
    switch (kind) {
    case 2: return "Windows 98";
    case 3: return "Windows Me";
    case 4: return "Windows NT " + msg::WizardServicePack(servicePack).text;
    case 5: return "Windows 2000 " + msg::WizardServicePack(servicePack).text;
    case 6: return "Windows XP";
    default: return "Windows 95";
    }
}

int MemoryMegabytes(int kilobytes)
{
    const int megabytes = kilobytes / 1024;
    for (const int usual : {64, 128, 256, 384})
        if (megabytes == usual - 1 || megabytes == usual + 1)
            return usual;
    return megabytes;
}

std::string DriveLines()
{
    std::string lines;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string folder = platform::Guarded(std::string(), [&] {
            const std::string drive = platform::DriveFolder(letter);
            return platform::FolderExists(drive) ? drive : std::string();
        });
        if (folder.empty())
            continue;
        const std::uint64_t free =
            platform::Guarded(std::uint64_t{0}, [&] { return platform::FreeDiskSpace(folder); });
        if (!lines.empty())
            lines += LineBreak;
        lines += msg::WizardDriveLine(letter, free / Megabyte).text;
    }
    return lines;
}

BrowserEngine FindBrowserEngine()
{
    for (const char* folder : LibraryFolders) {
        std::error_code error;
        const std::filesystem::path library = std::filesystem::path(folder) / BrowserLibrary;
        const std::filesystem::path file = std::filesystem::canonical(library, error);
        if (error)
            continue;
        // The file's own name ends in its whole version: libQt6WebEngineCore.so.6.4.2.
        const std::string name = file.filename().string();
        const std::size_t at = name.find(".so.");
        return {true, at == std::string::npos ? std::string() : name.substr(at + 4)};
    }
    return {};
}

BrowserVersionClass ClassOfBrowserVersion(std::string_view version)
{
    if (version.size() < ShortestBrowserVersion || version.front() < '0' || version.front() > '9')
        return {false, " 5.0+"};
    // Major, minor, build and revision between the points; a part that is missing counts 0.
    int parts[4] = {};
    std::size_t at = 0;
    for (int& part : parts) {
        const std::size_t end = std::min(version.find('.', at), version.size());
        (void)std::from_chars(version.data() + at, version.data() + end, part);
        if (end == version.size())
            break;
        at = end + 1;
    }
    const auto [major, minor, build, revision] = parts;
    if (major < 5)
        return {false, " 5.0+"};
    if (major == 5)
        return {true, minor > 49 ? " 5.5" : " 5.0"};
    if (major == 6 && build < 2800)
        return {true, " 6.0"};
    return {true, " 6.1+"};
}

std::optional<BrowserVersionClass> RegisteredBrowserClass()
{
    const platform::RegistryKey key(platform::RegistryRoot::LocalMachine, BrowserKey);
    if (!key.Read("Version"))
        return std::nullopt;
    // A value that is there but is no text cannot be read, and says no version.
    const std::optional<std::string> version = key.ReadString("Version");
    return ClassOfBrowserVersion(version.value_or(std::string()));
}

} // namespace setuphelp
