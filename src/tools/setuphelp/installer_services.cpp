#include "tools/setuphelp/installer_services.h"

#include "platform/class_table.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/message_window.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/text.h"
#include "tools/driverinstall/inf_script.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace setuphelp {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

constexpr std::size_t LongestProgId = 100;
constexpr std::uint32_t SettingChangeMessage = 0x1A;
constexpr auto BroadcastTime = std::chrono::milliseconds(5000);
constexpr std::string_view InfScriptName = "qyv2000.inf";
constexpr std::size_t ShortestSharePath = 3;
constexpr std::size_t LongestSharePath = 260;

/// A text value of a key; the first text of a list.
std::optional<std::string> TextValue(const RegistryKey& key, std::string_view name)
{
    const auto value = key.Read(name);
    if (!value)
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*value))
        return *text;
    if (const auto* texts = std::get_if<std::vector<std::string>>(&*value))
        if (!texts->empty())
            return texts->front();
    return std::nullopt;
}

bool Fits(const std::string& folder)
{
    return !folder.empty() && folder.size() < FolderBufferSize;
}

std::string ProgramFilesName()
{
    const auto folder = TextValue(
        RegistryKey(RegistryRoot::LocalMachine, R"(software\microsoft\windows\CurrentVersion)"),
        "ProgramFilesDir");
    // Without the drive and its backslash.
    return folder && folder->size() >= 4 ? folder->substr(3) : "program files";
}

/// "tarnix*", then "trnx*", in `folder`: the first with the product's fonts gives its font folder,
/// as `shown` (the folder's name as the installer sees it) with the entry and "\fonts".
std::optional<std::string> SearchFolder(const std::string& folder, const std::string& shown)
{
    if (!platform::FolderExists(folder))
        return std::nullopt;
    for (const char* pattern : {"tarnix*", "trnx*"}) {
        for (const platform::FileInfo& entry :
             platform::ListFolder(folder, pattern, platform::Listing::Folders)) {
            const std::string fonts = platform::ResolvePath(
                platform::JoinPath(platform::JoinPath(folder, entry.name), "fonts"));
            for (const char* font : {"simplex.shx", "txt.shx"})
                if (platform::FileExists(platform::ResolvePath(platform::JoinPath(fonts, font))))
                    return shown + entry.name + "\\fonts";
        }
    }
    return std::nullopt;
}

std::optional<std::string> SearchDrive(char drive, const std::string& programFiles)
{
    const std::string root = platform::DriveFolder(drive);
    const std::string shown = std::string(1, drive) + ":\\";
    if (auto found = SearchFolder(root, shown); found && Fits(*found))
        return found;
    const std::string inProgramFiles = platform::ResolvePath(shown + programFiles);
    if (auto found = SearchFolder(inProgramFiles, shown + programFiles + "\\");
        found && Fits(*found))
        return found;
    return std::nullopt;
}

} // namespace

bool FindMainProgram()
{
    // The tag is the main frame's alone; a window that only has its title is no main program.
    return std::ranges::any_of(platform::ListWindows(), [](const platform::WindowInfo& window) {
        return window.tag == platform::MainFrameTag;
    });
}

FontFolderResult FindFontFolder(char secondDrive, std::string& folder)
{
    const std::string programFiles = ProgramFilesName();
    if (auto path = TextValue(RegistryKey(RegistryRoot::LocalMachine, platform::InstallerKey),
                              "TrnxFontPath");
        path && Fits(*path)) {
        folder = *path;
        return FontFolderResult::Found;
    }
    for (const char* release :
         {R"(software\dravik\Tarnix\R16.0)", R"(software\dravik\Tarnix\R15.0)",
          R"(software\dravik\Tarnix\R14.0)"}) {
        const RegistryKey key(RegistryRoot::LocalMachine, release);
        for (const std::string& sub : key.SubKeyNames()) {
            if (!sub.starts_with("TRNX-"))
                continue;
            if (auto location = TextValue(key.SubKey(sub), "TrnxLocation")) {
                *location += location->ends_with('\\') ? "fonts" : "\\fonts";
                if (Fits(*location)) {
                    folder = *location;
                    return FontFolderResult::Found;
                }
            }
            break;
        }
    }
    if (!platform::Guarded(false, [] { return !platform::WindowsFolder().empty(); }))
        return FontFolderResult::NoWindowsFolder;
    if (auto found = SearchDrive(WindowsDrive, programFiles)) {
        folder = *found;
        return FontFolderResult::Found;
    }
    const char second = char(std::toupper(static_cast<unsigned char>(secondDrive)));
    if (second == WindowsDrive)
        return FontFolderResult::NotFoundOnWindowsDrive;
    if (second >= 'A' && second <= 'Z')
        if (auto found = SearchDrive(second, programFiles)) {
            folder = *found;
            return FontFolderResult::Found;
        }
    return FontFolderResult::NotFound;
}

bool IsClassRegistered(std::string_view progId)
{
    return platform::ClsidFromProgId(progId.substr(0, LongestProgId)).has_value();
}

bool PropagateInstallPathChange()
{
    const auto deadline = std::chrono::steady_clock::now() + BroadcastTime;
    bool answered = true;
    for (const platform::WindowInfo& window : platform::ListWindows()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        answered = platform::SendMessage(
                       window.id, {.message = SettingChangeMessage, .text = "Environment"}, left)
                       .has_value() &&
                   answered;
    }
    return answered;
}

int RunInfInstallScript()
{
    return driverinstall::InstallFile(nullptr, std::filesystem::current_path().string(),
                                      InfScriptName, 0);
}

std::vector<std::string> Win2000ShareValue(std::string_view path)
{
    return {
        "CSCFlags=0", "MaxUses=4294967295", "Path=" + std::string(path), "Permissions=0", "Remark=",
        "Type=0"};
}

platform::Bytes NtShareValue(std::string_view path)
{
    platform::Bytes value;
    const auto add = [&](std::string_view text) {
        value.insert(value.end(), text.begin(), text.end());
        value.push_back(0);
    };
    add("MaxUses=4294967295");
    add("Path=" + std::string(path));
    add("Permissions=127");
    add("Type=0");
    add("");
    return value;
}

int SetWin2000Share(std::string_view name, std::string_view path)
{
    if (name.empty())
        return 1;
    if (path.size() < ShortestSharePath)
        return 2;
    const std::u16string wide = platform::ToUtf16(path);
    if (wide.size() > LongestSharePath)
        return 4;
    if (!platform::Guarded(false, [] { return platform::RegistryWritable(); }))
        return 5;
    return platform::Guarded(6, [&] {
        RegistryKey(RegistryRoot::LocalMachine, SharesKey).Write(name, Win2000ShareValue(path));
        return 0;
    });
}

int SetNtShare(std::string_view name, std::string_view path)
{
    if (!platform::Guarded(false, [] { return platform::RegistryWritable(); }))
        return 2;
    // A write that fails is told too: the installer would otherwise count on a share that is not.
    return platform::Guarded(2, [&] {
        RegistryKey(RegistryRoot::LocalMachine, SharesKey).Write(name, NtShareValue(path));
        return 0;
    });
}

} // namespace setuphelp
