#include "basekit/error_records.h"

#include "basekit/error_classes.h"

namespace basekit {
namespace {

using namespace platform::results;
using platform::Failed;
using platform::ICreateErrorInfo;

HRESULT CopyFields(IErrorInfo& from, ICreateErrorInfo& to)
{
    HRESULT result = S_OK;
    const auto copy = [&]<class T>(HRESULT (IErrorInfo::*get)(T*), auto set) {
        T value{};
        result = (from.*get)(&value);
        if (!Failed(result))
            result = (to.*set)(value);
        return !Failed(result);
    };
    const bool copied = copy(&IErrorInfo::GetGUID, &ICreateErrorInfo::SetGUID) &&
                        copy(&IErrorInfo::GetSource, &ICreateErrorInfo::SetSource) &&
                        copy(&IErrorInfo::GetDescription, &ICreateErrorInfo::SetDescription) &&
                        copy(&IErrorInfo::GetHelpFile, &ICreateErrorInfo::SetHelpFile) &&
                        copy(&IErrorInfo::GetHelpContext, &ICreateErrorInfo::SetHelpContext);
    return copied ? S_OK : result;
}

} // namespace

Ptr<IErrorInfoEx> MakeRecord(HRESULT code, std::string_view source, std::string_view description,
                             std::uint32_t privilegeLevel)
{
    const auto record = NewDispErrorExRecords().As<ICreateErrorInfoEx>();
    record->SetError(code);
    record->SetSource(source);
    record->SetDescription(description);
    record->SetPrivilegeLevel(privilegeLevel);
    return record.As<IErrorInfoEx>();
}

Ptr<IErrorExRecords> MakeCollection()
{
    return NewDispErrorExRecords().As<IErrorExRecords>();
}

std::vector<Ptr<IErrorInfoEx>> RecordsOf(IErrorExRecords& collection)
{
    std::uint32_t count = 0;
    collection.GetCount(&count);
    std::vector<Ptr<IErrorInfoEx>> records;
    for (std::uint32_t index = 0; index < count; ++index) {
        if (Ptr<IErrorInfoEx> record; !Failed(collection.GetErrorInfo(index, record.Put())))
            records.push_back(std::move(record));
    }
    return records;
}

HRESULT ToExtended(Ptr<IErrorInfo> info, Ptr<IErrorInfoEx>& extended)
{
    extended = info.As<IErrorInfoEx>();
    if (extended)
        return S_OK;
    if (!info)
        return E_POINTER;

    const auto copy = NewDispErrorExRecords().As<ICreateErrorInfoEx>();
    if (const HRESULT result = CopyFields(*info, *copy); Failed(result))
        return result;
    extended = copy.As<IErrorInfoEx>();
    return S_OK;
}

HRESULT Combine(Ptr<IErrorInfo> first, Ptr<IErrorInfo> second, Ptr<IErrorInfo>& combined)
{
    Ptr<IErrorInfoEx> added;
    if (const HRESULT result = ToExtended(second, added); Failed(result))
        return result;

    auto target = first.As<IErrorExRecords>();
    if (!target) {
        target = MakeCollection();
        if (const HRESULT result = target->AddErrorInfo(first.Get()); Failed(result))
            return result;
    }

    // Each record goes to the front, which reverses their order. Callers rely on which comes first.
    const auto list = added.As<IErrorExRecords>();
    for (const auto& record : list ? RecordsOf(*list) : std::vector{added}) {
        if (const HRESULT result = target->AddErrorInfo(record.Get()); Failed(result))
            return result;
    }
    combined = target;
    return S_OK;
}

HRESULT CombineWithCurrent(Ptr<IErrorInfo>& info)
{
    if (const Ptr<IErrorInfo> current = platform::TakeErrorInfo()) {
        if (const HRESULT result = Combine(current, info, info); Failed(result))
            return result;
    }
    platform::SetErrorInfo(info);
    return S_OK;
}

} // namespace basekit
