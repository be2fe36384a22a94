// Paths as operators, tickets and other stations write them: with either separator, with drive
// letters, and in any letter case. Only ResolvePath, SafeJoin and SamePath look at the disk.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The native path for `path`. Each name is looked for exactly first, then without regard to
/// case; names that do not exist are kept as given. The names of unfinished files (see
/// UnfinishedPrefix) are the station's own and are looked for exactly only. A relative path stays
/// relative.
/// Every function of the platform layer that takes a path does this itself.
std::string ResolvePath(const std::string& path);

/// Resolved, absolute and free of "." and "..".
std::string AbsolutePath(const std::string& path);

/// Whether two paths lead to the same file or folder, which need not exist.
bool SamePath(const std::string& first, const std::string& second);

/// Joins with one separator. For names of our own; see SafeJoin for any other.
std::string JoinPath(std::string_view folder, std::string_view name);

/// The native path of an untrusted relative `name` below `folder`. None when the name is empty,
/// absolute, holds ".." or a control character, or leaves the folder through a link.
[[nodiscard]] std::optional<std::string> SafeJoin(const std::string& folder, std::string_view name);

constexpr bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

/// Whether the path starts with a separator or a drive letter.
bool IsAbsolutePath(std::string_view path);

/// The upper-case letter of a path that starts with "X:".
std::optional<char> DriveLetterOf(std::string_view path);

/// "C:\JOBS\A.PLT" gives "C:\JOBS". A root keeps its separator; a bare name gives "".
std::string FolderOf(std::string_view path);

/// "C:\JOBS\A.PLT" gives "A.PLT".
std::string FileNameOf(std::string_view path);

/// "C:\JOBS\A.PLT" gives "A".
std::string StemOf(std::string_view path);

/// "C:\JOBS\A.PLT" gives ".PLT"; a name without a dot gives "".
std::string ExtensionOf(std::string_view path);

/// Compares without regard to case. Here and below, `extension` includes its dot.
bool HasExtension(std::string_view path, std::string_view extension);

/// Replaces or adds the extension; "" removes it.
std::string WithExtension(std::string_view path, std::string_view extension);

/// `path` itself, or else the first of "STEM_1.EXT", "STEM_2.EXT"... that is not taken.
std::string FirstFreeName(const std::string& path,
                          const std::function<bool(const std::string&)>& isTaken);

std::string WithoutTrailingSeparator(std::string_view path);

/// Matches "*" and "?" without regard to case. As in the patterns that operators know, a final
/// ".*" also matches a name without extension.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

} // namespace platform
