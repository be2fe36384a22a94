#include "qlnsclient/properties.h"

#include <fmt/format.h>

#include <charconv>

namespace qlnsclient {

using namespace platform::results;

namespace {

template <class T>
HRESULT Give(Variant* out, T value)
{
    if (!out)
        return E_POINTER;
    *out = Variant(std::move(value));
    return S_OK;
}

template <class Stored, class Converted = Stored>
HRESULT Convert(Stored& field, const Variant& value)
{
    Converted converted{};
    if (const HRESULT result = value.ConvertTo(converted); platform::Failed(result))
        return result;
    field = static_cast<Stored>(converted);
    return S_OK;
}

} // namespace

HRESULT GetText(const std::string& field, Variant* out)
{
    return Give(out, field);
}
HRESULT PutText(std::string& field, const Variant& value)
{
    return Convert(field, value);
}
HRESULT GetInt32(std::int32_t field, Variant* out)
{
    return Give(out, field);
}
HRESULT PutInt32(std::int32_t& field, const Variant& value)
{
    return Convert(field, value);
}
HRESULT PutInt16(std::int16_t& field, const Variant& value)
{
    std::int32_t converted = 0;
    if (const HRESULT result = value.ConvertTo(converted); platform::Failed(result))
        return result;
    if (converted < INT16_MIN || converted > INT16_MAX) {
        // A port above 32767 is stored as its 16 bits, as the unsigned port it stands for.
        if (converted < 0 || converted > UINT16_MAX)
            return DISP_E_OVERFLOW;
    }
    field = static_cast<std::int16_t>(static_cast<std::uint16_t>(converted));
    return S_OK;
}
HRESULT GetBool(bool field, Variant* out)
{
    return Give(out, field);
}
HRESULT PutBool(bool& field, const Variant& value)
{
    return Convert(field, value);
}
HRESULT GetDouble(double field, Variant* out)
{
    return Give(out, field);
}
HRESULT PutDouble(double& field, const Variant& value)
{
    return Convert(field, value);
}
HRESULT GetDate(double field, Variant* out)
{
    return Give(out, Variant::Date{field});
}
HRESULT PutDate(double& field, const Variant& value)
{
    if (const auto* date = value.GetIf<Variant::Date>()) {
        field = date->days;
        return S_OK;
    }
    return Convert(field, value);
}
HRESULT GetObject(const Ptr<platform::IDispatch>& field, Variant* out)
{
    return Give(out, field);
}
HRESULT PutObject(Ptr<platform::IDispatch>& field, const Variant& value)
{
    if (const auto* object = value.GetIf<Ptr<platform::IDispatch>>()) {
        field = *object;
        return S_OK;
    }
    if (value.IsEmpty() || value.GetIf<Variant::Null>()) {
        field.Reset();
        return S_OK;
    }
    if (const auto* unknown = value.GetIf<Ptr<platform::IUnknown>>()) {
        auto dispatch = unknown->As<platform::IDispatch>();
        if (!dispatch && *unknown)
            return E_NOINTERFACE;
        field = dispatch;
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}
HRESULT GetVariant(const Variant& field, Variant* out)
{
    return Give(out, field);
}
HRESULT PutVariant(Variant& field, const Variant& value)
{
    field = value;
    return S_OK;
}
HRESULT GetRecords(const LastErrorPlace& field, Variant* out)
{
    return Give(out, Ptr<platform::IDispatch>(field));
}
HRESULT GetCacheId(std::uint32_t field, Variant* out)
{
    return Give(out, fmt::format("{:08x}", field));
}
HRESULT PutCacheId(std::uint32_t& field, const Variant& value)
{
    std::string text;
    if (const HRESULT result = value.ConvertTo(text); platform::Failed(result))
        return result;
    std::uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
    if (error != std::errc() || end == text.data())
        return DISP_E_TYPEMISMATCH;
    field = parsed;
    return S_OK;
}

HRESULT PositionIn(std::size_t size, const Variant& index, std::size_t& position)
{
    std::int32_t at = 0;
    if (const HRESULT result = index.ConvertTo(at); platform::Failed(result))
        return result;
    if (at < 0 || static_cast<std::size_t>(at) >= size)
        return DISP_E_BADINDEX;
    position = static_cast<std::size_t>(at);
    return S_OK;
}

std::string TextOf(const Variant& value)
{
    std::string text;
    if (const HRESULT result = value.ConvertTo(text); platform::Failed(result))
        throw _com_error(result);
    return text;
}

std::int32_t Int32Of(const Variant& value)
{
    std::int32_t number = 0;
    if (const HRESULT result = value.ConvertTo(number); platform::Failed(result))
        throw _com_error(result);
    return number;
}

std::string TextOr(const Variant& value, const std::string& absent)
{
    return IsMissing(value) ? absent : TextOf(value);
}

} // namespace qlnsclient
