// Reading the properties of the document service's objects, with failures raised with the
// records that the object left.
#pragma once

#include "netpublish/com_boundary.h"
#include "platform/variant.h"

#include <string>

namespace netpublish {

/// A property of the object through the interface that declares it.
template <class I, class Object>
platform::Variant Property(Object& object, HRESULT (I::*get)(platform::Variant*))
{
    I& declaring = object;
    platform::Variant value;
    Check((declaring.*get)(&value), &declaring);
    return value;
}

template <class I, class Object>
platform::Variant Property(Object& object,
                           HRESULT (I::*get)(const platform::Variant&, platform::Variant*),
                           const platform::Variant& index)
{
    I& declaring = object;
    platform::Variant value;
    Check((declaring.*get)(index, &value), &declaring);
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
