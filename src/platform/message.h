// A text for the operator. The numbered ones come from the tables in uistrings/.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

struct Message {
    Message() = default;
    Message(std::string wording) : text(std::move(wording)) {}
    Message(const char* wording) : text(wording) {}
    Message(std::uint32_t textNumber, std::string wording)
        : number(textNumber), text(std::move(wording))
    {}

    std::uint32_t number = 0; ///< 0 for a text that has no number
    std::string text;

    bool operator==(const Message&) const = default;
};

} // namespace platform
