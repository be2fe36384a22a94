#include "basekit/database_errors.h"

#include "basekit/error_records.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace basekit {
namespace {

using namespace platform::results;
using platform::Failed;

constexpr int SyntaxSeverity = 15;
constexpr int ExecutionSeverity = 16;

std::optional<ServerError> ServerErrorOf(const Ptr<ISQLErrorInfo>& sql)
{
    const auto server = sql.As<ISQLServerErrorInfo>();
    if (ServerError error; server && !Failed(server->GetErrorInfo(&error)))
        return error;
    return std::nullopt;
}

std::string Details(ISQLErrorInfo& sql, const std::optional<ServerError>& server)
{
    std::string state;
    std::int32_t nativeError = 0;
    sql.GetSQLInfo(&state, &nativeError);
    std::string text = fmt::format("SQLSTATE({}), NATIVE_ERROR({})", state, nativeError);
    if (!server)
        return text;

    text += fmt::format(", ERROR_STATE({}), SEVERITY({})", server->state, server->severity);
    if (server->severity == ExecutionSeverity) {
        if (!server->procedure.empty())
            text += fmt::format(", PROCEDURE({})", server->procedure);
        text += fmt::format(", LINE({})", server->line);
    }
    return text;
}

void AddProviderRecord(IErrorRecords& provider, std::uint32_t index, std::uint32_t locale,
                       IErrorExRecords& records)
{
    std::string source = "UNKNOWN";
    std::string description;
    std::string text;
    if (const auto info = provider.GetErrorInfo(index, locale)) {
        info->GetSource(&source);
        info->GetDescription(&description);
        text = description + ' ';
    }
    const auto sql = provider.GetCustomErrorObject(index).As<ISQLErrorInfo>();
    const auto server = ServerErrorOf(sql);
    if (sql)
        text += Details(*sql, server);

    const HRESULT code = provider.GetBasicError(index);
    const auto record = MakeRecord(code, source, text, ApplicationLevel);
    const auto fields = record.As<ICreateErrorInfoEx>();
    fields->SetGUID(ISQLErrorInfo::Iid);
    fields->SetCustomError(sql.Get());
    records.AddErrorInfo(record.Get());

    // A syntax error reads "place: reason". The reason alone goes in front, for the operator.
    const std::size_t colon = description.find(':');
    if (server && server->severity == SyntaxSeverity && colon != std::string::npos) {
        const auto reason =
            platform::TrimLeft(std::string_view(description).substr(colon + 1), " ");
        records.AddErrorInfo(MakeRecord(code, "OLE DB", reason, CauseLevel).Get());
    }
}

} // namespace

HRESULT TakeDatabaseErrors(Ptr<platform::IUnknown> object, const Guid& iid, std::uint32_t locale,
                           Ptr<IErrorExRecords>& records)
{
    if (object) {
        const auto support = object.As<platform::ISupportErrorInfo>();
        const HRESULT result = support ? support->InterfaceSupportsErrorInfo(iid) : E_NOINTERFACE;
        if (Failed(result))
            return result;
    }

    records = MakeCollection();
    const Ptr<IErrorInfo> info = platform::TakeErrorInfo();
    if (const auto provider = info.As<IErrorRecords>()) {
        for (std::uint32_t index = provider->GetRecordCount(); index-- > 0;)
            AddProviderRecord(*provider, index, locale, *records);
        return S_OK;
    }
    return info ? records->AddErrorInfo(info.Get()) : S_OK;
}

} // namespace basekit
