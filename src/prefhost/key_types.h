// The vocabulary of the settings tree: result codes, key types, views and definition rows.
#pragma once

#include <cstdint>
#include <string_view>

namespace prefhost {

/// Result of a key operation. The interfaces return it unchanged as their HRESULT, where every
/// one of these counts as a success: compare with CFG_OK.
enum ConfigResult : std::int32_t {
    CFG_OK = 0,
    CFG_NO_PARENT = 5,     ///< a segment on the way names no key
    CFG_NAME_MISMATCH = 6, ///< a replacement record bears another name than its key
    CFG_NO_KEY = 7,
    CFG_WRONG_TYPE = 9,
    CFG_BAD_VALUE = 10, ///< outside the limits, no date or time, or no storable key name
    CFG_NO_MORE = 259,
};

/// The numbers are those of the settings file.
enum class KeyType : std::int32_t {
    Key = 0,
    Date = 1,
    Time = 2,
    Bool = 3,
    Int = 4,
    Float = 5,
    PaperSize = 6,
    Percent = 7,
    String = 8,
    List = 9,
    Combo = 10,
    Radio = 11,
    File = 12,
    FileList = 13,
    Check = 14,
    Ip = 17,
    PaperHeight = 18,
    PaperWidth = 19,
    Dir = 20,
    DirList = 21,
};

/// Who sees a key in the editor. Any number can be stored; a larger one is the stricter.
enum KeyView : std::int32_t {
    VIEW_ALWAYS = 0,
    VIEW_READONLY = 3,
    VIEW_ADMIN = 6,
    VIEW_NEVER = 9,
};

/// Defines one key and says where its value lies in the caller's structure.
///
/// A definition string is "type | resource library | view | default | extras". The extras are:
///   INT                      maximum, minimum
///   FLOAT                    maximum, minimum, decimals
///   STRING, FILE, DIR        maximum length
///   LIST, FILELIST, DIRLIST  the items (the default is their count)
///   COMBO, RADIO             the text numbers of the options
struct DefStruct {
    std::string_view tag; ///< path below the base key of the transfer
    std::int32_t offset = 0;
    std::uint32_t icon = 0;
    std::uint32_t name = 0;        ///< text number of the display name
    std::uint32_t description = 0; ///< text number of the description
    std::string_view defaultString;
};

/// In a caller's structure a text, or an item of a list, takes at most this, its zero included.
inline constexpr std::size_t TextSlotSize = 255;

} // namespace prefhost
