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

} // namespace orderforms
