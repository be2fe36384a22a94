// The error records that a failed member left on the thread.
#pragma once

#include "basekit/error_interfaces.h"
#include "platform/error_info.h"

#include <string>
#include <vector>

namespace test {

struct Record {
    platform::HRESULT code;
    std::string source;
    std::string description;
};

/// The thread's error records, first first; taking them clears them.
inline std::vector<Record> ThreadRecords()
{
    std::vector<Record> out;
    const auto records = platform::TakeErrorInfo().As<basekit::IErrorExRecords>();
    if (!records)
        return out;
    std::uint32_t count = 0;
    records->GetCount(&count);
    for (std::uint32_t i = 0; i < count; ++i) {
        platform::Ptr<basekit::IErrorInfoEx> record;
        records->GetErrorInfo(i, record.Put());
        Record r{};
        record->GetError(&r.code);
        record->GetSource(&r.source);
        record->GetDescription(&r.description);
        out.push_back(r);
    }
    return out;
}

} // namespace test
