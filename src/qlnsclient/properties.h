// The value rules that every property and parameter of the library follows: gets give a copy in
// the stored kind, puts convert what they are given and keep the old value when that fails.
#pragma once

#include "platform/variant.h"
#include "qlnsclient/errors.h"

#include <cstdint>
#include <string>

namespace qlnsclient {

using platform::Variant;

/// An optional argument that the caller left out.
inline bool IsMissing(const Variant& value)
{
    const auto* error = value.GetIf<Variant::ErrorCode>();
    return error && error->code == platform::DISP_E_PARAMNOTFOUND;
}

// Plain property accessors: they return the conversion's result and set no error records.
HRESULT GetText(const std::string& field, Variant* out);
HRESULT PutText(std::string& field, const Variant& value);
HRESULT GetInt32(std::int32_t field, Variant* out);
HRESULT PutInt32(std::int32_t& field, const Variant& value);
/// Stored in 16 bits, given as 32.
HRESULT PutInt16(std::int16_t& field, const Variant& value);
HRESULT GetBool(bool field, Variant* out);
HRESULT PutBool(bool& field, const Variant& value);
HRESULT GetDouble(double field, Variant* out);
HRESULT PutDouble(double& field, const Variant& value);
HRESULT GetDate(double field, Variant* out);
HRESULT PutDate(double& field, const Variant& value);
HRESULT GetObject(const Ptr<platform::IDispatch>& field, Variant* out);
HRESULT PutObject(Ptr<platform::IDispatch>& field, const Variant& value);
/// A value of any kind, kept as it is given.
HRESULT GetVariant(const Variant& field, Variant* out);
HRESULT PutVariant(Variant& field, const Variant& value);
/// The records of an object's last failure (get only).
HRESULT GetRecords(const LastErrorPlace& field, Variant* out);
/// A cache identifier: eight lower-case hexadecimal digits; a put reads the same form.
HRESULT GetCacheId(std::uint32_t field, Variant* out);
HRESULT PutCacheId(std::uint32_t& field, const Variant& value);

/// The position that an index argument names among `size` elements: 0 to size - 1, else
/// DISP_E_BADINDEX.
HRESULT PositionIn(std::size_t size, const Variant& index, std::size_t& position);

// Parameters of server calls: a failed conversion throws, and the member reports it.
std::string TextOf(const Variant& value);
std::int32_t Int32Of(const Variant& value);
/// The text, or `absent` when the argument was left out.
std::string TextOr(const Variant& value, const std::string& absent);

} // namespace qlnsclient
