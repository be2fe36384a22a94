#pragma once

#include "plugins/converter/geometry.h"

#include <optional>
#include <string_view>

namespace plugins::hpgl {

inline constexpr char Escape = '\x1B';

/// Reads the bytes of a plot file, and the parameters of its instructions as leniently as plotters
/// do: blanks, commas and signs all separate, and the terminator may be missing.
class Scanner {
public:
    explicit Scanner(std::string_view data) : data_(data) {}

    bool AtEnd() const { return position_ >= data_.size(); }
    std::size_t Position() const { return position_; }
    std::string_view Rest() const { return data_.substr(position_); }

    /// Zero past the end.
    char Peek(std::size_t ahead = 0) const
    {
        return position_ + ahead < data_.size() ? data_[position_ + ahead] : '\0';
    }

    char Take()
    {
        const char byte = Peek();
        Skip(1);
        return byte;
    }

    void Skip(std::size_t count) { position_ += std::min(count, data_.size() - position_); }

    /// Takes the next byte if it is this one.
    bool Accept(char byte);

    /// Takes everything up to and including `end`, or all the rest, and returns it without `end`.
    std::string_view TakeThrough(char end);

    /// The instruction's next parameter, if it has another.
    std::optional<double> Number();
    std::optional<int> Integer();
    std::optional<Point> Pair();

    /// A number right here, with no separator before it.
    std::optional<double> BareNumber();

    /// Passes over what is left of an instruction's numbers and quoted strings.
    void SkipParameters();

private:
    void SkipSeparators();

    std::string_view data_;
    std::size_t position_ = 0;
};

} // namespace plugins::hpgl
