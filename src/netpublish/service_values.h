// Reading the properties of the document service's objects, with failures raised with the
// records that the object left.
#pragma once

#include "netpublish/com_boundary.h"
#include "platform/variant.h"

#include <string>

namespace netpublish {

template <class I>
platform::Variant Property(I& object, HRESULT (I::*get)(platform::Variant*))
{
    platform::Variant value;
    Check((object.*get)(&value), &object);
    return value;
}

template <class I>
platform::Variant Property(I& object, HRESULT (I::*get)(const platform::Variant&, platform::Variant*),
                           const platform::Variant& index)
{
    platform::Variant value;
    Check((object.*get)(index, &value), &object);
    return value;
}

/// A value as text; a value that has none gives "".
inline std::string TextOf(const platform::Variant& value)
{
    std::string text;
    return platform::Succeeded(value.ConvertTo(text)) ? text : std::string();
}

/// A value as a number; a value that is none gives 0.
template <class Number>
Number NumberOf(const platform::Variant& value)
{
    Number number{};
    return platform::Succeeded(value.ConvertTo(number)) ? number : Number{};
}

} // namespace netpublish
