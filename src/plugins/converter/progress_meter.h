#pragma once

#include "platform/error.h"
#include "plugins/converter/converter.h"

namespace plugins {

/// Reports 5, 10 ... 95 percent as a converter passes through its input.
class ProgressMeter {
public:
    ProgressMeter(ConverterProgress callback, std::size_t size) : callback_(callback), size_(size)
    {}

    /// Throws platform::Cancelled when the callback asks to stop.
    void Reach(std::size_t position)
    {
        for (; callback_ && percent_ < 100 && position * 100 > size_ * percent_; percent_ += Step) {
            if (callback_(percent_) != 0)
                throw platform::Cancelled();
        }
    }

private:
    static constexpr int Step = 5;

    ConverterProgress callback_;
    std::size_t size_;
    int percent_ = Step;
};

} // namespace plugins
