// The bodies of the library's plain property accessors, one line per property in a class that
// holds its values under `mutex_`, and its answer to the question which interfaces report
// failures through error records.
#pragma once

#include "platform/error_info.h"
#include "qlnsclient/properties.h"

#include <mutex>

namespace qlnsclient {

/// Whether an object reports its failures through error records on one of `Interfaces`.
template <class... Interfaces>
HRESULT ErrorInfoFor(const Guid& iid)
{
    return ((iid == Interfaces::Iid) || ...) ? platform::S_OK : platform::S_FALSE;
}

#define QLNS_PLAIN(Name, Kind, field)                                                              \
    HRESULT get_##Name(Variant* value) override                                                    \
    {                                                                                              \
        std::lock_guard lock(mutex_);                                                              \
        return Get##Kind(field, value);                                                            \
    }                                                                                              \
    HRESULT put_##Name(const Variant& value) override                                              \
    {                                                                                              \
        std::lock_guard lock(mutex_);                                                              \
        return Put##Kind(field, value);                                                            \
    }
#define QLNS_ERROR_INFO(...)                                                                       \
    HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override                                   \
    {                                                                                              \
        return ErrorInfoFor<__VA_ARGS__>(iid);                                                     \
    }

} // namespace qlnsclient
