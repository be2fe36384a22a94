// Objects and texts inside the Variant arguments of the work-order methods.
#pragma once

#include "platform/variant.h"

namespace orderforms {

/// The interface of an object that the value holds as dispatch or unknown; null otherwise.
template <class I>
platform::Ptr<I> ObjectOf(const platform::Variant& value)
{
    if (const auto* dispatch = value.GetIf<platform::Ptr<platform::IDispatch>>())
        return dispatch->template As<I>();
    if (const auto* unknown = value.GetIf<platform::Ptr<platform::IUnknown>>())
        return unknown->template As<I>();
    return nullptr;
}

/// The value as text, or "" when it does not convert.
inline std::string TextOf(const platform::Variant& value)
{
    std::string text;
    if (platform::Failed(value.ConvertTo(text)))
        return {};
    return text;
}

/// A text property's get: fails only without a place for the value.
inline platform::HRESULT GetTextProperty(const std::string& text, platform::Variant* value)
{
    if (!value)
        return platform::E_POINTER;
    *value = text;
    return platform::S_OK;
}

/// A text property's put: takes any value that converts to text, and leaves the text when it does
/// not.
inline platform::HRESULT PutTextProperty(std::string& text, const platform::Variant& value)
{
    std::string converted;
    if (const platform::HRESULT result = value.ConvertTo(converted); platform::Failed(result))
        return result;
    text = std::move(converted);
    return platform::S_OK;
}

} // namespace orderforms
