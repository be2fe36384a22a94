#include "prefhost/legacy_conversion.h"

#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/text.h"
#include "prefhost/builtin_keys.h"
#include "prefhost/lock_password.h"
#include "prefhost/plain_value.h"
#include "uistrings/prefhost.h"

namespace prefhost {
namespace {

using platform::IniFile;

constexpr std::string_view LockPasswordPath = "GENERAL/SETTINGS/SYSTEMLOCKEDPW";
constexpr std::string_view UnitsPath = "GENERAL/SETTINGS/UNITS";
constexpr std::int32_t LegacyMetricUnits = 2;
constexpr std::int32_t MetricUnits = 0;

constexpr int NoEntry = -1;
constexpr int MaxTerminalEntries = 15;
constexpr std::size_t MaxSettingLength = 255;
constexpr std::size_t MaxMethodNameLength = 31;
constexpr std::size_t MaxPathLength = 259;

/// What the installer left in the registry; empty where it left nothing.
struct InstallFacts {
    std::string installFolder;
    std::string convertedFolder;
    std::string fontFolder;
};

InstallFacts ReadInstallFacts()
{
    const platform::RegistryKey key(platform::RegistryRoot::LocalMachine, platform::InstallerKey);
    const auto read = [&](std::string_view name) { return key.ReadString(name).value_or(""); };
    return {read("DefaultDir"), read("JuvPath"), read("TrnxFontPath")};
}

void ApplyInstallFacts(CSettingsTree& tree, const InstallFacts& facts)
{
    const auto set = [&](std::string_view path, const std::string& text) {
        if (!text.empty())
            tree.Set(path, Slot::Value, text);
    };
    const std::string folder =
        facts.installFolder.empty() ? platform::ProgramFolder() + "/" : facts.installFolder;
    set("DEFAULT_DIRECTORIES/PENPATH", folder);
    set("DEFAULT_DIRECTORIES/LBLPATH", folder);
    set("DEFAULT_DIRECTORIES/JOBPATH", folder);
    set("DEFAULT_DIRECTORIES/DRAWINGPATH", folder);
    set("JOB/JOBDEFAULTS/PENSET",
        folder + (platform::IsSeparator(folder.back()) ? "" : "\\") + "standard.pen");
    set("DEFAULT_DIRECTORIES/JUVPATH", facts.convertedFolder);
    set("FILE_PROCESSING/POSTSCRIPT/POSTSCRIPTDUMP", facts.convertedFolder);
    set("FILE_PROCESSING/TARNIX/DEFAULTS/DIRECTORIES/SHXPATH", facts.fontFolder);
}

std::optional<PlainValue> LegacyText(const IniFile& ini, const BuiltInKey& row,
                                     const InstallFacts& facts)
{
    const auto text = ini.Find(row.iniSection, row.iniKey);
    if (!text) {
        if (row.iniKey.starts_with("PreprocessorDump") && !facts.convertedFolder.empty())
            return facts.convertedFolder;
        return std::nullopt;
    }
    if (row.path == LockPasswordPath && !text->empty() && !IsProtectedLockPassword(*text))
        return ProtectLockPassword(*text);
    return std::string(platform::CutUtf8(*text, MaxSettingLength));
}

/// What the ini file says of a key, in the form of the value that the key has now.
std::optional<PlainValue> LegacyValue(const IniFile& ini, const BuiltInKey& row,
                                      const PlainValue& current, const InstallFacts& facts)
{
    if (std::holds_alternative<std::string>(current))
        return LegacyText(ini, row, facts);
    if (std::holds_alternative<std::int32_t>(current)) {
        if (const int number = ini.GetInt(row.iniSection, row.iniKey, NoEntry); number != NoEntry)
            return number;
    } else if (std::holds_alternative<bool>(current)) {
        if (const std::string text = ini.GetString(row.iniSection, row.iniKey); !text.empty())
            return platform::ToUpper(text.front()) == 'Y';
    }
    return std::nullopt;
}

void ImportValues(CSettingsTree& tree, const std::vector<BuiltInKey>& rows, const IniFile& ini,
                  const InstallFacts& facts)
{
    for (const BuiltInKey& row : rows) {
        CKeyValue* key = tree.Find(row.path);
        if (!key)
            continue;
        if (const auto value = LegacyValue(ini, row, ValueOf(*key), facts))
            StoreValue(*key, *value);
    }
}

/// A way of sending a job to another station.
struct TerminalEntry {
    std::string name;
    std::string program;
    std::string arguments;
    std::string script;
    bool compression = true;
};

/// No only for an N among the first two characters, and no Y.
bool IsYes(std::string_view text)
{
    const std::string start = platform::ToUpper(text.substr(0, 2));
    return start.find('Y') != start.npos || start.find('N') == start.npos;
}

TerminalEntry ReadTerminalEntry(const IniFile& ini, int number)
{
    const std::string section = fmt::format("TERMINAL{}", number);
    const auto read = [&](std::string_view from, std::string_view key, std::size_t length) {
        return std::string(platform::CutUtf8(ini.GetString(from, key), length));
    };
    const std::string name = read(section, "Exe Name", MaxMethodNameLength);
    return {.name = name,
            .program = read("COMM", name, MaxPathLength),
            .arguments = read(section, "Exe Args", MaxPathLength),
            .script = read(section, "Script", MaxPathLength),
            .compression = IsYes(ini.GetString(section, "Compression"))};
}

void ImportTransferMethods(CSettingsTree& tree, const IniFile& ini)
{
    constexpr std::string_view Section = "KEY | <EMPTY> | VIEW_ALWAYS";
    constexpr std::string_view Text = "STRING | <EMPTY> | VIEW_ALWAYS | |";
    constexpr std::string_view File = "FILE | <EMPTY> | VIEW_ALWAYS | |";
    constexpr std::string_view Check = "CHECK | <EMPTY> | VIEW_READONLY | |";
    const auto put = [&](const std::string& path, std::string_view definition,
                         uistrings::Text<0> name, std::uint32_t description,
                         std::string_view value) {
        tree.SetValues({path, 0, IconTransfer, name.number, description, definition}, value);
    };

    put("COMM", Section, msg::TransferMethods, 0, {});
    for (int number = 0; number < MaxTerminalEntries; ++number) {
        const TerminalEntry entry = ReadTerminalEntry(ini, number);
        if (number > 0 && entry.name.empty() && entry.script.empty())
            break;
        const std::string method = fmt::format("COMM/METHOD{}", number);
        put(method, Section, msg::TransferMethod, 0, {});
        put(method + "/EXE_NAME", Text, msg::TransferMethodName, msg::TransferMethodNameHelp.number,
            entry.name);
        put(method + "/EXE_FILE", File, msg::TransferProgram, msg::TransferProgramHelp.number,
            entry.program);
        put(method + "/EXE_ARGS", Text, msg::TransferArguments, 0, entry.arguments);
        put(method + "/SCRIPT", File, msg::TransferScript, msg::TransferScriptHelp.number,
            entry.script);
        put(method + "/COMPRESSION", Check, msg::TransferCompression,
            msg::TransferCompressionHelp.number, entry.compression ? TrueText : FalseText);
    }
}

} // namespace

void ConvertLegacySettings(CSettingsTree& tree)
{
    tree.SetMainValues(UiStringsLibrary, 0, 0, 0);
    const std::vector<BuiltInKey> rows = BuiltInKeys();
    for (const BuiltInKey& row : rows)
        tree.DefineKey(row.Row());

    const InstallFacts facts = ReadInstallFacts();
    ApplyInstallFacts(tree, facts);

    const std::string iniPath = platform::JoinPath(platform::WindowsFolder(), "Job.ini");
    IniFile ini;
    if (platform::CanReadFile(iniPath)) {
        ini = IniFile::Load(iniPath);
        ImportValues(tree, rows, ini, facts);
    }

    std::int32_t units = 0;
    if (tree.Get(UnitsPath, Slot::Value, units) == CFG_OK && units == LegacyMetricUnits)
        tree.Set(UnitsPath, Slot::Value, MetricUnits);

    ImportTransferMethods(tree, ini);
}

} // namespace prefhost
