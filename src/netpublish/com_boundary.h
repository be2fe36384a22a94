// How a failure travels inside web publishing and leaves it. Work raises basekit::ComError: a
// failing call of a document-service object carries the object's error records, a failure of the
// container library, the system or a precondition only its code. Every public method runs its work
// through ComMethod, which stops every exception there.
#pragma once

#include "basekit/error_interfaces.h"
#include "netpublish/errors.h"
#include "platform/hresult.h"
#include "platform/object.h"
#include "platform/variant.h"

#include <string_view>
#include <type_traits>

namespace netpublish {

using platform::HRESULT;

/// Raises a code that carries no records; S_OK and other successes raise E_UNEXPECTED.
[[noreturn]] void RaiseComError(HRESULT code);

/// Raises a failing result of a call on `object` through its interface `iid`, with the error
/// records that the object left on the thread when it keeps them for that interface.
/// Successes pass.
void CheckCall(HRESULT result, platform::IUnknown* object, const platform::Guid& iid);

template <class I>
void Check(HRESULT result, const platform::Ptr<I>& object)
{
    CheckCall(result, object.Get(), I::Iid);
}
template <class I>
void Check(HRESULT result, I* object)
{
    CheckCall(result, object, I::Iid);
}

/// Raises a failing code alone, for calls that leave no records: our own objects, the container
/// library, the system.
inline void CheckCode(HRESULT result)
{
    if (platform::Failed(result))
        RaiseComError(result);
}

/// Another interface of an object, or NETPUB_E_BADPTR raised when it has none.
template <class I, class T>
platform::Ptr<I> Require(const platform::Ptr<T>& object);

/// The object in a value (an IDispatch or IUnknown), queried for I; NETPUB_E_BADPTR raised when
/// there is none or it lacks I.
template <class I>
platform::Ptr<I> RequireObject(const platform::Variant& value);

/// What a raised failure comes to at a public method: ComError is reported with the operation's
/// label (ReportComError) and its code returned; memory that could not be had gives
/// E_OUTOFMEMORY, anything else is logged and gives E_FAIL.
/// Call it only inside a catch block.
HRESULT CurrentFailureCode(std::string_view operation) noexcept;

/// Runs the work of a public method. The work returns an HRESULT, or nothing for S_OK; what it
/// raises becomes CurrentFailureCode(operation). Nothing escapes.
template <class Work>
HRESULT ComMethod(std::string_view operation, Work&& work) noexcept
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
            work();
            return platform::S_OK;
        } else {
            return static_cast<HRESULT>(work());
        }
    } catch (...) {
        return CurrentFailureCode(operation);
    }
}

template <class I, class T>
platform::Ptr<I> Require(const platform::Ptr<T>& object)
{
    platform::Ptr<I> wanted = object.template As<I>();
    if (!wanted)
        RaiseComError(NETPUB_E_BADPTR);
    return wanted;
}

template <class I>
platform::Ptr<I> RequireObject(const platform::Variant& value)
{
    if (const auto* dispatch = value.GetIf<platform::Ptr<platform::IDispatch>>(); dispatch)
        return Require<I>(*dispatch);
    if (const auto* unknown = value.GetIf<platform::Ptr<platform::IUnknown>>(); unknown)
        return Require<I>(*unknown);
    RaiseComError(NETPUB_E_BADPTR);
}

} // namespace netpublish
