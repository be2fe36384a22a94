// Short secrets that web publishing keeps for the user, such as remembered login passwords. Each
// is stored protected with the station's key, under its name in PrivateDataKey of the machine's
// registry; nothing is ever kept in the clear.
#pragma once

#include "platform/hresult.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace netpublish {

inline constexpr std::string_view PrivateDataKey = R"(Software\Wuq\WZX\netpub\PrivateData)";

/// 0x80070002: no data is stored under the name.
inline constexpr platform::HRESULT PrivateDataNotFound = platform::HResultFromWin32(2);
/// 0x80090005: the stored data was protected elsewhere, or has been changed.
inline constexpr platform::HRESULT PrivateDataNotOurs = platform::MakeHResult(0x80090005);

class ProtectedStore {
public:
    /// S_OK once the station's key is at hand, which the first call makes when there is none.
    /// E_NOTIMPL when it cannot be made; the store then stays unavailable for this object.
    platform::HRESULT BindProtectedStore();

    /// S_OK, or E_ACCESSDENIED when the registry may not be changed, or E_FAIL.
    platform::HRESULT StorePrivateData(std::string_view name, std::string_view value);

    /// With `value`, its first `length` − 1 characters (at most), and `length` becomes the number
    /// given + 1; without, only `length`, as the number of characters stored + 1. On failure
    /// (PrivateDataNotFound, PrivateDataNotOurs, E_FAIL) both stay as they are.
    platform::HRESULT RetrievePrivateData(std::string_view name, std::string* value,
                                          std::size_t& length);
    /// The whole value.
    platform::HRESULT RetrievePrivateData(std::string_view name, std::string& value);

    /// S_OK also when nothing was stored; E_INVALIDARG for an empty name, E_ACCESSDENIED or
    /// E_FAIL when the registry cannot be changed.
    platform::HRESULT DeletePrivateData(std::string_view name);

private:
    enum class Binding { NotBound, Bound, Unavailable };

    Binding binding_ = Binding::NotBound;
};

} // namespace netpublish
