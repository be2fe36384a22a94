#include "shopfloor/settings/migration.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "prefhost/key_icons.h"
#include "shopfloor/settings/folders.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/settings/key_registration.h"
#include "shopfloor/settings/profile.h"
#include "uistrings/shopfloor_settings.h"

#include <algorithm>

namespace shopfloor {

namespace {

using platform::IniFile;

const std::string UpgradeFile = "KzwUpdate.ini";
constexpr std::string_view Upgrade = "Upgrade";
constexpr std::string_view Install = "Install";
const std::string PenSetKey = "JOB/JOBDEFAULTS/PENSET";

struct KeyAndEntry {
    const char* key;
    const char* entry;
};

/// With their entries in the JUV section of the program's profile.
constexpr KeyAndEntry DocumentFolders[] = {
    {"DEFAULT_DIRECTORIES/JOBPATH", "JOBPath"},
    {"DEFAULT_DIRECTORIES/PENPATH", "PENPath"},
    {"DEFAULT_DIRECTORIES/LBLPATH", "LBLPath"},
    {"DEFAULT_DIRECTORIES/DRAWINGPATH", "DrawingPath"},
};

constexpr KeyAndEntry UpgradeTexts[] = {
    {"DEFAULT_DIRECTORIES/WOCPATH", "WOCPath"},
    {"JOB/DEFAULTS/CONTACT/USERNAME", "UserName"},
    {"JOB/DEFAULTS/CONTACT/COMPANY", "CompanyName"},
    {"FILE_PROCESSING/TARNIX/DEFAULTS/DIRECTORIES/SHXPATH", "TrnxFontPath"},
};

std::string StandardPenSet()
{
    return platform::ResolvePath(platform::JoinPath(platform::ProgramFolder(), "standard.pen"));
}

/// A failure is logged here, and shown when the folder is first needed.
void TryCreateFolder(const std::string& folder)
{
    if (!folder.empty())
        platform::Guarded([&] { platform::CreateFolders(folder); });
}

void RegisterConverters(Settings& settings)
{
    const auto isUnset = [&](const RegisteredKey& key) {
        return settings.GetSettingString(key.path).empty();
    };
    if (const RegisteredKey& key = PostScript3ConverterKey; isUnset(key)) {
        if (const auto folder = FindPostScript3Converter())
            settings.SetValues(key.path, key.definition,
                               *folder + R"(\bin\wuq_ps3c.exe -G -h -i )");
    }
    if (const RegisteredKey& key = GhostscriptKey; isUnset(key)) {
        if (const auto program = FindGhostscriptProgram())
            settings.SetValues(key.path, key.definition, *program);
    }
}

/// After an installation, points the paths that lead nowhere any more at something that exists.
class PathRepair {
public:
    PathRepair(Settings& settings, const IniFile& upgrade)
        : settings_(settings),
          profile_(IniFile::Load(ProgramProfile)),
          onNetwork_(!upgrade.GetString(Install, "Network").empty())
    {}

    void ResolveFolderSetting(const KeyAndEntry& folder)
    {
        Repair(folder.key, folder.entry, platform::FolderExists, platform::ProgramFolder());
    }

    void ResolvePenSet() { Repair(PenSetKey, "PenSet", platform::CanReadFile, StandardPenSet()); }

private:
    void Repair(const std::string& key, std::string_view entry,
                bool (*isUsable)(const std::string&), const std::string& fallback)
    {
        const std::string stored = settings_.GetSettingString(key);
        if (stored.empty() || isUsable(stored))
            return;
        // A network installation's candidate would be the same path on the program's drive, and
        // the program folder has no drive letter.
        const std::string candidate = onNetwork_ ? "" : profile_.GetString("JUV", entry);
        settings_.SetSettingString(key, !candidate.empty() && isUsable(candidate) ? candidate
                                                                                  : fallback);
    }

    Settings& settings_;
    IniFile profile_;
    bool onNetwork_;
};

void RepairAfterInstallation(Settings& settings, const IniFile& upgrade)
{
    settings.SetSettingBool("JOB/SETTINGS/IGNOREEXTENTSFORCUSTOMER", true);
    PathRepair repair(settings, upgrade);
    for (const KeyAndEntry& folder : DocumentFolders)
        repair.ResolveFolderSetting(folder);
    repair.ResolvePenSet();
}

void RedefineKeys(Settings& settings)
{
    const std::string prePrint = "PRINT/SETTINGS/_Q250PAR/TIFFPREPRINT";
    settings.SetValues(prePrint,
                       {"BOOL | <EMPTY> | VIEW_ALWAYS | ", prefhost::IconPaper,
                        msg::SettingTiffPrePrint, msg::SettingTiffPrePrintHelp},
                       FlagText(settings.GetSettingBool(prePrint)));

    const std::string largeFont = "PRINT/SETTINGS/GENERAL/LARGEWINDOWSPRINTFONT";
    settings.DeleteKey(largeFont);
    settings.SetValues(largeFont, {"BOOL | <EMPTY> | VIEW_NEVER | "}, FlagText(false));
}

} // namespace

void MigrateOldSettings(Settings& settings, WorkingValues& values)
{
    RegisterConverters(settings);

    const IniFile upgrade = IniFile::Load(UpgradeFile);
    if (const std::string folder = upgrade.GetString(Upgrade, "JuvPath"); !folder.empty()) {
        values.Folders.Converted = folder;
        TryCreateFolder(folder);
        settings.SetSettingString(ConvertedFolderKey, folder);
    }
    if (const std::string folding = upgrade.GetString(Upgrade, "Folding"); !folding.empty())
        settings.SetFoldDefault(folding == "Yes");
    if (const std::string units = upgrade.GetString(Upgrade, "Units"); !units.empty()) {
        values.Drawing.Units =
            units == "Metric" ? records::Units::Millimetres : records::Units::Inches;
        SaveUnitsSetting(settings, values);
    }
    LoadUnitsSetting(settings, values);

    RegisterProgramKeys(settings); // The work-order folder is one of them.
    for (const auto& [key, entry] : UpgradeTexts) {
        if (const std::string text = upgrade.GetString(Upgrade, entry); !text.empty())
            settings.SetSettingString(key, text);
    }
    if (upgrade.GetString(Install, "JustInstalled") == "Yes")
        RepairAfterInstallation(settings, upgrade);
    RedefineKeys(settings);
}

void WriteUpgradeFile(const Settings& settings, const WorkingValues& values)
{
    IniFile::Update(UpgradeFile, [&](IniFile& ini) {
        ini.SetString(Upgrade, "JuvPath", values.Folders.Converted);
        WriteProfileYesNo(ini, Upgrade, "Folding", values.Job.FoldEnabled);
        ini.SetString(Upgrade, "Units",
                      values.Drawing.Units == records::Units::Millimetres ? "Metric" : "US");
        ini.SetString(Upgrade, "WOCPath", settings.GetSettingString(WorkOrderFolderKey));
        ini.SetString(Upgrade, "UserName", values.Contact.Contact);
        ini.SetString(Upgrade, "CompanyName", values.Contact.Company);
        ini.SetString(Upgrade, "TrnxFontPath", values.Cad.Plot.SHXPath);
        ini.SetString(Install, "JustInstalled", "");
    });
}

void SetUpNewStation(Settings& settings)
{
    TryCreateFolder(settings.GetSettingString(ConvertedFolderKey));
    TryCreateFolder(DefaultOutputFolder);
    TryCreateFolder(settings.GetSettingString("DEFAULT_DIRECTORIES/SCANPATH"));
    TryCreateFolder(settings.GetSettingString("FILE_PROCESSING/POSTSCRIPT/POSTSCRIPTDUMP"));
    TryCreateFolder(settings.GetValues(ScanJobFolderKey.path, ScanJobFolderKey.definition));
}

std::optional<std::string> FindGhostscriptProgram()
{
    return platform::FindProgram("gs");
}

std::optional<std::string> FindPostScript3Converter()
{
    const platform::RegistryKey product(platform::RegistryRoot::LocalMachine,
                                        R"(SOFTWARE\Wuq\Wuq PostScript 3 Converter)");
    std::vector<std::string> versions = product.SubKeyNames();
    std::ranges::sort(versions, std::greater());
    for (const std::string& version : versions) {
        if (auto folder = product.SubKey(version).ReadString("Install Directory"))
            return folder;
    }
    return std::nullopt;
}

} // namespace shopfloor
