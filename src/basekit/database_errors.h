// What a database provider leaves as the thread's error information, and its conversion into
// extended error records.
#pragma once

#include "basekit/error_interfaces.h"

#include <string>

namespace basekit {

struct IErrorRecords : platform::IUnknown {
    static constexpr Guid Iid = Guid::Of("{0C733A67-2A1C-11CE-ADE5-00AA0044773D}");

    virtual std::uint32_t GetRecordCount() = 0;
    virtual HRESULT GetBasicError(std::uint32_t index) = 0;
    /// These two are null when the provider has none.
    virtual Ptr<platform::IUnknown> GetCustomErrorObject(std::uint32_t index) = 0;
    virtual Ptr<IErrorInfo> GetErrorInfo(std::uint32_t index, std::uint32_t locale) = 0;
};

struct ISQLErrorInfo : platform::IUnknown {
    static constexpr Guid Iid = Guid::Of("{0C733A74-2A1C-11CE-ADE5-00AA0044773D}");

    virtual HRESULT GetSQLInfo(std::string* sqlState, std::int32_t* nativeError) = 0;
};

struct ServerError {
    int state = 0;
    int severity = 0;
    std::string procedure;
    int line = 0;
};

struct ISQLServerErrorInfo : platform::IUnknown {
    static constexpr Guid Iid = Guid::Of("{5CF4CA12-EF21-11D0-97E7-00C04FC2AD98}");

    virtual HRESULT GetErrorInfo(ServerError* error) = 0;
};

/// Takes the thread's error information, leaving it none. `object`, when given, is the one whose
/// method of the interface `iid` failed.
[[nodiscard]] HRESULT TakeDatabaseErrors(Ptr<platform::IUnknown> object, const Guid& iid,
                                         std::uint32_t locale, Ptr<IErrorExRecords>& records);

} // namespace basekit
