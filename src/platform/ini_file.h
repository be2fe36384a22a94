// Ini files by the rules of those that shops already have: names are case-blind, the first of two
// equal names counts, backslashes mean nothing, and lines that are not changed are kept.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// An ini file in memory. Wherever a path is taken, a bare name lies in the Windows folder.
class IniFile {
public:
    struct Entry {
        std::string key;
        std::string value;

        bool operator==(const Entry&) const = default;
    };

    static IniFile Parse(std::string_view text);
    /// A missing file is empty; one that cannot be read throws Error.
    static IniFile Load(const std::string& path);
    /// Loads, edits and saves under a lock, so that no other process's change is lost.
    /// The lock is on the file's folder: `edit` must not call Update itself.
    static void Update(const std::string& path, const std::function<void(IniFile&)>& edit);

    /// Replaces the file durably.
    void Save(const std::string& path) const;
    std::string Text() const;

    /// The value without the blanks, and then one pair of quotes, around it.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view fallback = {}) const;
    /// The leading decimal or "0x" number, 0 when there is none; `fallback` when the value is
    /// missing or empty.
    int GetInt(std::string_view section, std::string_view key, int fallback = 0) const;

    bool HasSection(std::string_view section) const;
    std::vector<std::string> Sections() const;
    std::vector<Entry> Entries(std::string_view section) const;

    /// Line ends in the arguments become blanks, so that a value cannot add lines.
    void SetString(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, long long value);
    /// Gives a section these entries and nothing else, in this order, repeated keys included. A
    /// section that is missing is added under the name as given.
    void ReplaceEntries(std::string_view section, const std::vector<Entry>& entries);

private:
    struct Section {
        std::string name;
        std::string heading; ///< The line as it was read.
        std::vector<std::string> lines;
    };

    std::optional<std::size_t> IndexOf(std::string_view section) const;

    std::vector<std::string> preamble_;
    std::vector<Section> sections_;
    std::string byteOrderMark_;
    std::string lineEnd_ = "\r\n";
};

} // namespace platform
