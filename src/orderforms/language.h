// The texts of the pages and the dialog, from the language library "YzoProtLang" beside this
// library. Numbers are named in the generated header "yzoprotlang/yzoprotlang.h".
#pragma once

#include "platform/hresult.h"

#include <cstdint>
#include <string>

namespace orderforms {

/// Loads the language library once. E_FAIL, after telling the operator which file is missing,
/// when it cannot be found; a later call tries again.
platform::HRESULT LoadResourceLibrary();

/// The text in UTF-8. E_INVALIDARG when the library has no such text, E_FAIL before it is loaded.
platform::HRESULT LoadStringResult(std::string& text, std::uint32_t number);

/// The same, or "" when it is missing; for labels whose absence only shows.
std::string LanguageText(std::uint32_t number);

/// The folder of the OrderForms library file (of the program, for a static build).
std::string LibraryFolder();

} // namespace orderforms
