// The error record that a failing method leaves for its caller, one per thread.
#pragma once

#include "platform/object.h"

#include <string>
#include <string_view>

namespace platform {

struct IErrorInfo : IUnknown {
    static constexpr Guid Iid = Guid::Of("{1CF2B120-547D-101B-8E65-08002B2BD119}");

    virtual HRESULT GetGUID(Guid* guid) = 0;
    virtual HRESULT GetSource(std::string* source) = 0;
    virtual HRESULT GetDescription(std::string* description) = 0;
    virtual HRESULT GetHelpFile(std::string* helpFile) = 0;
    virtual HRESULT GetHelpContext(std::uint32_t* helpContext) = 0;
};

struct ICreateErrorInfo : IUnknown {
    static constexpr Guid Iid = Guid::Of("{22F03340-547D-101B-8E65-08002B2BD119}");

    virtual HRESULT SetGUID(const Guid& guid) = 0;
    virtual HRESULT SetSource(std::string_view source) = 0;
    virtual HRESULT SetDescription(std::string_view description) = 0;
    virtual HRESULT SetHelpFile(std::string_view helpFile) = 0;
    virtual HRESULT SetHelpContext(std::uint32_t helpContext) = 0;
};

struct ISupportErrorInfo : IUnknown {
    static constexpr Guid Iid = Guid::Of("{DF0B3D60-548F-101B-8E65-08002B2BD119}");

    /// S_OK when failures of that interface leave an error record, else S_FALSE.
    virtual HRESULT InterfaceSupportsErrorInfo(const Guid& iid) = 0;
};

/// A plain record, which also answers ICreateErrorInfo.
Ptr<IErrorInfo> MakeErrorInfo(std::string_view source = {}, std::string_view description = {});

/// Replaces the thread's record; null clears it.
void SetErrorInfo(Ptr<IErrorInfo> info);

/// Gives the thread's record, or null, and leaves the thread without one.
Ptr<IErrorInfo> TakeErrorInfo();

} // namespace platform
