#include "tools/startpanel/panel_settings.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/station.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace startpanel {
namespace {

constexpr std::string_view Codes[LanguageCount] = {"eng", "enu", "deu", "dan", "esp", "fra",
                                                   "ita", "nld", "nor", "ptg", "fin", "sve",
                                                   "plk", "hun", "csy", "jpn", "chs"};
constexpr std::string_view SettingsFile = "startpanel.ini";
constexpr std::string_view DefaultLanguage = "eng";

/// Numbers each followed by ";": a last one without it does not count.
std::vector<int> ShownLanguages(std::string_view text)
{
    std::vector<int> shown;
    for (std::size_t end; shown.size() < MostShown && (end = text.find(';')) != text.npos;
         text.remove_prefix(end + 1)) {
        int index = -1;
        const std::string_view number = text.substr(0, end);
        const auto [at, error] =
            std::from_chars(number.data(), number.data() + number.size(), index);
        if (error == std::errc() && index >= 0 && index < LanguageCount)
            shown.push_back(index);
    }
    return shown;
}

} // namespace

std::string_view CodeOfLanguage(int index)
{
    return index >= 0 && index < LanguageCount ? Codes[index] : "<->";
}

int LanguageOfCode(std::string_view code)
{
    const auto found = std::ranges::find(Codes, code);
    return found == std::end(Codes) ? 0 : int(found - std::begin(Codes));
}

PanelSettings PanelSettings::Read(const std::string& folder)
{
    PanelSettings settings;
    settings.languages[0] = {"English (UK)", "Select Language", "OK", "Cancel"};
    const platform::IniFile ini = platform::IniFile::Load(platform::JoinPath(folder, SettingsFile));
    settings.applicationTitle =
        ini.GetString("Global", "Application Title", settings.applicationTitle);
    if (const auto shown = ini.Find("Configuration", "ShowInListbox"))
        settings.shown = ShownLanguages(*shown);
    // Each section is read from 0 upward to its first missing number, and no further than the
    // panel has languages.
    const auto read = [&](std::string_view section, std::string_view key,
                          std::string LanguageTexts::*field) {
        for (int index = 0; index < MostShown; ++index) {
            const auto value = ini.Find(section, std::string(key) + std::to_string(index));
            if (!value)
                break;
            settings.languages[index].*field = *value;
        }
    };
    read("SupportedLanguages", "Language", &LanguageTexts::name);
    read("SelectLanguageString", "Select", &LanguageTexts::title);
    read("OKString", "Ok", &LanguageTexts::ok);
    read("CancelString", "Cancel", &LanguageTexts::cancel);
    return settings;
}

std::string MapLanguage(std::string_view code)
{
    const std::pair<std::string_view, std::string_view> codes[] = {
        {"ena", "eng"},
        {"enc", "eng"},
        {"eng", "eng"},
        {"eni", "eng"},
        {"enz", "eng"},
        {"enu", "enu"},
        {"dea", "deu"},
        {"des", "deu"},
        {"dec", "deu"},
        {"del", "deu"},
        {"deu", "deu"},
        {"dan", "dan"},
        {"esm", "esp"},
        {"esn", "esp"},
        {"esp", "esp"},
        {"fra", "fra"},
        {"frb", "fra"},
        {"frc", "fra"},
        {"frl", "fra"},
        {"frs", "fra"},
        {"ita", "ita"},
        {"its", "ita"},
        {"nlb", "nld"},
        {"nld", "nld"},
        {"non", "nor"},
        {"nor", "nor"},
        {"ptg", "ptg"},
        {"ptb", "ptg"},
        // Any text can be shown here, Japanese too, whatever the desktop's code page.
        {"jpn", "jpn"}};
    for (const auto& [from, to] : codes)
        if (from == code)
            return std::string(to);
    return std::string(code);
}

std::string CodeOfLocale(std::string_view locale)
{
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    const std::string_view country =
        locale.size() > language.size() + 1 && locale[language.size()] == '_'
            ? locale.substr(language.size() + 1, 2)
            : std::string_view();
    const std::pair<std::string_view, std::string_view> languages[] = {
        {"de", "deu"}, {"da", "dan"}, {"es", "esp"}, {"fr", "fra"}, {"it", "ita"}, {"nl", "nld"},
        {"nb", "nor"}, {"nn", "nor"}, {"no", "nor"}, {"pt", "ptg"}, {"fi", "fin"}, {"sv", "sve"},
        {"pl", "plk"}, {"hu", "hun"}, {"cs", "csy"}, {"ja", "jpn"}, {"zh", "chs"}};
    if (language == "en")
        return country == "US" ? "enu" : "eng";
    for (const auto& [from, to] : languages)
        if (from == language)
            return std::string(to);
    return std::string(DefaultLanguage);
}

std::string DesktopLanguage()
{
    const auto fromWinIni = platform::Guarded(std::optional<std::string>(), [] {
        return platform::IniFile::Load(platform::JoinPath(platform::WindowsFolder(), "win.ini"))
            .Find("intl", "sLanguage");
    });
    if (fromWinIni)
        return MapLanguage(fromWinIni->substr(0, 4));
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* locale = std::getenv(variable); locale && *locale)
            return CodeOfLocale(locale);
    return std::string(DefaultLanguage);
}

std::size_t FirstSelection(const std::vector<int>& shown, std::string_view code)
{
    const auto found = std::ranges::find(shown, LanguageOfCode(code));
    return found == shown.end() ? 0 : std::size_t(found - shown.begin());
}

} // namespace startpanel
