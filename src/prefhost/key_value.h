// The record of one settings key: its display attributes and its typed value.
#pragma once

#include "prefhost/key_types.h"

#include <array>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace prefhost {

/// Month, day and year of a date, or hour, minute and second of a time.
using TimeDateFields = std::array<std::int32_t, 3>;
using TextList = std::vector<std::string>;

template <typename T>
struct ValueWithDefault {
    T value{};
    T defaultValue{};
    bool hasDefault = false;

    void SetDefault(T initial)
    {
        defaultValue = std::move(initial);
        hasDefault = true;
    }
};

struct CDateValue : ValueWithDefault<TimeDateFields> {
    static constexpr TimeDateFields Epoch{1, 1, 1970};
    static constexpr std::int32_t LastYear = 2038;

    CDateValue() { value = defaultValue = Epoch; }
    static bool Accepts(const TimeDateFields& date);
    /// Rolls a day beyond the end of its month over into the next month.
    static TimeDateFields Normalised(const TimeDateFields& date);
};

struct CTimeValue : ValueWithDefault<TimeDateFields> {
    static bool Accepts(const TimeDateFields& time);
};

struct CBoolValue : ValueWithDefault<bool> {};

struct CIntValue : ValueWithDefault<std::int32_t> {
    bool hasLimits = false;
    std::int32_t minimum = 0;
    std::int32_t maximum = std::numeric_limits<std::int32_t>::max();

    bool Accepts(std::int32_t number) const
    {
        return !hasLimits || (number >= minimum && number <= maximum);
    }
};

struct CFloatValue : ValueWithDefault<double> {
    static constexpr double NoMaximum = std::numeric_limits<double>::infinity();

    bool hasLimits = false;
    double minimum = 0;
    double maximum = NoMaximum;
    std::int32_t digits = 2;

    bool Accepts(double number) const
    {
        return !hasLimits || (number >= minimum && number <= maximum);
    }
    /// The number with this key's count of decimals.
    std::string Format(double number) const;
};

/// A number without its fraction, as far as 32 bits hold it.
std::int32_t WholePart(double number);

struct CStringValue : ValueWithDefault<std::string> {
    bool hasLimits = false;
    std::int32_t maximumLength = 255; ///< in characters

    bool Accepts(std::string_view text) const;
};

struct CStringListValue : ValueWithDefault<TextList> {
    bool hasLimits = false;
    std::int32_t maximumCount = 100;

    bool Accepts(const TextList& items) const
    {
        return !hasLimits || std::ssize(items) <= maximumCount;
    }
};

/// The value is an index into the options. Callers use indexes beyond them to mean "none of
/// these", so only the lower end is checked.
struct COptionValue : ValueWithDefault<std::int32_t> {
    static constexpr std::int32_t NoOption = -1;

    std::vector<std::int32_t> options; ///< text numbers

    static bool Accepts(std::int32_t index) { return index >= NoOption; }
};

/// The first number of the dotted form is the most significant byte.
struct CIpValue : ValueWithDefault<std::uint32_t> {};

enum class PaperUnits : std::int32_t { Inches = 0, Millimetres = 1 };

struct PaperSizeEntry {
    static constexpr std::size_t MaxNameLength = 111;

    std::int32_t width = 0; ///< in 1/400 inch, whatever the units
    std::int32_t height = 0;
    PaperUnits units = PaperUnits::Inches; ///< how the editor shows the size
    std::string name;

    bool operator==(const PaperSizeEntry&) const = default;
};

struct CPaperSizeValue {
    static constexpr std::size_t MaxEntries = 100;

    std::vector<PaperSizeEntry> entries;

    /// Cuts an overlong name; drops the entry when the list is full.
    void Append(PaperSizeEntry entry);
};

/// A plain key holds the first alternative.
using KeyData =
    std::variant<std::monostate, CDateValue, CTimeValue, CBoolValue, CIntValue, CFloatValue,
                 CStringValue, CStringListValue, COptionValue, CIpValue, CPaperSizeValue>;

struct CKeyValue {
    std::int32_t descriptionId = 0;
    std::int32_t nameId = 0;
    std::int32_t iconId = 0;
    KeyType type = KeyType::Key;
    std::int32_t view = VIEW_ALWAYS;
    std::string resource; ///< library with the key's texts and icon; empty inherits
    std::string name;     ///< the key's own path segment
    KeyData data;
};

/// A new record of a type. A type that has no record gives a plain key.
CKeyValue NewKeyValue(KeyType type, std::string name);

/// Lets std::visit take one lambda for each kind of record.
template <typename... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
template <typename... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

} // namespace prefhost
