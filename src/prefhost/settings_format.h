// The settings file: its element names, and which key names it can hold.
//
// Each key is an element named after it. Inside come its attributes, then DATA if it has a type,
// then its child keys.
#pragma once

#include <array>
#include <string_view>

namespace prefhost {

inline constexpr std::string_view SettingsHeader = "<?xml version='1.0' encoding='ISO-8859-1'?>";

namespace tag {

inline constexpr std::string_view Main = "MAIN";

inline constexpr std::string_view Description = "DESC";
inline constexpr std::string_view Name = "NAME";
inline constexpr std::string_view Icon = "ICON";
inline constexpr std::string_view View = "VIEW";
inline constexpr std::string_view Resource = "RES";
inline constexpr std::string_view Data = "DATA";

inline constexpr std::string_view Type = "TYPE";
inline constexpr std::string_view Value = "VAL";
inline constexpr std::string_view Default = "DEFAULT";
inline constexpr std::string_view Limits = "LIM";
inline constexpr std::string_view Minimum = "MIN";
inline constexpr std::string_view Maximum = "MAX";
inline constexpr std::string_view Digits = "SIG_DIG";
inline constexpr std::string_view List = "LIST";
inline constexpr std::string_view Item = "ITEM";
inline constexpr std::string_view Options = "OPTIONS";
inline constexpr std::string_view Width = "WIDTH";
inline constexpr std::string_view Height = "HEIGHT";
inline constexpr std::string_view Units = "UNITS";

using Fields = std::array<std::string_view, 3>;
inline constexpr Fields DateFields = {"MONTH", "DAY", "YEAR"};
inline constexpr Fields TimeFields = {"HOUR", "MINUTES", "SECONDS"};

/// The bytes of an address, from the least significant up.
inline constexpr std::string_view AddressFields[] = {"FIELD0", "FIELD1", "FIELD2", "FIELD3"};

} // namespace tag

/// Whether a name can be an element's in ISO 8859-1, and is not that of an attribute or of DATA.
bool IsStorableKeyName(std::string_view name);

} // namespace prefhost
