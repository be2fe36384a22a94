#include "platform/ini_file.h"

#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/posix.h"
#include "platform/station.h"
#include "platform/text.h"

#include <algorithm>
#include <charconv>

namespace platform {
namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

std::string Locate(const std::string& path)
{
    return FolderOf(path).empty() ? JoinPath(WindowsFolder(), path) : path;
}

std::optional<std::string> SectionName(std::string_view line)
{
    line = Trim(line);
    if (!line.starts_with('['))
        return std::nullopt;
    return DecodeStoredText(Trim(line.substr(1, line.find(']') - 1)));
}

std::optional<IniFile::Entry> ParseEntry(std::string_view line)
{
    line = Trim(line);
    const std::size_t equals = line.find('=');
    if (line.starts_with(';') || equals == std::string_view::npos)
        return std::nullopt;
    std::string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return IniFile::Entry{DecodeStoredText(Trim(line.substr(0, equals))), DecodeStoredText(value)};
}

auto HasKey(std::string_view key)
{
    return [key = Trim(key)](const std::string& line) {
        const auto entry = ParseEntry(line);
        return entry && EqualsNoCase(entry->key, key);
    };
}

std::string OneLine(std::string_view text)
{
    std::string line(text);
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

} // namespace

IniFile IniFile::Parse(std::string_view text)
{
    IniFile ini;
    if (text.starts_with(Utf8Mark)) {
        ini.byteOrderMark_ = Utf8Mark;
        text.remove_prefix(Utf8Mark.size());
    }
    if (text.find('\n') != std::string_view::npos && text.find('\r') == std::string_view::npos)
        ini.lineEnd_ = "\n";

    for (std::string& line : Lines(text)) {
        if (auto name = SectionName(line))
            ini.sections_.push_back({std::move(*name), std::move(line), {}});
        else if (ini.sections_.empty())
            ini.preamble_.push_back(std::move(line));
        else
            ini.sections_.back().lines.push_back(std::move(line));
    }
    return ini;
}

IniFile IniFile::Load(const std::string& path)
{
    try {
        return Parse(ReadTextFile(Locate(path)));
    } catch (const SystemError& error) {
        if (error.Code() != ENOENT && error.Code() != ENOTDIR)
            throw;
        return {};
    }
}

void IniFile::Update(const std::string& path, const std::function<void(IniFile&)>& edit)
{
    const std::string file = AbsolutePath(Locate(path));
    const FileLock lock = FileLock::OnFolder(posix::ParentOf(file));
    IniFile ini = Load(file);
    edit(ini);
    ini.Save(file);
}

void IniFile::Save(const std::string& path) const
{
    ReplaceFile(Locate(path), Text());
}

std::string IniFile::Text() const
{
    std::string text = byteOrderMark_;
    for (const std::string& line : preamble_)
        text += line + lineEnd_;
    for (const Section& section : sections_) {
        text += section.heading + lineEnd_;
        for (const std::string& line : section.lines)
            text += line + lineEnd_;
    }
    return text;
}

std::optional<std::size_t> IniFile::IndexOf(std::string_view section) const
{
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (EqualsNoCase(sections_[i].name, Trim(section)))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const
{
    for (Entry& entry : Entries(section)) {
        if (EqualsNoCase(entry.key, Trim(key)))
            return std::move(entry.value);
    }
    return std::nullopt;
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const
{
    return Find(section, key).value_or(std::string(fallback));
}

int IniFile::GetInt(std::string_view section, std::string_view key, int fallback) const
{
    const std::string value = GetString(section, key);
    if (value.empty())
        return fallback;

    // Wraps to 32 bits, so that a number written as unsigned reads back with the same bits.
    const bool hexadecimal = StartsWithNoCase(value, "0x");
    const std::size_t prefix = hexadecimal ? 2 : value.starts_with('+') ? 1 : 0;
    std::int64_t number = 0;
    std::from_chars(value.data() + prefix, value.data() + value.size(), number,
                    hexadecimal ? 16 : 10);
    return static_cast<int>(number);
}

bool IniFile::HasSection(std::string_view section) const
{
    return IndexOf(section).has_value();
}

std::vector<std::string> IniFile::Sections() const
{
    std::vector<std::string> names;
    for (const Section& section : sections_)
        names.push_back(section.name);
    return names;
}

std::vector<IniFile::Entry> IniFile::Entries(std::string_view section) const
{
    std::vector<Entry> entries;
    if (const auto index = IndexOf(section)) {
        for (const std::string& line : sections_[*index].lines) {
            if (auto entry = ParseEntry(line))
                entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

void IniFile::SetString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string name = OneLine(Trim(section));
    if (!HasSection(name))
        sections_.push_back({name, '[' + name + ']', {}});
    std::vector<std::string>& lines = sections_[*IndexOf(name)].lines;

    if (const auto line = std::ranges::find_if(lines, HasKey(key)); line != lines.end()) {
        *line = line->substr(0, line->find('=') + 1) + OneLine(value);
        return;
    }
    // After the last entry: blank lines and comments below it belong to the next section.
    const auto last = std::find_if(lines.rbegin(), lines.rend(), ParseEntry);
    lines.insert(last.base(), OneLine(Trim(key)) + '=' + OneLine(value));
}

void IniFile::SetInt(std::string_view section, std::string_view key, long long value)
{
    SetString(section, key, std::to_string(value));
}

void IniFile::ReplaceEntries(std::string_view section, const std::vector<Entry>& entries)
{
    const std::string name = OneLine(Trim(section));
    if (!HasSection(name))
        sections_.push_back({name, '[' + name + ']', {}});
    std::vector<std::string>& lines = sections_[*IndexOf(name)].lines;
    lines.clear();
    for (const Entry& entry : entries)
        lines.push_back(OneLine(Trim(entry.key)) + '=' + OneLine(entry.value));
}

} // namespace platform
