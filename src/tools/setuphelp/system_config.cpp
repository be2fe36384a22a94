#include "tools/setuphelp/system_config.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/station.h"
#include "uistrings/setuphelp.h"

#include <filesystem>

namespace setuphelp {
namespace {

constexpr std::string_view LineBreak = "\r\n";
constexpr std::uint64_t Megabyte = 1024 * 1024;
constexpr std::string_view BrowserLibrary = "libQt6WebEngineCore.so.6";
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

} // namespace setuphelp
