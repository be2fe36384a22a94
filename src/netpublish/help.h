// The help of the web publishing dialogs: a help book whose topics are local pages.
//
// The book is an ini file that names each topic's page relative to the book's folder:
//
//     [Topics]
//     201=ravazozazud/navigation.html
#pragma once

#include "platform/hresult.h"

#include <cstdint>
#include <string_view>

namespace netpublish {

/// The book of every Help button, in the installation folder.
inline constexpr std::string_view HelpBook = "ravazozazud.idi";

/// The topics, which are the dialogs' own numbers.
namespace help {
inline constexpr std::uint32_t ConnectionHelp = 102;
inline constexpr std::uint32_t Navigation = 201;
inline constexpr std::uint32_t Login = 207;
inline constexpr std::uint32_t NavigationOptions = 280;
} // namespace help

/// Shows a topic of a book in the desktop's browser. With `inInstallFolder` the book's name is
/// taken relative to InstallFolder(). E_FAIL, with nothing started, when the book cannot be read
/// or lacks the topic or its page; else what OpenHtmlFile gives.
platform::HRESULT ShowHelpContext(std::string_view book, std::uint32_t context,
                                  bool inInstallFolder);

} // namespace netpublish
