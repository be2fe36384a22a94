// The bodies of an object's plain getters and setters.
#pragma once

#include "platform/hresult.h"

#include <utility>

namespace platform::accessors {

template <class T, class Value>
HRESULT Give(T* out, Value&& value)
{
    if (!out)
        return E_POINTER;
    *out = std::forward<Value>(value);
    return S_OK;
}

template <class T, class Value>
HRESULT Store(T& field, const Value& value)
{
    field = value;
    return S_OK;
}

} // namespace platform::accessors
