// The rules for names that web publishing sends to the document service. The service keeps texts
// in a single-byte code page, so lengths count characters, each of which is one byte there.
#pragma once

#include "platform/hresult.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace netpublish {

/// The kinds of name that CheckServiceName knows; other numbers have a limit of 0.
namespace namekind {
inline constexpr int Discipline = 0; ///< a new discipline's name: 25, characters and points
inline constexpr int LongName = 1;   ///< 260, characters and points
inline constexpr int SheetName = 2;  ///< 25, characters and points
inline constexpr int Length45 = 3;   ///< 45, length only
inline constexpr int Length32 = 4;   ///< 32, length only
inline constexpr int Length16 = 5;   ///< 16, length only
} // namespace namekind

inline constexpr platform::HRESULT NAME_E_CHARACTER = platform::MakeHResult(0x80040001);
inline constexpr platform::HRESULT NAME_E_POINT = platform::MakeHResult(0x80040002);
inline constexpr platform::HRESULT NAME_E_TOOLONG = platform::MakeHResult(0x80040003);

struct NameCheck {
    platform::HRESULT code = platform::S_OK;
    /// NAME_E_CHARACTER: the first character that is not allowed; NAME_E_POINT: ".".
    std::string character;
    /// NAME_E_TOOLONG: the kind's limit, in characters.
    std::size_t limit = 0;

    bool operator==(const NameCheck&) const = default;
};

/// The longest name of a kind.
std::size_t NameLimit(int kind);

/// A name of a kind: its length, and for the first three kinds its characters (none below 32 or
/// above 127, none of = [ \ ^ * / " # @ & $ < > % | ? : ; ]) and no point at either end. An empty
/// name is accepted.
NameCheck CheckServiceName(int kind, std::string_view name);

/// A free text: none of \ * / ^ = " & < > | ? : ; and no point at either end. Any length, control
/// characters and letters beyond ASCII are accepted.
NameCheck CheckServiceText(std::string_view text);

/// The path with every character of its file name and extension that CheckServiceName refuses
/// replaced by "X". Drive and folders, split at either separator, stay as they are.
std::string CleanFileName(std::string_view path);

} // namespace netpublish
