#include "qlnsclient/errors.h"

#include "basekit/error_exports.h"
#include "platform/error_info.h"
#include "platform/win32_codes.h"
#include "qlnsclient/messages.h"

#include <fmt/format.h>

namespace qlnsclient {

using namespace platform::results;

namespace {

QlnsErrorEntry MakeEntry(std::int32_t code, std::string source, std::string description)
{
    return {.code = code, .source = std::move(source), .description = std::move(description)};
}

std::string SystemTextOr(std::uint32_t code, std::string_view fallback)
{
    return platform::SystemText(code).value_or(std::string(fallback));
}

Ptr<basekit::IErrorInfoEx> MakeRecord(const QlnsErrorEntry& entry)
{
    Ptr<basekit::ICreateErrorInfoEx> record;
    Check(CreateErrorInfoEx(record.Put()));
    Check(record->SetError(entry.code));
    Check(record->SetDescription(entry.description));
    Check(record->SetSource(entry.source));
    Check(record->SetHelpContext(static_cast<std::uint32_t>(entry.helpContext)));
    Check(record->SetHelpFile(entry.helpFile));
    auto extended = record.As<basekit::IErrorInfoEx>();
    if (!extended)
        ThrowComFailure(E_NOINTERFACE);
    return extended;
}

// Hands the records to the thread and to the object's place.
HRESULT Publish(const Ptr<basekit::IErrorExRecords>& records, LastErrorPlace* place)
{
    if (place) {
        auto dispatchable = records.As<basekit::IDispErrorExRecords>();
        if (!dispatchable)
            return E_NOINTERFACE;
        *place = dispatchable;
    }
    platform::SetErrorInfo(records.As<platform::IErrorInfo>());
    return DISP_E_EXCEPTION;
}

HRESULT Convert(const std::vector<QlnsErrorEntry>& entries, LastErrorPlace* place)
{
    Ptr<basekit::IErrorExRecords> records;
    if (const HRESULT result = CreateErrorExRecords(records.Put()); Failed(result))
        return result;
    try {
        // The collection puts each new record in front; adding the last first leaves index 0
        // with the first entry, so that the records read in the order in which they happened.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
            Check(records->AddErrorInfo(MakeRecord(*entry).Get()));
    } catch (const cmnlib::exception& error) {
        return error.Entry(0).code;
    }
    return Publish(records, place);
}

} // namespace

void ThrowComFailure(HRESULT code)
{
    throw cmnlib::com_error(
        MakeEntry(code, "COM", SystemTextOr(static_cast<std::uint32_t>(code), "Unknown")));
}

void ThrowWin32(int code)
{
    throw cmnlib::win32_error(
        MakeEntry(code, "WIN32", SystemTextOr(static_cast<std::uint32_t>(code), "Unknown")));
}

void ThrowWinInet(int code)
{
    throw cmnlib::wininet_error(MakeEntry(code, "WININET", NetworkFailureText(code)));
}

void ThrowMessage(std::uint32_t id, std::vector<std::string> inserts)
{
    throw QlnsClient_error(
        MakeEntry(static_cast<std::int32_t>(id), "COM", MessageText(id, inserts)));
}

void ThrowFileMessage(std::uint32_t id, int win32Code)
{
    ThrowMessage(id, {std::to_string(win32Code), SystemErrorText(win32Code)});
}

void ThrowHttpStatus(int status)
{
    throw cmnlib::exception(MakeEntry(status, "HTTP", HttpStatusText(status)));
}

void ThrowZlib(int result)
{
    throw cmnlib::exception(MakeEntry(result, "ZLIB", "Error while decompressing stream."));
}

std::string SystemErrorText(int code)
{
    return SystemTextOr(static_cast<std::uint32_t>(code),
                        fmt::format("Unknown error #{:08x}", static_cast<std::uint32_t>(code)));
}

HRESULT ReportLibraryError(const cmnlib::exception& error, LastErrorPlace* place)
{
    return Convert(error.Entries(), place);
}

HRESULT ReportComSupportError(const _com_error& error, LastErrorPlace* place)
{
    if (!error.ErrorInfo()) {
        // Without a record of its own the failure still gets one, so its code is not lost.
        const auto code = error.Error();
        return Convert(
            {MakeEntry(code, "COM", SystemTextOr(static_cast<std::uint32_t>(code), "Unknown"))},
            place);
    }
    Ptr<basekit::IErrorExRecords> records;
    Ptr<basekit::IErrorInfoEx> extended;
    if (Failed(CreateErrorExRecords(records.Put())) ||
        Failed(GetErrorInfoExFromErrorInfo(error.ErrorInfo().Get(), extended.Put())) ||
        Failed(records->AddErrorInfo(extended.Get())))
        return static_cast<HRESULT>(msg::ReportingFailed);
    const HRESULT result = Publish(records, place);
    return result == DISP_E_EXCEPTION ? result : static_cast<HRESULT>(msg::ReportingFailed);
}

} // namespace qlnsclient
