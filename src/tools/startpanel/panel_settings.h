// What the start panel shows: its texts from "startpanel.ini" in the current folder, the languages
// it offers, and the language of the desktop.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace startpanel {

/// Languages by index; an index outside them has the code "<->", a code not among them index 0.
inline constexpr int LanguageCount = 17;
inline constexpr int MostShown = 20;
[[nodiscard]] std::string_view CodeOfLanguage(int index);
[[nodiscard]] int LanguageOfCode(std::string_view code);

struct LanguageTexts {
    std::string name;
    std::string title;
    std::string ok;
    std::string cancel;
};

struct PanelSettings {
    std::string applicationTitle = "Wuq Product 1.0";
    /// The indices of the list's entries, in its order.
    std::vector<int> shown = {0};
    std::array<LanguageTexts, MostShown> languages;

    /// The settings file of `folder`; what it lacks keeps its default.
    static PanelSettings Read(const std::string& folder);
};

/// The desktop's language as one of the codes: "sLanguage" of the Windows folder's "win.ini" when
/// that file has it, else the locale's.
[[nodiscard]] std::string DesktopLanguage();
/// A code of "sLanguage" as the code of its language: "frc" is "fra".
[[nodiscard]] std::string MapLanguage(std::string_view code);
/// The code for a POSIX locale name such as "de_CH.UTF-8".
[[nodiscard]] std::string CodeOfLocale(std::string_view locale);

/// The entry of `shown` that the panel selects first, for the language `code`.
[[nodiscard]] std::size_t FirstSelection(const std::vector<int>& shown, std::string_view code);

} // namespace startpanel
