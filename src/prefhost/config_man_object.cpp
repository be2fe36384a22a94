#include "prefhost/config_man_object.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "prefhost/legacy_conversion.h"
#include "prefhost/settings_file.h"
#include "uistrings/prefhost.h"

namespace prefhost {

using namespace platform::results;

ConfigMan::~ConfigMan()
{
    // Nobody is left to hear of a failure; Save has logged it.
    if (!fileName_.empty())
        Save();
}

HRESULT ConfigMan::Create(const std::string& fileName, std::string_view)
{
    return platform::Guarded(S_FALSE, [&] {
        try {
            tree_.Root() = LoadSettingsFile(fileName);
        } catch (const platform::Error& error) {
            const std::string backup = BackupNameOf(fileName);
            platform::Tell(platform::FileExists(backup)
                               ? msg::SettingsDamaged(fileName, error.what(), backup)
                               : msg::SettingsDamagedWithoutBackup(fileName, error.what()),
                           platform::Icon::Error);
            return S_FALSE;
        }
        fileName_ = fileName;
        return S_OK;
    });
}

HRESULT ConfigMan::Save()
{
    if (fileName_.empty())
        return E_UNEXPECTED;
    return platform::Guarded(E_FAIL, [this] {
        SaveSettingsFile(tree_, fileName_);
        return S_OK;
    });
}

HRESULT ConfigMan::ConvertIniFile()
{
    return platform::Guarded(E_FAIL, [this] {
        ConvertLegacySettings(tree_);
        return S_OK;
    });
}

HRESULT ConfigMan::Show()
{
    return platform::Guarded(E_FAIL,
                             [this] { return editor_(tree_) ? ShowAccepted : ShowCancelled; });
}

HRESULT ConfigMan::SetMainValues(std::string_view resourceFile, std::int32_t iconId,
                                 std::int32_t nameId, std::int32_t descriptionId)
{
    tree_.SetMainValues(resourceFile, iconId, nameId, descriptionId);
    return S_OK;
}

HRESULT ConfigMan::SetAdmin(bool isAdmin)
{
    tree_.SetAdmin(isAdmin);
    return S_OK;
}

HRESULT ConfigMan::GetStruct(std::string_view path, std::span<const DefStruct> table,
                             std::span<std::uint8_t> structure, std::int32_t& error)
{
    error = tree_.GetRows(path, table, structure);
    return S_OK;
}

HRESULT ConfigMan::SetStruct(std::string_view path, std::span<const DefStruct> table,
                             std::span<const std::uint8_t> structure, std::int32_t& error)
{
    error = tree_.PutRows(path, table, structure);
    return S_OK;
}

HRESULT ConfigMan::SetKeyDefaults(std::span<const DefStruct> table, std::int32_t& error)
{
    tree_.CreateKeyRows(table);
    error = CFG_OK;
    return S_OK;
}

ConfigResult ConfigMan::GetTimeDate(std::string_view path, Slot slot, std::int32_t& monthHour,
                                    std::int32_t& dayMinute, std::int32_t& yearSecond)
{
    TimeDateFields fields{};
    const ConfigResult result = tree_.Get(path, slot, fields);
    if (result == CFG_OK) {
        monthHour = fields[0];
        dayMinute = fields[1];
        yearSecond = fields[2];
    }
    return result;
}

template <typename T>
ConfigResult ConfigMan::GetAttribute(std::string_view path, T CKeyValue::*attribute, T& value)
{
    const CKeyValue* key = tree_.Find(path);
    if (!key)
        return CFG_NO_KEY;
    value = key->*attribute;
    return CFG_OK;
}

template <typename T>
ConfigResult ConfigMan::SetAttribute(std::string_view path, T CKeyValue::*attribute, const T& value)
{
    CKeyValue* key = tree_.Find(path);
    if (!key)
        return CFG_NO_KEY;
    key->*attribute = value;
    return CFG_OK;
}

ConfigResult ConfigMan::Refuse(std::string_view path)
{
    return tree_.Find(path) ? CFG_WRONG_TYPE : CFG_NO_KEY;
}

HRESULT ConfigMan::DeleteKey(std::string_view path)
{
    return tree_.DeleteKey(path);
}

HRESULT ConfigMan::GetValueBool(std::string_view path, bool& value)
{
    return tree_.Get(path, Slot::Value, value);
}

HRESULT ConfigMan::GetValueInt(std::string_view path, std::int32_t& value)
{
    return tree_.Get(path, Slot::Value, value);
}

HRESULT ConfigMan::GetValueDouble(std::string_view path, double& value)
{
    return tree_.Get(path, Slot::Value, value);
}

HRESULT ConfigMan::GetValueString(std::string_view path, std::string& value)
{
    return tree_.Get(path, Slot::Value, value);
}

HRESULT ConfigMan::GetValueList(std::string_view path, std::vector<std::string>& value)
{
    return tree_.Get(path, Slot::Value, value);
}

HRESULT ConfigMan::GetValueTimeDate(std::string_view path, std::int32_t& monthHour,
                                    std::int32_t& dayMinute, std::int32_t& yearSecond)
{
    return GetTimeDate(path, Slot::Value, monthHour, dayMinute, yearSecond);
}

HRESULT ConfigMan::SetValueBool(std::string_view path, bool value)
{
    return tree_.Set(path, Slot::Value, value);
}

HRESULT ConfigMan::SetValueInt(std::string_view path, std::int32_t value)
{
    return tree_.Set(path, Slot::Value, value);
}

HRESULT ConfigMan::SetValueDouble(std::string_view path, double value)
{
    return tree_.Set(path, Slot::Value, value);
}

HRESULT ConfigMan::SetValueString(std::string_view path, const std::string& value)
{
    return tree_.Set(path, Slot::Value, value);
}

HRESULT ConfigMan::SetValueList(std::string_view path, const std::vector<std::string>& value)
{
    return tree_.Set(path, Slot::Value, value);
}

HRESULT ConfigMan::SetValueTimeDate(std::string_view path, std::int32_t monthHour,
                                    std::int32_t dayMinute, std::int32_t yearSecond)
{
    return tree_.Set(path, Slot::Value, TimeDateFields{monthHour, dayMinute, yearSecond});
}

HRESULT ConfigMan::GetDefaultValueBool(std::string_view path, bool& value)
{
    return tree_.Get(path, Slot::Default, value);
}

HRESULT ConfigMan::GetDefaultValueInt(std::string_view path, std::int32_t& value)
{
    return tree_.Get(path, Slot::Default, value);
}

HRESULT ConfigMan::GetDefaultValueDouble(std::string_view path, double& value)
{
    return tree_.Get(path, Slot::Default, value);
}

HRESULT ConfigMan::GetDefaultValueString(std::string_view path, std::string& value)
{
    return tree_.Get(path, Slot::Default, value);
}

HRESULT ConfigMan::GetDefaultValueList(std::string_view path, std::vector<std::string>& value)
{
    return tree_.Get(path, Slot::Default, value);
}

HRESULT ConfigMan::GetDefaultValueTimeDate(std::string_view path, std::int32_t& monthHour,
                                           std::int32_t& dayMinute, std::int32_t& yearSecond)
{
    return GetTimeDate(path, Slot::Default, monthHour, dayMinute, yearSecond);
}

HRESULT ConfigMan::SetDefaultValueBool(std::string_view path, bool value)
{
    return tree_.Set(path, Slot::Default, value);
}

HRESULT ConfigMan::SetDefaultValueInt(std::string_view path, std::int32_t value)
{
    return tree_.Set(path, Slot::Default, value);
}

HRESULT ConfigMan::SetDefaultValueDouble(std::string_view path, double value)
{
    return tree_.Set(path, Slot::Default, value);
}

HRESULT ConfigMan::SetDefaultValueString(std::string_view path, const std::string& value)
{
    return tree_.Set(path, Slot::Default, value);
}

HRESULT ConfigMan::SetDefaultValueList(std::string_view path, const std::vector<std::string>& value)
{
    return tree_.Set(path, Slot::Default, value);
}

HRESULT ConfigMan::SetDefaultValueTimeDate(std::string_view path, std::int32_t monthHour,
                                           std::int32_t dayMinute, std::int32_t yearSecond)
{
    return tree_.Set(path, Slot::Default, TimeDateFields{monthHour, dayMinute, yearSecond});
}

HRESULT ConfigMan::GetValues(std::string_view path, std::uint32_t icon, std::uint32_t name,
                             std::uint32_t description, std::string_view definition,
                             std::string& value)
{
    return tree_.GetValues({path, 0, icon, name, description, definition}, value);
}

HRESULT ConfigMan::SetValues(std::string_view path, std::uint32_t icon, std::uint32_t name,
                             std::uint32_t description, std::string_view definition,
                             std::string_view value)
{
    return tree_.SetValues({path, 0, icon, name, description, definition}, value);
}

HRESULT ConfigMan::SetMaxDouble(std::string_view path, double)
{
    return Refuse(path);
}

HRESULT ConfigMan::SetMinDouble(std::string_view path, double)
{
    return Refuse(path);
}

HRESULT ConfigMan::GetMaxDouble(std::string_view path, double&)
{
    return Refuse(path);
}

HRESULT ConfigMan::GetMinDouble(std::string_view path, double&)
{
    return Refuse(path);
}

HRESULT ConfigMan::SetMaxInt(std::string_view path, std::int32_t)
{
    return Refuse(path);
}

HRESULT ConfigMan::SetMinInt(std::string_view path, std::int32_t)
{
    return Refuse(path);
}

HRESULT ConfigMan::GetMaxInt(std::string_view path, std::int32_t&)
{
    return Refuse(path);
}

HRESULT ConfigMan::GetMinInt(std::string_view path, std::int32_t&)
{
    return Refuse(path);
}

HRESULT ConfigMan::SetNumOptions(std::string_view path, std::int32_t)
{
    return Refuse(path);
}

HRESULT ConfigMan::GetNumOptions(std::string_view path, std::int32_t&)
{
    return Refuse(path);
}

HRESULT ConfigMan::SetOptions(std::string_view path, std::span<const std::int32_t>)
{
    return Refuse(path);
}

HRESULT ConfigMan::GetOptions(std::string_view path, std::vector<std::int32_t>&)
{
    return Refuse(path);
}

HRESULT ConfigMan::GetResource(std::string_view path, std::string& resource)
{
    return GetAttribute(path, &CKeyValue::resource, resource);
}

HRESULT ConfigMan::SetResource(std::string_view path, const std::string& resource)
{
    return SetAttribute(path, &CKeyValue::resource, resource);
}

HRESULT ConfigMan::GetDescription(std::string_view path, std::int32_t& description)
{
    return GetAttribute(path, &CKeyValue::descriptionId, description);
}

HRESULT ConfigMan::SetDescription(std::string_view path, std::int32_t description)
{
    return SetAttribute(path, &CKeyValue::descriptionId, description);
}

HRESULT ConfigMan::GetIcon(std::string_view path, std::int32_t& icon)
{
    return GetAttribute(path, &CKeyValue::iconId, icon);
}

HRESULT ConfigMan::SetIcon(std::string_view path, std::int32_t icon)
{
    return SetAttribute(path, &CKeyValue::iconId, icon);
}

HRESULT ConfigMan::GetNameId(std::string_view path, std::int32_t& stringId)
{
    return GetAttribute(path, &CKeyValue::nameId, stringId);
}

HRESULT ConfigMan::SetNameId(std::string_view path, std::int32_t stringId)
{
    return SetAttribute(path, &CKeyValue::nameId, stringId);
}

HRESULT ConfigMan::GetView(std::string_view path, std::int32_t& view)
{
    return GetAttribute(path, &CKeyValue::view, view);
}

HRESULT ConfigMan::SetView(std::string_view path, std::int32_t view)
{
    return SetAttribute(path, &CKeyValue::view, view);
}

} // namespace prefhost
