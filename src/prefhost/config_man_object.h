// The one class that the PrefHost library serves: a settings tree, its file, and its editor.
#pragma once

#include "prefhost/config_man.h"
#include "prefhost/settings_tree.h"

#include <functional>

namespace prefhost {

class ConfigMan final : public platform::Object<IConfigMan, IConfigMan_C> {
public:
    /// Lets the operator edit a tree; true when the edits were accepted.
    using Editor = std::function<bool(CSettingsTree&)>;

    explicit ConfigMan(Editor editor) : editor_(std::move(editor)) {}
    ~ConfigMan() override;

    HRESULT Create(const std::string& fileName, std::string_view machineName) override;
    HRESULT Show() override;
    HRESULT DeleteKey(std::string_view path) override;

    HRESULT GetValueBool(std::string_view path, bool& value) override;
    HRESULT GetValueInt(std::string_view path, std::int32_t& value) override;
    HRESULT GetValueDouble(std::string_view path, double& value) override;
    HRESULT GetValueString(std::string_view path, std::string& value) override;
    HRESULT GetValueList(std::string_view path, std::vector<std::string>& value) override;
    HRESULT GetValueTimeDate(std::string_view path, std::int32_t& monthHour,
                             std::int32_t& dayMinute, std::int32_t& yearSecond) override;
    HRESULT SetValueBool(std::string_view path, bool value) override;
    HRESULT SetValueInt(std::string_view path, std::int32_t value) override;
    HRESULT SetValueDouble(std::string_view path, double value) override;
    HRESULT SetValueString(std::string_view path, const std::string& value) override;
    HRESULT SetValueList(std::string_view path, const std::vector<std::string>& value) override;
    HRESULT SetValueTimeDate(std::string_view path, std::int32_t monthHour, std::int32_t dayMinute,
                             std::int32_t yearSecond) override;

    HRESULT GetDefaultValueBool(std::string_view path, bool& value) override;
    HRESULT GetDefaultValueInt(std::string_view path, std::int32_t& value) override;
    HRESULT GetDefaultValueDouble(std::string_view path, double& value) override;
    HRESULT GetDefaultValueString(std::string_view path, std::string& value) override;
    HRESULT GetDefaultValueList(std::string_view path, std::vector<std::string>& value) override;
    HRESULT GetDefaultValueTimeDate(std::string_view path, std::int32_t& monthHour,
                                    std::int32_t& dayMinute, std::int32_t& yearSecond) override;
    HRESULT SetDefaultValueBool(std::string_view path, bool value) override;
    HRESULT SetDefaultValueInt(std::string_view path, std::int32_t value) override;
    HRESULT SetDefaultValueDouble(std::string_view path, double value) override;
    HRESULT SetDefaultValueString(std::string_view path, const std::string& value) override;
    HRESULT SetDefaultValueList(std::string_view path,
                                const std::vector<std::string>& value) override;
    HRESULT SetDefaultValueTimeDate(std::string_view path, std::int32_t monthHour,
                                    std::int32_t dayMinute, std::int32_t yearSecond) override;

    HRESULT GetValues(std::string_view path, std::uint32_t icon, std::uint32_t name,
                      std::uint32_t description, std::string_view definition,
                      std::string& value) override;
    HRESULT SetValues(std::string_view path, std::uint32_t icon, std::uint32_t name,
                      std::uint32_t description, std::string_view definition,
                      std::string_view value) override;

    HRESULT SetMainValues(std::string_view resourceFile, std::int32_t iconId, std::int32_t nameId,
                          std::int32_t descriptionId) override;
    HRESULT SetAdmin(bool isAdmin) override;
    HRESULT ConvertIniFile() override;
    HRESULT Save() override;

    HRESULT SetMaxDouble(std::string_view path, double) override;
    HRESULT SetMinDouble(std::string_view path, double) override;
    HRESULT GetMaxDouble(std::string_view path, double&) override;
    HRESULT GetMinDouble(std::string_view path, double&) override;
    HRESULT SetMaxInt(std::string_view path, std::int32_t) override;
    HRESULT SetMinInt(std::string_view path, std::int32_t) override;
    HRESULT GetMaxInt(std::string_view path, std::int32_t&) override;
    HRESULT GetMinInt(std::string_view path, std::int32_t&) override;
    HRESULT SetNumOptions(std::string_view path, std::int32_t) override;
    HRESULT GetNumOptions(std::string_view path, std::int32_t&) override;
    HRESULT SetOptions(std::string_view path, std::span<const std::int32_t>) override;
    HRESULT GetOptions(std::string_view path, std::vector<std::int32_t>&) override;

    HRESULT GetResource(std::string_view path, std::string& resource) override;
    HRESULT SetResource(std::string_view path, const std::string& resource) override;
    HRESULT GetDescription(std::string_view path, std::int32_t& description) override;
    HRESULT SetDescription(std::string_view path, std::int32_t description) override;
    HRESULT GetIcon(std::string_view path, std::int32_t& icon) override;
    HRESULT SetIcon(std::string_view path, std::int32_t icon) override;
    HRESULT GetNameId(std::string_view path, std::int32_t& stringId) override;
    HRESULT SetNameId(std::string_view path, std::int32_t stringId) override;
    HRESULT GetView(std::string_view path, std::int32_t& view) override;
    HRESULT SetView(std::string_view path, std::int32_t view) override;

    HRESULT GetStruct(std::string_view path, std::span<const DefStruct> table,
                      std::span<std::uint8_t> structure, std::int32_t& error) override;
    HRESULT SetStruct(std::string_view path, std::span<const DefStruct> table,
                      std::span<const std::uint8_t> structure, std::int32_t& error) override;
    HRESULT SetKeyDefaults(std::span<const DefStruct> table, std::int32_t& error) override;

private:
    ConfigResult GetTimeDate(std::string_view path, Slot slot, std::int32_t& monthHour,
                             std::int32_t& dayMinute, std::int32_t& yearSecond);
    template <typename T>
    ConfigResult GetAttribute(std::string_view path, T CKeyValue::*attribute, T& value);
    template <typename T>
    ConfigResult SetAttribute(std::string_view path, T CKeyValue::*attribute, const T& value);
    ConfigResult Refuse(std::string_view path);

    Editor editor_;
    CSettingsTree tree_;
    std::string fileName_; ///< empty until a Create has succeeded
};

} // namespace prefhost
