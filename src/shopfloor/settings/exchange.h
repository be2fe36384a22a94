// A group of values is listed once, as calls on an `Exchange`; which exchange it is given decides
// whether the list loads or saves, and where.
#pragma once

#include "shopfloor/settings/profile.h"
#include "shopfloor/settings/settings.h"

namespace shopfloor {

/// Where a value is kept. An exchange passes over a value that has no name in its own place.
struct Key {
    std::string path;                             ///< In the settings tree.
    std::string entry = {};                       ///< In the section of an ini file.
    std::optional<KeyDefinition> definition = {}; ///< For a key that is not built in.
};

/// Every `fallback` is the default in an ini file; the settings tree has defaults of its own.
class Exchange {
public:
    void Flag(const Key& key, bool& value, bool fallback = false);
    /// `size` is that of the text's stored field, its zero included.
    void Text(const Key& key, std::string& value, std::size_t size, std::string_view fallback = {});
    /// Never cut: a shortened path would name another file.
    void Path(const Key& key, std::string& value, std::string_view fallback = {});
    /// A real kept as a whole number of hundredths.
    void Hundredths(const Key& key, double& value, int fallback = 0);

    /// An integer, an enumeration, or a flag kept as 0 or 1.
    template <class T>
    void Number(const Key& key, T& value, int fallback = 0)
    {
        auto number = static_cast<int>(value);
        if (Has(key))
            OnNumber(key, number, fallback);
        value = static_cast<T>(number);
    }

protected:
    ~Exchange() = default;

private:
    [[nodiscard]] virtual bool Has(const Key& key) const = 0;
    virtual void OnFlag(const Key& key, bool& value, bool fallback) = 0;
    virtual void OnNumber(const Key& key, int& value, int fallback) = 0;
    virtual void OnText(const Key& key, std::string& value, std::size_t size,
                        std::string_view fallback) = 0;
};

/// Loads from the settings tree, and creates the keys that come with a definition.
class TreeLoader final : public Exchange {
public:
    explicit TreeLoader(Settings& settings) : settings_(settings) {}

private:
    bool Has(const Key& key) const override { return !key.path.empty(); }
    void OnFlag(const Key& key, bool& value, bool fallback) override;
    void OnNumber(const Key& key, int& value, int fallback) override;
    void OnText(const Key& key, std::string& value, std::size_t size,
                std::string_view fallback) override;

    Settings& settings_;
};

/// Saves to the settings tree, likewise.
class TreeSaver final : public Exchange {
public:
    explicit TreeSaver(Settings& settings) : settings_(settings) {}

private:
    bool Has(const Key& key) const override { return !key.path.empty(); }
    void OnFlag(const Key& key, bool& value, bool fallback) override;
    void OnNumber(const Key& key, int& value, int fallback) override;
    void OnText(const Key& key, std::string& value, std::size_t size,
                std::string_view fallback) override;

    Settings& settings_;
};

/// Loads from a section of an ini file.
class IniLoader final : public Exchange {
public:
    IniLoader(const platform::IniFile& ini, std::string_view section) : ini_(ini), section_(section)
    {}

private:
    bool Has(const Key& key) const override { return !key.entry.empty(); }
    void OnFlag(const Key& key, bool& value, bool fallback) override;
    void OnNumber(const Key& key, int& value, int fallback) override;
    void OnText(const Key& key, std::string& value, std::size_t size,
                std::string_view fallback) override;

    const platform::IniFile& ini_;
    std::string section_;
};

/// Saves to a section of an ini file.
class IniSaver final : public Exchange {
public:
    IniSaver(platform::IniFile& ini, std::string_view section) : ini_(ini), section_(section) {}

private:
    bool Has(const Key& key) const override { return !key.entry.empty(); }
    void OnFlag(const Key& key, bool& value, bool fallback) override;
    void OnNumber(const Key& key, int& value, int fallback) override;
    void OnText(const Key& key, std::string& value, std::size_t size,
                std::string_view fallback) override;

    platform::IniFile& ini_;
    std::string section_;
};

/// Loads from a section of a job ticket, which is given the entries that it lacks.
class TicketLoader final : public Exchange {
public:
    explicit TicketLoader(TicketSection section) : section_(std::move(section)) {}

private:
    bool Has(const Key& key) const override { return !key.entry.empty(); }
    void OnFlag(const Key& key, bool& value, bool fallback) override;
    void OnNumber(const Key& key, int& value, int fallback) override;
    void OnText(const Key& key, std::string& value, std::size_t size,
                std::string_view fallback) override;

    TicketSection section_;
};

} // namespace shopfloor
