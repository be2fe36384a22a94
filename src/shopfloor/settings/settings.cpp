#include "shopfloor/settings/settings.h"

#include "platform/class_table.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "prefhost/config_man.h"
#include "shopfloor/settings/profile.h"

namespace shopfloor {

namespace {

using platform::HRESULT;

constexpr std::string_view SettingsFile = "job.xml";
const std::string FoldKey = "JOB/JOBDEFAULTS/FOLD";

/// True for plain success; false for the codes by which the server refuses a key or a value.
bool Check(HRESULT result, std::string_view subject)
{
    if (platform::Failed(result)) {
        throw platform::Error(fmt::format("The settings server failed on {} (0x{:08X}).", subject,
                                          static_cast<std::uint32_t>(result)),
                              result);
    }
    return result == prefhost::CFG_OK;
}

} // namespace

bool Settings::Exist()
{
    return platform::FileExists(platform::JoinPath(platform::WindowsFolder(), SettingsFile));
}

Settings Settings::Open()
{
    platform::Ptr<prefhost::IConfigMan> server;
    if (const HRESULT result = platform::CreateInstance(prefhost::ConfigManProgId, server); !server)
        throw platform::Error(
            "The settings server PrefHost cannot be started. Install the program again.", result);

    // A missing file opens as an empty tree. The program folder's only stands in for a damaged one
    // when it exists: starting afresh there would hide the loss of every setting.
    const std::string usual = platform::JoinPath(platform::WindowsFolder(), SettingsFile);
    const std::string spare = platform::JoinPath(platform::ProgramFolder(), SettingsFile);
    const bool isNew = !Exist();
    const auto open = [&](const std::string& file) {
        return Check(server->Create(file, {}), file);
    };
    if (!open(usual) && !(platform::FileExists(spare) && open(spare)))
        throw platform::Error(
            "Error Creating PrefHost!  There may be a problem with your job.xml file.");

    if (isNew)
        Check(server->ConvertIniFile(), ProgramProfile);
    return Settings(std::move(server), isNew);
}

Settings::Settings(platform::Ptr<prefhost::IConfigMan> server, bool isNew)
    : server_(std::move(server)), isNew_(isNew)
{}

Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(Settings&&) noexcept = default;
Settings::~Settings() = default;

void Settings::Save()
{
    if (const HRESULT result = server_->Save(); platform::Failed(result))
        throw platform::Error("The settings could not be saved to job.xml. Check the free space "
                              "and the rights of its folder.",
                              result);
}

std::optional<bool> Settings::FindBool(const std::string& key) const
{
    bool value = false;
    return Check(server_->GetValueBool(key, value), key) ? std::optional(value) : std::nullopt;
}

std::optional<int> Settings::FindInt(const std::string& key) const
{
    int value = 0;
    return Check(server_->GetValueInt(key, value), key) ? std::optional(value) : std::nullopt;
}

std::optional<std::string> Settings::FindString(const std::string& key) const
{
    std::string value;
    return Check(server_->GetValueString(key, value), key) ? std::optional(value) : std::nullopt;
}

bool Settings::GetSettingBool(const std::string& key) const
{
    return FindBool(key).value_or(false);
}

int Settings::GetSettingInt(const std::string& key) const
{
    return FindInt(key).value_or(0);
}

std::string Settings::GetSettingString(const std::string& key) const
{
    return FindString(key).value_or("");
}

std::string Settings::GetSettingStringBuffer(const std::string& key, std::size_t size) const
{
    return std::string(platform::CutUtf8(GetSettingString(key), size - 1));
}

double Settings::GetSettingDouble(const std::string& key, double fallback) const
{
    return ParseLengthToInches(GetSettingString(key)).value_or(fallback);
}

bool Settings::Written(bool written, const std::string& key) const
{
    if (!written && strict_ > 0)
        throw platform::Error("The settings server did not take the value of " + key +
                              ". The settings after it were not saved.");
    return written;
}

bool Settings::SetSettingBool(const std::string& key, bool value)
{
    return Written(Check(server_->SetValueBool(key, value), key), key);
}

bool Settings::SetSettingInt(const std::string& key, int value)
{
    return Written(Check(server_->SetValueInt(key, value), key), key);
}

bool Settings::SetSettingString(const std::string& key, const std::string& value)
{
    return Written(Check(server_->SetValueString(key, value), key), key);
}

bool Settings::SetSettingDouble(const std::string& key, double value)
{
    return SetSettingString(key, FormatLength(value));
}

bool Settings::EnsureSettingBool(const std::string& key)
{
    const bool value = GetSettingBool(key);
    SetSettingBool(key, value);
    return value;
}

int Settings::EnsureSettingInt(const std::string& key)
{
    const int value = GetSettingInt(key);
    SetSettingInt(key, value);
    return value;
}

std::string Settings::GetSettingStringAndStore(const std::string& key)
{
    std::string value = GetSettingString(key);
    SetSettingString(key, value);
    return value;
}

std::string Settings::GetValues(const std::string& key, const KeyDefinition& definition)
{
    const auto& [text, icon, name, description] = definition;
    std::string value;
    Check(server_->GetValues(key, icon, name.value, description.value, text, value), key);
    return value;
}

bool Settings::SetValues(const std::string& key, const KeyDefinition& definition,
                         const std::string& value)
{
    const auto& [text, icon, name, description] = definition;
    return Check(server_->SetValues(key, icon, name.value, description.value, text, value), key);
}

bool Settings::DeleteKey(const std::string& key)
{
    return Check(server_->DeleteKey(key), key);
}

bool Settings::ShowKey(const std::string& key)
{
    return Check(server_->SetView(key, prefhost::VIEW_ALWAYS), key);
}

bool Settings::GetFoldDefault() const
{
    return GetSettingBool(FoldKey);
}

bool Settings::SetFoldDefault(bool fold)
{
    return SetSettingBool(FoldKey, fold);
}

std::string FlagText(bool flag)
{
    return flag ? "TRUE" : "FALSE";
}

} // namespace shopfloor
