#pragma once

#include "platform/error.h"

namespace plugins {

/// A few bytes of dashes or hatching can ask for any number of lines. This refuses a plot that has
/// far more than any real one, before it fills the memory.
class ElementBudget {
public:
    void Spend(std::size_t elements)
    {
        spent_ += elements;
        if (spent_ > Most)
            throw platform::FormatError("The plot has more lines than can be converted.");
    }

private:
    static constexpr std::size_t Most = 100'000'000;

    std::size_t spent_ = 0;
};

} // namespace plugins
