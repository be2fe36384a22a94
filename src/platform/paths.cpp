#include "platform/paths.h"

#include "platform/file.h"
#include "platform/station.h"
#include "platform/text.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Separators = "/\\";
constexpr std::size_t DrivePrefixLength = 2;

bool Exists(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

std::string Child(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.ends_with('/') ? folder + name : folder + '/' + name;
}

// Of several spellings the lowest is taken, so that the choice does not depend on the listing.
// A name that is Windows-1252 on the disk comes back from a stored record as UTF-8. The name of an
// unfinished file is made here and only ever spelt so: in another case it is another file's, such
// as the journal of a document whose name differs only in case.
std::optional<std::string> FindSpelling(const std::string& folder, const std::string& name)
{
    if (Exists(Child(folder, name)))
        return name;
    if (IsUnfinishedFileName(name))
        return std::nullopt;
    const std::string wanted = DecodeStoredText(name);
    std::optional<std::string> found;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; entry != end;
         entry.increment(error)) {
        std::string candidate = entry->path().filename();
        if (EqualsNoCase(DecodeStoredText(candidate), wanted) && (!found || candidate < *found))
            found = std::move(candidate);
    }
    return found;
}

std::string Descend(std::string path, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        path = Child(path, FindSpelling(path, name).value_or(name));
    return path;
}

// Above the root of a drive is that root, not the station folder.
std::vector<std::string> NamesBelowRoot(std::string_view path)
{
    std::vector<std::string> names;
    for (std::string& name : Tokens(path, Separators)) {
        if (name == ".." && !names.empty())
            names.pop_back();
        else if (name != ".." && name != ".")
            names.push_back(std::move(name));
    }
    return names;
}

std::size_t RootLength(std::string_view path)
{
    const std::size_t drive = DriveLetterOf(path) ? DrivePrefixLength : 0;
    return drive < path.size() && IsSeparator(path[drive]) ? drive + 1 : drive;
}

std::size_t NameStart(std::string_view path)
{
    const std::size_t separator = path.find_last_of(Separators);
    return separator == std::string_view::npos ? RootLength(path) : separator + 1;
}

std::size_t ExtensionStart(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot < NameStart(path) ? path.size() : dot;
}

bool Matches(std::u32string_view name, std::u32string_view pattern)
{
    constexpr std::size_t none = std::u32string_view::npos;
    std::size_t inName = 0;
    std::size_t inPattern = 0;
    std::size_t lastStar = none;
    std::size_t starEnd = 0;
    while (inName < name.size()) {
        const char32_t wanted = inPattern < pattern.size() ? pattern[inPattern] : U'\0';
        if (wanted == U'*') {
            lastStar = inPattern++;
            starEnd = inName;
        } else if (wanted != U'\0' && (wanted == U'?' || wanted == name[inName])) {
            ++inPattern;
            ++inName;
        } else if (lastStar != none) {
            inPattern = lastStar + 1;
            inName = ++starEnd;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of(U'*', inPattern) == none;
}

} // namespace

std::string ResolvePath(const std::string& path)
{
    if (const auto drive = DriveLetterOf(path))
        return Descend(DriveFolder(*drive), NamesBelowRoot(path.substr(DrivePrefixLength)));
    if (path.starts_with("\\\\"))
        return Descend(NetworkFolder(), NamesBelowRoot(path));
    if (path.empty() || Exists(path))
        return path;
    return Descend(IsSeparator(path.front()) ? "/" : "", Tokens(path, Separators));
}

std::string AbsolutePath(const std::string& path)
{
    const fs::path resolved = path.empty() ? "." : ResolvePath(path);
    return WithoutTrailingSeparator(fs::absolute(resolved).lexically_normal().string());
}

bool SamePath(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return first == second;
    const std::string a = AbsolutePath(first);
    const std::string b = AbsolutePath(second);
    std::error_code ignored;
    return Exists(a) && Exists(b) ? fs::equivalent(a, b, ignored) : EqualsNoCase(a, b);
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string path(folder);
    if (!IsSeparator(path.back()))
        path += DriveLetterOf(folder) || folder.starts_with("\\\\") ? '\\' : '/';
    return path.append(TrimLeft(name, Separators));
}

std::optional<std::string> SafeJoin(const std::string& folder, std::string_view name)
{
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < ' '; };
    std::vector<std::string> names = Tokens(name, Separators);
    std::erase(names, ".");
    if (names.empty() || IsAbsolutePath(name) || std::ranges::any_of(name, isControl) ||
        std::ranges::count(names, "..") != 0)
        return std::nullopt;

    std::string path = AbsolutePath(folder);
    std::error_code error;
    const std::string inside = Child(fs::weakly_canonical(path, error), "");
    for (const std::string& next : names) {
        path = Descend(path, {next});
        if (!fs::is_symlink(path, error))
            continue;
        const std::string target = fs::canonical(path, error);
        if (error || !Child(target, "").starts_with(inside))
            return std::nullopt;
    }
    return path;
}

bool IsAbsolutePath(std::string_view path)
{
    return RootLength(path) != 0;
}

std::optional<char> DriveLetterOf(std::string_view path)
{
    if (path.size() < DrivePrefixLength || !IsLetter(path[0]) || path[1] != ':')
        return std::nullopt;
    return ToUpper(path[0]);
}

std::string FolderOf(std::string_view path)
{
    return WithoutTrailingSeparator(path.substr(0, NameStart(path)));
}

std::string FileNameOf(std::string_view path)
{
    return std::string(path.substr(NameStart(path)));
}

std::string StemOf(std::string_view path)
{
    return FileNameOf(path.substr(0, ExtensionStart(path)));
}

std::string ExtensionOf(std::string_view path)
{
    return std::string(path.substr(ExtensionStart(path)));
}

bool HasExtension(std::string_view path, std::string_view extension)
{
    return EqualsNoCase(ExtensionOf(path), extension);
}

std::string WithExtension(std::string_view path, std::string_view extension)
{
    return std::string(path.substr(0, ExtensionStart(path))).append(extension);
}

std::string FirstFreeName(const std::string& path,
                          const std::function<bool(const std::string&)>& isTaken)
{
    std::string name = path;
    for (int number = 1; isTaken(name); ++number)
        name = WithExtension(path, "") + '_' + std::to_string(number) + ExtensionOf(path);
    return name;
}

std::string WithoutTrailingSeparator(std::string_view path)
{
    return std::string(
        path.substr(0, std::max(RootLength(path), TrimRight(path, Separators).size())));
}

bool MatchesWildcard(std::string_view name, std::string_view pattern)
{
    const std::u32string foldedName = ToCodePoints(ToLower(name));
    const std::u32string foldedPattern = ToCodePoints(ToLower(pattern));
    if (Matches(foldedName, foldedPattern))
        return true;
    return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
           Matches(foldedName + U'.', foldedPattern);
}

} // namespace platform
