// The interfaces of the settings server. Create it with platform::CreateInstance, by
// CLSID_ConfigMan or ConfigManProgId. An object belongs to one thread.
#pragma once

#include "platform/object.h"
#include "prefhost/key_types.h"

#include <span>
#include <string>
#include <vector>

namespace prefhost {

using platform::HRESULT;

inline constexpr auto CLSID_ConfigMan =
    platform::Guid::Of("{EDB918A0-651C-11D2-9067-00104BC562EA}");
inline constexpr std::string_view ConfigManProgId = "PrefHost.ConfigMan.1";

inline constexpr HRESULT ShowAccepted = 1;
inline constexpr HRESULT ShowCancelled = 2;

/// Settings by path, such as "JOB/JOBDEFAULTS/COPIES"; case counts. Unless said otherwise a method
/// gives a ConfigResult, and writes its outputs only with CFG_OK.
struct IConfigMan : platform::IDispatch {
    static constexpr auto Iid = platform::Guid::Of("{EDB9189E-651C-11D2-9067-00104BC562EA}");
    using Base = platform::IDispatch;

    /// Loads a settings file; a missing one gives an empty tree. S_FALSE, after telling the
    /// operator, when it does not load: the tree, and the file that Save writes, stay as they were.
    /// The machine name is not used.
    virtual HRESULT Create(const std::string& fileName, std::string_view machineName) = 0;
    /// Runs the Configuration Manager dialog and gives ShowAccepted or ShowCancelled. Saves
    /// nothing.
    virtual HRESULT Show() = 0;
    /// Removes the key with all below it; CFG_NO_PARENT when there is none.
    virtual HRESULT DeleteKey(std::string_view path) = 0;

    // Typed access. Bool serves BOOL and CHECK; Int serves INT, PERCENT, COMBO and RADIO; String
    // serves STRING, FILE and DIR; List serves their lists. A setter applies the limits of its key.

    virtual HRESULT GetValueBool(std::string_view path, bool& value) = 0;
    virtual HRESULT GetValueInt(std::string_view path, std::int32_t& value) = 0;
    virtual HRESULT GetValueDouble(std::string_view path, double& value) = 0;
    virtual HRESULT GetValueString(std::string_view path, std::string& value) = 0;
    virtual HRESULT GetValueList(std::string_view path, std::vector<std::string>& value) = 0;
    virtual HRESULT GetValueTimeDate(std::string_view path, std::int32_t& monthHour,
                                     std::int32_t& dayMinute, std::int32_t& yearSecond) = 0;
    virtual HRESULT SetValueBool(std::string_view path, bool value) = 0;
    virtual HRESULT SetValueInt(std::string_view path, std::int32_t value) = 0;
    virtual HRESULT SetValueDouble(std::string_view path, double value) = 0;
    virtual HRESULT SetValueString(std::string_view path, const std::string& value) = 0;
    virtual HRESULT SetValueList(std::string_view path, const std::vector<std::string>& value) = 0;
    virtual HRESULT SetValueTimeDate(std::string_view path, std::int32_t monthHour,
                                     std::int32_t dayMinute, std::int32_t yearSecond) = 0;

    virtual HRESULT GetDefaultValueBool(std::string_view path, bool& value) = 0;
    virtual HRESULT GetDefaultValueInt(std::string_view path, std::int32_t& value) = 0;
    virtual HRESULT GetDefaultValueDouble(std::string_view path, double& value) = 0;
    virtual HRESULT GetDefaultValueString(std::string_view path, std::string& value) = 0;
    virtual HRESULT GetDefaultValueList(std::string_view path, std::vector<std::string>& value) = 0;
    virtual HRESULT GetDefaultValueTimeDate(std::string_view path, std::int32_t& monthHour,
                                            std::int32_t& dayMinute, std::int32_t& yearSecond) = 0;
    virtual HRESULT SetDefaultValueBool(std::string_view path, bool value) = 0;
    virtual HRESULT SetDefaultValueInt(std::string_view path, std::int32_t value) = 0;
    virtual HRESULT SetDefaultValueDouble(std::string_view path, double value) = 0;
    virtual HRESULT SetDefaultValueString(std::string_view path, const std::string& value) = 0;
    virtual HRESULT SetDefaultValueList(std::string_view path,
                                        const std::vector<std::string>& value) = 0;
    virtual HRESULT SetDefaultValueTimeDate(std::string_view path, std::int32_t monthHour,
                                            std::int32_t dayMinute, std::int32_t yearSecond) = 0;

    /// Both first create a missing key from its definition (see DefStruct) and from the numbers of
    /// its icon and of its texts in UiStrings. Of a key that exists, only SetValues changes
    /// anything: its value, to which it applies no limits. The text forms are "TRUE" and "FALSE",
    /// decimal numbers, "2-29-2004", " 9: 5: 0", "one | two" and "192.168.0.1".
    virtual HRESULT GetValues(std::string_view path, std::uint32_t icon, std::uint32_t name,
                              std::uint32_t description, std::string_view definition,
                              std::string& value) = 0;
    virtual HRESULT SetValues(std::string_view path, std::uint32_t icon, std::uint32_t name,
                              std::uint32_t description, std::string_view definition,
                              std::string_view value) = 0;

    /// Sets those attributes of the root that are not empty or 0.
    virtual HRESULT SetMainValues(std::string_view resourceFile, std::int32_t iconId,
                                  std::int32_t nameId, std::int32_t descriptionId) = 0;
    /// Lets the dialog show the keys of VIEW_ADMIN.
    virtual HRESULT SetAdmin(bool isAdmin) = 0;
    /// Creates the built-in keys, and fills them from the registry and the Job.ini of earlier
    /// versions. For a new settings file; saves nothing.
    virtual HRESULT ConvertIniFile() = 0;
    /// Replaces the file of the last successful Create, as the last Release does too. A failure
    /// code means that the file is as it was.
    virtual HRESULT Save() = 0;

    // Limits and options come only from definitions. These give CFG_NO_KEY or CFG_WRONG_TYPE.

    virtual HRESULT SetMaxDouble(std::string_view path, double) = 0;
    virtual HRESULT SetMinDouble(std::string_view path, double) = 0;
    virtual HRESULT GetMaxDouble(std::string_view path, double&) = 0;
    virtual HRESULT GetMinDouble(std::string_view path, double&) = 0;
    virtual HRESULT SetMaxInt(std::string_view path, std::int32_t) = 0;
    virtual HRESULT SetMinInt(std::string_view path, std::int32_t) = 0;
    virtual HRESULT GetMaxInt(std::string_view path, std::int32_t&) = 0;
    virtual HRESULT GetMinInt(std::string_view path, std::int32_t&) = 0;
    virtual HRESULT SetNumOptions(std::string_view path, std::int32_t) = 0;
    virtual HRESULT GetNumOptions(std::string_view path, std::int32_t&) = 0;
    virtual HRESULT SetOptions(std::string_view path, std::span<const std::int32_t>) = 0;
    virtual HRESULT GetOptions(std::string_view path, std::vector<std::int32_t>&) = 0;

    // The attributes that every key has.

    virtual HRESULT GetResource(std::string_view path, std::string& resource) = 0;
    virtual HRESULT SetResource(std::string_view path, const std::string& resource) = 0;
    virtual HRESULT GetDescription(std::string_view path, std::int32_t& description) = 0;
    virtual HRESULT SetDescription(std::string_view path, std::int32_t description) = 0;
    virtual HRESULT GetIcon(std::string_view path, std::int32_t& icon) = 0;
    virtual HRESULT SetIcon(std::string_view path, std::int32_t icon) = 0;
    virtual HRESULT GetNameId(std::string_view path, std::int32_t& stringId) = 0;
    virtual HRESULT SetNameId(std::string_view path, std::int32_t stringId) = 0;
    virtual HRESULT GetView(std::string_view path, std::int32_t& view) = 0;
    virtual HRESULT SetView(std::string_view path, std::int32_t view) = 0;
};

/// Transfers between keys and a caller's structure, through a table of rows. The methods give S_OK
/// and put the ConfigResult into `error`.
///
/// In the structure a DATE or TIME is three 32-bit numbers, a BOOL or CHECK a byte, a FLOAT a
/// double, an INT, an option index or an IP 32 bits, a text zero-ended, and a list a slot of
/// TextSlotSize for each item and then an empty one. A value that does not fit is CFG_BAD_VALUE.
struct IConfigMan_C : platform::IUnknown {
    static constexpr auto Iid = platform::Guid::Of("{8296C910-9083-11D2-906E-00104BC562EA}");

    /// Both first create the missing keys. `path` is the base of the rows, empty for the root.
    virtual HRESULT GetStruct(std::string_view path, std::span<const DefStruct> table,
                              std::span<std::uint8_t> structure, std::int32_t& error) = 0;
    virtual HRESULT SetStruct(std::string_view path, std::span<const DefStruct> table,
                              std::span<const std::uint8_t> structure, std::int32_t& error) = 0;
    /// Creates the missing keys of the rows as plain keys.
    virtual HRESULT SetKeyDefaults(std::span<const DefStruct> table, std::int32_t& error) = 0;
};

} // namespace prefhost
