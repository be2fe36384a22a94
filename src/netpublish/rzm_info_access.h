// Reading and writing the properties of a page description, with failures raised.
#pragma once

#include "netpublish/com_boundary.h"
#include "netpublish/info_objects.h"

#include <string>

namespace netpublish {

using InfoGetter = HRESULT (IKzwRZMInfo::*)(Variant*);
using InfoSetter = HRESULT (IKzwRZMInfo::*)(const Variant&);

inline Variant InfoValue(IKzwRZMInfo& info, InfoGetter get)
{
    Variant value;
    Check((info.*get)(&value), &info);
    return value;
}

/// The value as a text; one that does not convert raises the conversion's failure.
inline std::string InfoText(IKzwRZMInfo& info, InfoGetter get)
{
    std::string text;
    CheckCode(InfoValue(info, get).ConvertTo(text));
    return text;
}

inline std::int32_t InfoInteger(IKzwRZMInfo& info, InfoGetter get)
{
    std::int32_t number = 0;
    CheckCode(InfoValue(info, get).ConvertTo(number));
    return number;
}

inline double InfoDouble(IKzwRZMInfo& info, InfoGetter get)
{
    double number = 0;
    CheckCode(InfoValue(info, get).ConvertTo(number));
    return number;
}

inline void PutInfo(IKzwRZMInfo& info, InfoSetter put, const Variant& value)
{
    Check((info.*put)(value), &info);
}

} // namespace netpublish
