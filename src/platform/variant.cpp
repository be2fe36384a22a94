#include "platform/variant.h"

#include "platform/clock.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

template <class Integer>
HRESULT ConvertToInteger(const Variant& value, Integer& out)
{
    double real = 0;
    if (const HRESULT result = value.ConvertTo(real); Failed(result))
        return result;
    real = std::nearbyint(real);
    if (!(real >= std::numeric_limits<Integer>::min() &&
          real <= std::numeric_limits<Integer>::max()))
        return DISP_E_OVERFLOW;
    out = static_cast<Integer>(real);
    return S_OK;
}

std::optional<double> NumberOf(std::monostate)
{
    return 0;
}
std::optional<double> NumberOf(bool value)
{
    return value ? -1 : 0;
}
std::optional<double> NumberOf(Variant::Date date)
{
    return date.days;
}
std::optional<double> NumberOf(const std::string& text)
{
    return ParseReal(text);
}

template <class T>
std::optional<double> NumberOf([[maybe_unused]] const T& value)
{
    if constexpr (std::is_arithmetic_v<T>)
        return value;
    else
        return std::nullopt;
}

} // namespace

VariantType Variant::Type() const
{
    using enum VariantType;
    constexpr std::array<VariantType, std::variant_size_v<decltype(value_)>> byAlternative = {
        Empty, Null, I2,      I4,  R8,  Date,         String,   Dispatch,
        Error, Bool, Unknown, UI1, UI4, VariantArray, ByteArray};
    return byAlternative[value_.index()];
}

HRESULT Variant::ConvertTo(std::int32_t& out) const
{
    return ConvertToInteger(*this, out);
}

HRESULT Variant::ConvertTo(std::uint32_t& out) const
{
    return ConvertToInteger(*this, out);
}

HRESULT Variant::ConvertTo(double& out) const
{
    const auto number = std::visit([](const auto& value) { return NumberOf(value); }, value_);
    if (!number)
        return DISP_E_TYPEMISMATCH;
    out = *number;
    return S_OK;
}

HRESULT Variant::ConvertTo(bool& out) const
{
    const auto* text = GetIf<std::string>();
    if (text && (EqualsNoCase(*text, "true") || EqualsNoCase(*text, "false"))) {
        out = EqualsNoCase(*text, "true");
        return S_OK;
    }
    double number = 0;
    const HRESULT result = ConvertTo(number);
    if (Succeeded(result))
        out = number != 0;
    return result;
}

HRESULT Variant::ConvertTo(std::string& out) const
{
    if (IsEmpty()) {
        out.clear();
    } else if (const auto* text = GetIf<std::string>()) {
        out = *text;
    } else if (const auto* date = GetIf<Date>()) {
        const auto time = FromOleDate(date->days);
        if (!time)
            return DISP_E_OVERFLOW;
        out = FormatTime(*time, "%Y-%m-%d %H:%M:%S");
    } else if (double number = 0; Succeeded(ConvertTo(number))) {
        out = fmt::format("{:.15G}", number);
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

bool Variant::operator==(const Variant& other) const
{
    return value_ == other.value_;
}

} // namespace platform
