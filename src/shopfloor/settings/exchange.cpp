#include "shopfloor/settings/exchange.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace shopfloor {

namespace {

/// The key's path, once the key exists.
const std::string& Registered(Settings& settings, const Key& key)
{
    if (key.definition)
        settings.GetValues(key.path, *key.definition);
    return key.path;
}

} // namespace

void Exchange::Flag(const Key& key, bool& value, bool fallback)
{
    if (Has(key))
        OnFlag(key, value, fallback);
}

void Exchange::Text(const Key& key, std::string& value, std::size_t size, std::string_view fallback)
{
    if (Has(key))
        OnText(key, value, size, fallback);
}

void Exchange::Path(const Key& key, std::string& value, std::string_view fallback)
{
    Text(key, value, std::numeric_limits<std::size_t>::max(), fallback);
}

void Exchange::Hundredths(const Key& key, double& value, int fallback)
{
    using Limits = std::numeric_limits<int>;
    const auto before = static_cast<int>(
        std::clamp<double>(std::floor(value * 100 + 0.5), Limits::min(), Limits::max()));
    int hundredths = before;
    Number(key, hundredths, fallback);
    if (hundredths != before)
        value = hundredths / 100.0;
}

void TreeLoader::OnFlag(const Key& key, bool& value, bool)
{
    value = settings_.GetSettingBool(Registered(settings_, key));
}

void TreeLoader::OnNumber(const Key& key, int& value, int)
{
    value = settings_.GetSettingInt(Registered(settings_, key));
}

void TreeLoader::OnText(const Key& key, std::string& value, std::size_t size, std::string_view)
{
    value = settings_.GetSettingStringBuffer(Registered(settings_, key), size);
}

void TreeSaver::OnFlag(const Key& key, bool& value, bool)
{
    settings_.SetSettingBool(Registered(settings_, key), value);
}

void TreeSaver::OnNumber(const Key& key, int& value, int)
{
    settings_.SetSettingInt(Registered(settings_, key), value);
}

void TreeSaver::OnText(const Key& key, std::string& value, std::size_t size, std::string_view)
{
    settings_.SetSettingString(Registered(settings_, key),
                               std::string(platform::CutUtf8(value, size - 1)));
}

void IniLoader::OnFlag(const Key& key, bool& value, bool fallback)
{
    value = ReadProfileYesNo(ini_, section_, key.entry, fallback);
}

void IniLoader::OnNumber(const Key& key, int& value, int fallback)
{
    value = ini_.GetInt(section_, key.entry, fallback);
}

void IniLoader::OnText(const Key& key, std::string& value, std::size_t size,
                       std::string_view fallback)
{
    value = platform::CutUtf8(ini_.GetString(section_, key.entry, fallback), size - 1);
}

void IniSaver::OnFlag(const Key& key, bool& value, bool)
{
    WriteProfileYesNo(ini_, section_, key.entry, value);
}

void IniSaver::OnNumber(const Key& key, int& value, int)
{
    ini_.SetInt(section_, key.entry, value);
}

void IniSaver::OnText(const Key& key, std::string& value, std::size_t, std::string_view)
{
    ini_.SetString(section_, key.entry, value);
}

void TicketLoader::OnFlag(const Key& key, bool& value, bool fallback)
{
    section_.ReadProfileYesNoOrInit(key.entry, fallback, value);
}

void TicketLoader::OnNumber(const Key& key, int& value, int fallback)
{
    section_.ReadProfileIntOrInit(key.entry, fallback, value);
}

void TicketLoader::OnText(const Key& key, std::string& value, std::size_t size,
                          std::string_view fallback)
{
    section_.ReadProfileStringOrInit(key.entry, fallback, value, size);
}

} // namespace shopfloor
