// Extended error records, and ordered collections of them, so that a failure can travel upwards
// with the failures that caused it. Index 0 of a collection is its newest record, and a collection
// answers as that record, so it can stand wherever a record is expected.
#pragma once

#include "platform/error_info.h"
#include "platform/variant.h"

namespace basekit {

using platform::Guid;
using platform::HRESULT;
using platform::IErrorInfo;
using platform::Ptr;
using platform::Variant;

/// The privilege levels that this library gives its own records.
inline constexpr std::uint32_t CauseLevel = 0;
inline constexpr std::uint32_t ApplicationLevel = 1;

struct IErrorInfoEx : IErrorInfo {
    static constexpr Guid Iid = Guid::Of("{61FC8F88-CB6C-4297-92F4-D75966D1E67A}");
    using Base = IErrorInfo;

    virtual HRESULT GetError(HRESULT* pHr) = 0;
    virtual HRESULT GetPrivilegeLevel(std::uint32_t* pdwPrivilegeLevel) = 0;
    virtual HRESULT GetCustomError(platform::IUnknown** pCustomError) = 0;
};

struct ICreateErrorInfoEx : platform::ICreateErrorInfo {
    static constexpr Guid Iid = Guid::Of("{B87E1519-11F9-4C46-841F-0D05CF0FC493}");
    using Base = platform::ICreateErrorInfo;

    virtual HRESULT SetError(HRESULT hr) = 0;
    virtual HRESULT SetPrivilegeLevel(std::uint32_t dwPrivilegeLevel) = 0;
    virtual HRESULT SetCustomError(platform::IUnknown* pCustomError) = 0;
};

struct IErrorExRecords : IErrorInfoEx {
    static constexpr Guid Iid = Guid::Of("{7C666336-6DF9-45A2-9864-5E9BAE3DA3D7}");
    using Base = IErrorInfoEx;

    virtual HRESULT GetCount(std::uint32_t* dwErrorCount) = 0;
    virtual HRESULT GetErrorInfo(std::uint32_t dwIndex, IErrorInfoEx** pErrorInfoEx) = 0;
    /// Inserts at index 0. A plain record is converted first.
    virtual HRESULT AddErrorInfo(IErrorInfo* pErrorInfoEx) = 0;
};

struct IDispErrorExRecords : platform::IDispatch {
    static constexpr Guid Iid = Guid::Of("{A8E206C2-258F-43C6-A999-37294F0A3B9B}");
    using Base = platform::IDispatch;

    virtual HRESULT get_Count(Variant* pVal) = 0;
    /// Gives the record's IDispCreateErrorInfoEx, which is null when it has none.
    virtual HRESULT GetErrorInfo(const Variant& index, Variant* errorInfo) = 0;
};

struct IDispCreateErrorInfoEx : platform::IDispatch {
    static constexpr Guid Iid = Guid::Of("{BD313C89-2DB1-4FF3-8AC9-0A2DC15247F9}");
    using Base = platform::IDispatch;

    virtual HRESULT get_Source(Variant* pVal) = 0;
    virtual HRESULT get_Description(Variant* pVal) = 0;
    virtual HRESULT get_HelpFile(Variant* pVal) = 0;
    virtual HRESULT get_HelpContext(Variant* pVal) = 0;
    virtual HRESULT get_Error(Variant* pVal) = 0;
    virtual HRESULT get_PrivilegeLevel(Variant* pVal) = 0;
};

inline constexpr Guid CLSID_CreateErrorInfoEx = Guid::Of("{E0AF4E87-45FC-42E1-A9AA-171B9EA754F5}");
inline constexpr Guid CLSID_ErrorExRecords = Guid::Of("{D1FB93E3-5199-44B9-BDDC-BC50EA34A5D9}");
inline constexpr Guid CLSID_DispErrorExRecords = Guid::Of("{48AA9A27-B335-421F-911E-72ED4391DBD7}");
inline constexpr Guid CLSID_DispCreateErrorInfoEx =
    Guid::Of("{329D07C5-8C5C-4D8D-8782-888BEC7E42D9}");

/// A failure code with its error records, if it has any; made to be thrown.
struct ComError {
    HRESULT code = platform::E_FAIL;
    Ptr<IErrorInfo> info;
};

} // namespace basekit
