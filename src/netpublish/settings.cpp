#include "netpublish/settings.h"

#include "netpublish/install_folder.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <optional>

namespace netpublish {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

namespace name {
constexpr std::string_view LastSettings = "LastSettings";
constexpr std::string_view Users = "Users";
constexpr std::string_view Machines = "Machines";
constexpr std::string_view BatchPublish = "BatchPublish";
constexpr std::string_view VerMajor = "VerMajor";
constexpr std::string_view VerMinor = "VerMinor";
constexpr std::string_view LastContainer = "LastContainer";
constexpr std::string_view LastUser = "LastUser";
constexpr std::string_view MachineLogin = "MachineLogin";
constexpr std::string_view UserLogin = "UserLogin";
constexpr std::string_view DefaultPen = "DefaultPen";
constexpr std::string_view LastDiscipline = "LastDiscipline";
constexpr std::string_view NavigationRadio = "NavigationRadio";
constexpr std::string_view PassCheck = "PassCheck";
constexpr std::string_view SecureConnection = "SecureConnection";
constexpr std::string_view ShowThumbnails = "ShowThumbnails";
constexpr std::string_view CloseUploadComplete = "CloseUploadComplete";
constexpr std::string_view Pens = "Pens";
constexpr std::string_view Thumbnails = "Thumbnails";
constexpr std::string_view DefaultServiceHost = "DefaultServiceHost";
constexpr std::string_view FormerDefaultHost = "FormerDefaultHost";
} // namespace name

/// The version of the record's layout; an older one turns the secure connection on once.
constexpr std::uint32_t LayoutMajor = 1;
constexpr std::uint32_t LayoutMinor = 4;

RegistryKey Own(std::string_view sub = {})
{
    const RegistryKey root(RegistryRoot::CurrentUser, SettingsKey);
    return sub.empty() ? root : root.SubKey(sub);
}

RegistryKey OwnLast(std::string_view sub = {})
{
    return sub.empty() ? Own(name::LastSettings) : Own(name::LastSettings).SubKey(sub);
}

RegistryKey Partner(std::string_view sub)
{
    return RegistryKey(RegistryRoot::LocalMachine, PartnerSettingsKey).SubKey(sub);
}

std::string HistoryName(std::string_view stem, std::size_t index)
{
    return fmt::format("{}{}", stem, index);
}

std::string ColumnName(std::size_t index)
{
    return fmt::format("COL{}", index);
}

// Reading never fails: a value that cannot be read is missing.

std::optional<std::string> ReadText(const RegistryKey& key, std::string_view value)
{
    auto text =
        platform::Guarded(std::optional<std::string>(), [&] { return key.ReadString(value); });
    if (text)
        *text = std::string(platform::CutUtf8(*text, LongestSetting));
    return text;
}

std::optional<std::uint32_t> ReadNumber(const RegistryKey& key, std::string_view value)
{
    return platform::Guarded(std::optional<std::uint32_t>(), [&] { return key.ReadDword(value); });
}

/// The partner kept its numbers as decimal texts.
std::optional<std::int32_t> ReadDecimal(const RegistryKey& key, std::string_view value)
{
    const std::optional<std::string> text = ReadText(key, value);
    if (!text)
        return std::nullopt;
    return platform::LeadingInteger(*text);
}

// Writing failures are ignored: the record stays as it is for this run.

void WriteText(const RegistryKey& key, std::string_view value, std::string_view text)
{
    platform::Guarded([&] { key.WriteString(value, text); });
}

void WriteNumber(const RegistryKey& key, std::string_view value, std::uint32_t number)
{
    platform::Guarded([&] { key.WriteDword(value, number); });
}

void Remove(const RegistryKey& key, std::string_view value)
{
    platform::Guarded([&] { (void)key.DeleteValue(value); });
}

template <class T>
void Assign(T& field, std::optional<T> value)
{
    if (value)
        field = std::move(*value);
}

void AssignFlag(bool& field, std::optional<std::int64_t> value)
{
    if (value)
        field = *value != 0;
}

void ReadHistory(const RegistryKey& key, std::string_view stem,
                 std::array<std::string, HistorySize>& history)
{
    for (std::size_t at = 0; at < HistorySize; ++at)
        history[at] = ReadText(key, HistoryName(stem, at)).value_or("");
}

void ReadColumns(const RegistryKey& key, std::array<std::int32_t, ColumnCount>& widths)
{
    for (std::size_t at = 0; at < ColumnCount; ++at) {
        if (const auto width = ReadNumber(key, ColumnName(at)))
            widths[at] = static_cast<std::int32_t>(*width);
    }
}

RegistryKey PartnerColumns()
{
    return {RegistryRoot::CurrentUser, PartnerColumnsKey};
}

bool HasLastContainer(const RegistryKey& lastSettings)
{
    return ReadText(lastSettings, name::LastContainer).has_value();
}

void ImportPartnerSettings(NetPublishSettings& record)
{
    const RegistryKey last = Partner(name::LastSettings);
    Assign(record.lastContainer, ReadText(last, name::LastContainer));
    Assign(record.lastUser, ReadText(last, name::LastUser));
    Assign(record.machineLogin, ReadText(last, name::MachineLogin));
    Assign(record.userLogin, ReadText(last, name::UserLogin));
    Assign(record.lastDiscipline, ReadDecimal(last, name::LastDiscipline));
    Assign(record.navigationRadio, ReadDecimal(last, name::NavigationRadio));
    AssignFlag(record.passCheck, ReadDecimal(last, name::PassCheck));
    AssignFlag(record.secureConnection, ReadDecimal(last, name::SecureConnection));
    ReadHistory(last.SubKey(name::Users), name::UserLogin, record.users);
    ReadHistory(last.SubKey(name::Machines), name::MachineLogin, record.machines);
    Assign(record.defaultPen, ReadText(Partner(name::Pens), name::DefaultPen));
    AssignFlag(record.showThumbnails, ReadDecimal(Partner(name::Thumbnails), name::ShowThumbnails));
    ReadColumns(PartnerColumns(), record.columnWidths);
}

void ReadSettings(NetPublishSettings& record)
{
    const RegistryKey last = OwnLast();
    Assign(record.lastContainer, ReadText(last, name::LastContainer));
    Assign(record.lastUser, ReadText(last, name::LastUser));
    Assign(record.machineLogin, ReadText(last, name::MachineLogin));
    Assign(record.userLogin, ReadText(last, name::UserLogin));
    Assign(record.defaultPen, ReadText(last, name::DefaultPen));
    if (const auto value = ReadNumber(last, name::LastDiscipline))
        record.lastDiscipline = static_cast<std::int32_t>(*value);
    record.navigationRadio =
        static_cast<std::int32_t>(ReadNumber(last, name::NavigationRadio).value_or(2));
    AssignFlag(record.passCheck, ReadNumber(last, name::PassCheck));
    AssignFlag(record.secureConnection, ReadNumber(last, name::SecureConnection));
    record.showThumbnails = ReadNumber(last, name::ShowThumbnails).value_or(1) != 0;
    record.closeUploadComplete = ReadNumber(last, name::CloseUploadComplete).value_or(0) != 0;
    ReadHistory(OwnLast(name::Users), name::UserLogin, record.users);
    ReadHistory(OwnLast(name::Machines), name::MachineLogin, record.machines);
    const RegistryKey columns = Own(name::BatchPublish);
    ReadColumns(ReadNumber(columns, ColumnName(0)) ? columns : PartnerColumns(),
                record.columnWidths);
}

void UpgradeSettingsVersion(NetPublishSettings& record)
{
    const RegistryKey root = Own();
    const std::uint32_t major = ReadNumber(root, name::VerMajor).value_or(0);
    const std::uint32_t minor = ReadNumber(root, name::VerMinor).value_or(0);
    if (major != 0 && minor >= LayoutMinor)
        return;
    WriteNumber(root, name::VerMajor, LayoutMajor);
    WriteNumber(root, name::VerMinor, LayoutMinor);
    record.secureConnection = true;
    WriteNumber(OwnLast(), name::SecureConnection, 1);
}

std::string HostSetting(std::string_view value, std::string_view fallback)
{
    const std::optional<std::string> host = ReadText(Own(), value);
    return host && !host->empty() ? *host : std::string(fallback);
}

} // namespace

NetPublishSettings& Settings()
{
    static NetPublishSettings record;
    return record;
}

bool LoadSettings()
{
    NetPublishSettings local;
    // A station that was never set up still has its program folder (InstallFolder).
    local.commonFolder = InstallFolder();
    if (!HasLastContainer(OwnLast()) && HasLastContainer(Partner(name::LastSettings))) {
        ImportPartnerSettings(local);
        SaveSettings(local);
    }
    ReadSettings(local);
    UpgradeSettingsVersion(local);
    Settings() = std::move(local);
    return true;
}

void SaveSettings(NetPublishSettings& record)
{
    const RegistryKey last = OwnLast();
    WriteText(last, name::LastContainer, record.lastContainer);
    WriteText(last, name::LastUser, record.lastUser);
    WriteText(last, name::MachineLogin, record.machineLogin);
    WriteText(last, name::UserLogin, record.userLogin);
    WriteText(last, name::DefaultPen, record.defaultPen);

    // An empty entry has no value: an older one under its number would come back at the next
    // load.
    const RegistryKey users = OwnLast(name::Users);
    for (std::size_t at = 0; at < HistorySize; ++at) {
        if (record.users[at].empty())
            Remove(users, HistoryName(name::UserLogin, at));
        else
            WriteText(users, HistoryName(name::UserLogin, at), record.users[at]);
    }

    const RegistryKey machines = OwnLast(name::Machines);
    const std::string former = platform::ToLower(FormerDefaultHost());
    std::size_t written = 0;
    for (std::string& machine : record.machines) {
        if (machine.empty() || platform::ToLower(machine) == former) {
            machine.clear();
            continue;
        }
        WriteText(machines, HistoryName(name::MachineLogin, written++), machine);
    }
    for (std::size_t at = written; at < HistorySize; ++at)
        Remove(machines, HistoryName(name::MachineLogin, at));

    const auto flag = [](bool value) { return value ? 1u : 0u; };
    WriteNumber(last, name::LastDiscipline, static_cast<std::uint32_t>(record.lastDiscipline));
    WriteNumber(last, name::NavigationRadio, static_cast<std::uint32_t>(record.navigationRadio));
    WriteNumber(last, name::PassCheck, flag(record.passCheck));
    WriteNumber(last, name::SecureConnection, flag(record.secureConnection));
    WriteNumber(last, name::ShowThumbnails, flag(record.showThumbnails));
    WriteNumber(last, name::CloseUploadComplete, flag(record.closeUploadComplete));

    const RegistryKey columns = Own(name::BatchPublish);
    for (std::size_t at = 0; at < ColumnCount; ++at)
        WriteNumber(columns, ColumnName(at), static_cast<std::uint32_t>(record.columnWidths[at]));
}

std::string DefaultServiceHost()
{
    return HostSetting(name::DefaultServiceHost, DefaultServiceHostName);
}

std::string FormerDefaultHost()
{
    return HostSetting(name::FormerDefaultHost, FormerDefaultHostName);
}

} // namespace netpublish
