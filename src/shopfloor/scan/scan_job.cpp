#include "shopfloor/scan/scan_job.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/scan/scan_names.h"
#include "uistrings/scanning.h"

#include <fmt/format.h>

namespace shopfloor::scan {
namespace {

constexpr std::string_view Section = "Scan";
constexpr std::size_t LongestStoredPattern = 255;

} // namespace

std::string ScanJobIniPath(const std::string& jobPath)
{
    return platform::WithExtension(jobPath, ".ini");
}

ScanJobValues ReadScanJobIni(const std::string& iniPath, ScanJobValues defaults)
{
    const platform::IniFile ini = platform::IniFile::Load(iniPath);
    ScanJobValues values = defaults;
    const std::string pattern(platform::CutUtf8(
        ini.GetString(Section, "Template", defaults.pattern), LongestStoredPattern));
    if (pattern.size() <= LongestPattern && !pattern.empty())
        values.pattern = pattern;
    values.nextNumber =
        std::clamp(ini.GetInt(Section, "NextNum", defaults.nextNumber), 0, MostNextNumber);
    values.renameFiles = ini.GetInt(Section, "RenameFiles", defaults.renameFiles ? 1 : 0) != 0;
    return values;
}

void WriteScanJobIni(const std::string& iniPath, const ScanJobValues& values)
{
    platform::IniFile::Update(iniPath, [&](platform::IniFile& ini) {
        ini.SetString(Section, "Template", values.pattern);
        ini.SetInt(Section, "NextNum", values.nextNumber);
        ini.SetString(Section, "RenameFiles", values.renameFiles ? "1" : "0");
    });
}

std::string ScanJobRoot(std::string_view setting)
{
    std::string root(platform::Trim(setting).empty() ? DefaultScanJobRoot : setting);
    if (!platform::IsSeparator(root.back()))
        root += '\\';
    return root;
}

std::string FirstFreeJobName(const std::string& root)
{
    for (int number = 1;; ++number) {
        const std::string name = fmt::format("Job{}", number);
        if (!platform::FolderExists(root + name))
            return name;
    }
}

std::string FolderForJobName(const std::string& folder, std::string_view oldName,
                             std::string_view newName)
{
    std::string_view trimmed = folder;
    while (!trimmed.empty() && platform::IsSeparator(trimmed.back()))
        trimmed.remove_suffix(1);
    if (oldName.empty() || platform::FileNameOf(trimmed) != oldName)
        return folder;
    return std::string(trimmed.substr(0, trimmed.size() - oldName.size())) + std::string(newName);
}

std::string NextScanFileName(const std::string& folder, const ScanJobValues& values)
{
    return folder + "\\" +
           (values.renameFiles ? MakeScanFileName(values.pattern, values.nextNumber) : "???.???");
}

bool MoveScannedFiles(const std::string& scanFolder, const std::string& jobFolder,
                      ScanJobValues& values,
                      const std::function<platform::Answer(const std::string& target)>& exists,
                      const std::function<int(const MovedScan& file)>& moved)
{
    for (const platform::FileInfo& file : platform::ListFolder(scanFolder)) {
        if (file.isFolder)
            continue;
        const std::string extension = platform::ExtensionOf(file.name);
        std::string target =
            values.renameFiles
                ? jobFolder + "\\" + MakeScanFileName(values.pattern, values.nextNumber, extension)
                : jobFolder + "\\" + file.name;
        bool replace = false;
        while (platform::FileExists(target) && !replace) {
            const platform::Answer answer = exists(target);
            if (answer == platform::Answer::Cancel)
                return false;
            if (answer == platform::Answer::Yes) {
                replace = true;
                break;
            }
            // Numbering on finds no free name when the pattern has no number in it.
            const std::string next =
                jobFolder + "\\" +
                MakeScanFileName(values.pattern, values.nextNumber + 1, extension);
            if (!values.renameFiles || next == target) {
                platform::Tell(msg::NoFreeScanName(target));
                target.clear();
                break;
            }
            ++values.nextNumber;
            target = next;
        }
        if (target.empty())
            continue;
        try {
            platform::MoveFile(file.path, target,
                               replace ? platform::IfExists::Replace : platform::IfExists::Fail);
        } catch (const platform::Error& error) {
            platform::Tell(error.GetMessage(), platform::Icon::Error);
            continue;
        }
        values.nextNumber = moved({target, replace});
    }
    return true;
}

} // namespace shopfloor::scan
