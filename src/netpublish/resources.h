// The texts of web publishing, from its resource library "NetPublishl", which the installation
// keeps beside this library. Numbers are named in the generated header "netpublishl/netpublishl.h".
#pragma once

#include "platform/message.h"
#include "uistrings/text.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>

namespace netpublish {

/// The wording of a numbered text, with "{}" for each insert; none when it is missing: the first
/// call loads the resource library, and without it every text is missing and the work goes on.
std::optional<std::string> ResourceText(std::uint32_t number);

/// A text of the resource library with its inserts. Its wording is empty when the library lacks
/// it, so that a caller shows nothing rather than a text that the shop did not install.
template <std::size_t Inserts, class... Args>
platform::Message Text(const uistrings::Text<Inserts>& text, const Args&... args)
{
    static_assert(sizeof...(Args) == Inserts, "the text has another number of inserts");
    const std::optional<std::string> wording = ResourceText(text.number);
    if (!wording)
        return {text.number, {}};
    try {
        return {text.number, fmt::vformat(*wording, fmt::make_format_args(args...))};
    } catch (const fmt::format_error&) {
        return {text.number, *wording};
    }
}

} // namespace netpublish
