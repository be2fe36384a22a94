#include "netpublish/error_records.h"

#include "platform/win32_codes.h"

#include <fmt/format.h>

namespace netpublish {
namespace {

using basekit::IErrorExRecords;
using basekit::IErrorInfoEx;
using platform::IErrorInfo;
using platform::Ptr;

std::optional<ErrorLine> LineOf(const Ptr<IErrorInfo>& record)
{
    if (!record)
        return std::nullopt;
    ErrorLine line{.code = platform::DISP_E_EXCEPTION};
    if (const Ptr<IErrorInfoEx> extended = record.As<IErrorInfoEx>()) {
        HRESULT code = platform::S_OK;
        if (platform::Succeeded(extended->GetError(&code)))
            line.code = code;
    }
    (void)record->GetSource(&line.source);
    (void)record->GetDescription(&line.description);
    return line;
}

} // namespace

std::vector<ErrorLine> ErrorLines(IErrorInfo* info)
{
    std::vector<ErrorLine> lines;
    if (!info)
        return lines;
    const Ptr<IErrorInfo> plain = Ptr<IErrorInfo>(info).As<IErrorInfo>();
    if (!plain)
        return lines;
    const Ptr<IErrorExRecords> records = plain.As<IErrorExRecords>();
    std::uint32_t count = 1;
    if (records && platform::Failed(records->GetCount(&count)))
        count = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        Ptr<IErrorInfo> record = plain;
        if (records) {
            IErrorInfoEx* found = nullptr;
            if (platform::Failed(records->GetErrorInfo(index, &found)))
                continue;
            record = Ptr<IErrorInfoEx>::Adopt(found).As<IErrorInfo>();
        }
        if (auto line = LineOf(record))
            lines.push_back(std::move(*line));
    }
    return lines;
}

bool ErrorChainContains(IErrorInfo* info, HRESULT code)
{
    for (const ErrorLine& line : ErrorLines(info)) {
        if (line.code == code)
            return true;
    }
    return false;
}

bool ErrorChainContains(const basekit::ComError& error, HRESULT code)
{
    return ErrorChainContains(error.info.Get(), code);
}

std::string ErrorMessage(HRESULT code)
{
    const auto bits = static_cast<std::uint32_t>(code);
    if (auto text = platform::SystemText(bits))
        return *text;
    if (bits >= 0x80040200 && bits <= 0x8004FFFF)
        return fmt::format("IDispatch error #{}", bits - 0x80040200);
    return fmt::format("Unknown error 0x{:X}", bits);
}

} // namespace netpublish
