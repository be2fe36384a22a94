// The text escapes of every work-order page and data file.
//
// Pages and data files are templates whose placeholders are "$$NAME$$" and whose data-file blocks
// are delimited by braces, so neither escape lets a "$", "{" or "}" through: nothing that a
// customer types can end a block, form a placeholder, or close a script.
#pragma once

#include <string>
#include <string_view>

namespace orderforms {

/// For a text inside a script string between apostrophes or double quotes: a backslash before
/// each backslash, apostrophe and double quote; "<", "$", "{", "}" as \x3C, \x24, \x7B, \x7D; a
/// carriage return and a line feed as \r and \n.
[[nodiscard]] std::string ScriptEscape(std::string_view text);

/// Adds an item to a comma-separated list of a page's script, after a comma unless it is the
/// first. `AppendQuoted` puts it between apostrophes as it stands: a text that may hold anything
/// goes through ScriptEscape first.
void AppendItem(std::string& list, std::string_view item);
void AppendQuoted(std::string& list, std::string_view item);

/// For a text in markup: "&", "<", ">" and the double quote as entities, and "$", "{", "}" as
/// character references.
[[nodiscard]] std::string HtmlEscape(std::string_view text);

/// A "yzo:" address as the browser asks for it: "%" and two hexadecimal digits are the byte. A
/// "+" stays: in a path it is a plus sign, as in a folder "C++ Orders", and no form is posted
/// through an address. A decoded brace becomes a square bracket, since it would end a data-file
/// block.
[[nodiscard]] std::string DecodeAddress(std::string_view text);

/// "&amp;", "&lt;", "&gt;" and "&quot;", each whole, in one pass.
[[nodiscard]] std::string DecodeEntities(std::string_view text);

/// The address under which a page shows a file, so that a page written anywhere, or printed from
/// its own file, finds it: "file://" and the absolute path. A relative `path` is in `folder`,
/// which ends in a separator.
[[nodiscard]] std::string FileAddress(const std::string& folder, const std::string& path);

/// Appends a backslash when the path has at least two characters and does not end in one.
[[nodiscard]] std::string EnsureTrailingBackslash(std::string path);

} // namespace orderforms
