// Making, converting and combining error records.
#pragma once

#include "basekit/error_interfaces.h"

#include <vector>

namespace basekit {

Ptr<IErrorInfoEx> MakeRecord(HRESULT code, std::string_view source, std::string_view description,
                             std::uint32_t privilegeLevel);

/// A collection whose first added record replaces its seed.
Ptr<IErrorExRecords> MakeCollection();

/// The records of a collection, newest first.
std::vector<Ptr<IErrorInfoEx>> RecordsOf(IErrorExRecords& collection);

[[nodiscard]] HRESULT ToExtended(Ptr<IErrorInfo> info, Ptr<IErrorInfoEx>& extended);
[[nodiscard]] HRESULT Combine(Ptr<IErrorInfo> first, Ptr<IErrorInfo> second,
                              Ptr<IErrorInfo>& combined);

/// Makes `info`, combined with what the thread holds, the thread's error information, and gives
/// that back in `info`. After a failure the thread holds none.
[[nodiscard]] HRESULT CombineWithCurrent(Ptr<IErrorInfo>& info);

} // namespace basekit
