// The type of the named constants that the build makes from tables/*.txt.
#pragma once

#include "platform/message.h"

#include <fmt/format.h>

#include <string_view>

namespace uistrings {

/// A numbered text. Call it with its inserts: `msg::CannotOpen(path)`. One without inserts also
/// converts to a message as it stands.
template <std::size_t Inserts>
struct Text {
    std::uint32_t number;
    std::string_view wording;

    template <class... Args>
    [[nodiscard]] platform::Message operator()(const Args&... args) const
    {
        static_assert(sizeof...(Args) == Inserts, "the text has another number of inserts");
        return {number, fmt::vformat(wording, fmt::make_format_args(args...))};
    }

    operator platform::Message() const requires(Inserts == 0) { return (*this)(); }
};

} // namespace uistrings
