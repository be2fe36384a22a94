// Exact stepping along an edge, starting on any of its rows.
#pragma once

#include <cstdint>

namespace graphics {

/// Rounds toward minus infinity; the divisor is positive.
inline std::int64_t FloorDivide(std::int64_t dividend, std::int64_t divisor)
{
    return dividend / divisor - (dividend % divisor < 0 ? 1 : 0);
}

/// Yields floor((start + k * step) / divisor) for k = 0, 1, 2, ... without dividing again. Because
/// the value is a closed form of k, an edge has the same pixels whichever band it is entered in.
class Stepper {
public:
    Stepper(std::int64_t start, std::int64_t step, std::int64_t divisor)
        : value_(FloorDivide(start, divisor)),
          remainder_(start - value_ * divisor),
          wholeStep_(FloorDivide(step, divisor)),
          remainderStep_(step - wholeStep_ * divisor),
          divisor_(divisor)
    {}

    int Value() const { return int(value_); }

    void Advance()
    {
        remainder_ += remainderStep_;
        const bool carry = remainder_ >= divisor_;
        remainder_ -= carry ? divisor_ : 0;
        value_ += wholeStep_ + (carry ? 1 : 0);
    }

private:
    std::int64_t value_;
    std::int64_t remainder_;
    std::int64_t wholeStep_;
    std::int64_t remainderStep_;
    std::int64_t divisor_;
};

} // namespace graphics
