// The VerInfo object, which reads and rewrites the version stamp of a PE program or library file.
#pragma once

#include "platform/variant.h"

namespace basekit {

struct IVerInfo : platform::IDispatch {
    static constexpr platform::Guid Iid =
        platform::Guid::Of("{6E0C5B1D-3F47-4A92-9C58-0B7D21E4A6F3}");
    using Base = platform::IDispatch;

    /// Both the old and the new stamp must have 22 characters, else E_FAIL.
    virtual platform::HRESULT SetFileVersionStamp(const platform::Variant& fileName,
                                                  const platform::Variant& stamp) = 0;
    virtual platform::HRESULT GetFileVersionStamp(const platform::Variant& fileName,
                                                  platform::Variant* pStamp) = 0;
};

inline constexpr platform::Guid CLSID_VerInfo =
    platform::Guid::Of("{B2179B2F-0925-4926-9716-92805FF6626B}");

platform::Ptr<platform::IUnknown> NewVerInfo();

} // namespace basekit
