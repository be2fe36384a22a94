#include "netpublish/com_boundary.h"

#include "netpublish/error_report.h"
#include "platform/error.h"
#include "platform/error_info.h"

#include <new>

namespace netpublish {

void RaiseComError(HRESULT code)
{
    throw basekit::ComError{platform::Failed(code) ? code : platform::E_UNEXPECTED, nullptr};
}

void CheckCall(HRESULT result, platform::IUnknown* object, const platform::Guid& iid)
{
    if (platform::Succeeded(result))
        return;
    // The thread's record belongs to this failure only when the object says it leaves one for
    // the interface; otherwise it is a stale record of some earlier call.
    platform::Ptr<platform::IErrorInfo> info;
    if (object) {
        const auto support =
            platform::Ptr<platform::IUnknown>(object).As<platform::ISupportErrorInfo>();
        if (support && support->InterfaceSupportsErrorInfo(iid) == platform::S_OK)
            info = platform::TakeErrorInfo();
    }
    throw basekit::ComError{result, std::move(info)};
}

HRESULT CurrentFailureCode(std::string_view operation) noexcept
{
    try {
        throw;
    } catch (const basekit::ComError& error) {
        ReportComError(error, operation);
        return error.code;
    } catch (const std::bad_alloc&) {
        platform::LogCurrentFailure();
        return platform::E_OUTOFMEMORY;
    } catch (...) {
        platform::LogCurrentFailure();
        return platform::E_FAIL;
    }
}

} // namespace netpublish
