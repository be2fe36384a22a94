// Typed access to the settings tree, by key paths such as "JOB/JOBDEFAULTS/COPIES".
#pragma once

#include "platform/object.h"
#include "uistrings/text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace prefhost {
struct IConfigMan;
}

namespace shopfloor {

/// A text of the settings editor: a `msg::` constant, or 0 for none.
struct TextNumber {
    constexpr TextNumber(std::uint32_t number = 0) : value(number) {}
    constexpr TextNumber(uistrings::Text<0> text) : value(text.number) {}

    std::uint32_t value;
};

/// What a key is created with: its definition, and the numbers of what the editor shows for it.
struct KeyDefinition {
    std::string text;       ///< Such as "CHECK | <EMPTY> | VIEW_ALWAYS | FALSE".
    std::uint32_t icon = 0; ///< See prefhost/key_icons.h.
    TextNumber name = {};
    TextNumber description = {};
};

/// A key that is missing or of another type reads as false, 0 or empty, and writing it gives
/// false. A failure of the server itself throws platform::Error. For the main thread only.
class Settings {
public:
    /// Starts the settings server on the station's "job.xml", which a new station builds from the
    /// built-in keys and its "Job.ini". Throws when there is no server or the file is damaged.
    [[nodiscard]] static Settings Open();
    /// False on a new station, which only the main program may set up.
    [[nodiscard]] static bool Exist();

    Settings(Settings&&) noexcept;
    Settings& operator=(Settings&&) noexcept;
    ~Settings();

    /// There was no settings file before `Open`.
    [[nodiscard]] bool IsNew() const { return isNew_; }
    /// For the editor, and for components that are handed the server.
    [[nodiscard]] prefhost::IConfigMan& Server() const { return *server_; }
    /// Writes the settings file; throws when it could not be replaced.
    void Save();

    [[nodiscard]] bool GetSettingBool(const std::string& key) const;
    [[nodiscard]] int GetSettingInt(const std::string& key) const;
    [[nodiscard]] std::string GetSettingString(const std::string& key) const;
    /// The text as a field of `size` bytes holds it, its zero included.
    [[nodiscard]] std::string GetSettingStringBuffer(const std::string& key,
                                                     std::size_t size) const;
    /// A real kept as text, read by `ParseLengthToInches`; `fallback` when it holds no number.
    [[nodiscard]] double GetSettingDouble(const std::string& key, double fallback = 0) const;

    // These tell a missing key from an empty one.
    [[nodiscard]] std::optional<bool> FindBool(const std::string& key) const;
    [[nodiscard]] std::optional<int> FindInt(const std::string& key) const;
    [[nodiscard]] std::optional<std::string> FindString(const std::string& key) const;

    // These create no key, and give false also for a value beyond the key's limits.
    bool SetSettingBool(const std::string& key, bool value);
    bool SetSettingInt(const std::string& key, int value);
    bool SetSettingString(const std::string& key, const std::string& value);
    bool SetSettingDouble(const std::string& key, double value);

    // These read a key and write the value straight back.
    bool EnsureSettingBool(const std::string& key);
    int EnsureSettingInt(const std::string& key);
    std::string GetSettingStringAndStore(const std::string& key);

    /// Creates the key when it is missing (its parent must exist), and gives its value as text.
    std::string GetValues(const std::string& key, const KeyDefinition& definition);
    /// Creates the key when it is missing, and stores the value.
    bool SetValues(const std::string& key, const KeyDefinition& definition,
                   const std::string& value = {});
    bool DeleteKey(const std::string& key);
    /// Makes a key visible and editable in the editor.
    bool ShowKey(const std::string& key);

    [[nodiscard]] bool GetFoldDefault() const;
    bool SetFoldDefault(bool fold);

    /// While one lives, a value that the server refuses throws platform::Error naming its key,
    /// so that a run of writes stops at the first that did not take.
    class RefusalsThrow {
    public:
        explicit RefusalsThrow(Settings& settings) : settings_(settings) { ++settings_.strict_; }
        ~RefusalsThrow() { --settings_.strict_; }
        RefusalsThrow(const RefusalsThrow&) = delete;
        RefusalsThrow& operator=(const RefusalsThrow&) = delete;

    private:
        Settings& settings_;
    };

private:
    Settings(platform::Ptr<prefhost::IConfigMan> server, bool isNew);
    bool Written(bool written, const std::string& key) const;

    platform::Ptr<prefhost::IConfigMan> server_;
    bool isNew_;
    int strict_ = 0; ///< How many `RefusalsThrow` live.
};

/// "TRUE" or "FALSE": a flag as `SetValues` takes it.
[[nodiscard]] std::string FlagText(bool flag);

} // namespace shopfloor
