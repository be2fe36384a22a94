#pragma once

#include "platform/error.h"

namespace plugins {

/// A few bytes of dashes or hatching can ask for any number of lines. This refuses a file that has
/// far more than any real one, before it fills the memory or the disk.
class ElementBudget {
public:
    static constexpr std::size_t DefaultMost = 100'000'000;

    explicit ElementBudget(std::size_t most = DefaultMost) : most_(most) {}

    void Spend(std::size_t elements)
    {
        spent_ += elements;
        if (spent_ > most_)
            throw platform::FormatError("The file has more lines than can be converted.");
    }

private:
    std::size_t most_;
    std::size_t spent_ = 0;
};

} // namespace plugins
