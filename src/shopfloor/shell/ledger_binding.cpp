#include "shopfloor/shell/ledger_binding.h"

#include "platform/log.h"

#include <fmt/format.h>

namespace shopfloor::shell {
namespace {

constexpr const char* RequiredEntryPoints[] = {"NewPqzDB",
                                               "DelPqzDB",
                                               "AddPqzDB",
                                               "ClearPqzDB",
                                               "SetDateTimePqzDB",
                                               "NewMDBSet",
                                               "DelMDBSet",
                                               "MoveFirstMDB",
                                               "MoveNextMDB",
                                               "ReQueryMDB",
                                               "GetAbsolutePositionMDB",
                                               "IsBOFMDB",
                                               "IsEOFMDB",
                                               "IsOpenMDB",
                                               "GetFieldNameMDB",
                                               "GetFieldTypeMDB",
                                               "GetRecordCountMDB",
                                               "ExtendedDataMDB",
                                               "FormatDateMDB",
                                               "FormatDateExtMDB",
                                               "OpenMDB",
                                               "CloseMDB",
                                               "FieldsMDB",
                                               "FilenameMDB",
                                               "NewPqzSet",
                                               "DelPqzSet",
                                               "MoveFirstPqz",
                                               "MoveNextPqz",
                                               "ReQueryPqz",
                                               "GetAbsolutePositionPqz",
                                               "IsBOFPqz",
                                               "IsEOFPqz",
                                               "IsOpenPqz",
                                               "GetFieldNamePqz",
                                               "GetFieldTypePqz",
                                               "GetRecordCountPqz",
                                               "FormatDatePqz",
                                               "FormatDateSetPqz",
                                               "OpenPqz",
                                               "ClosePqz",
                                               "FieldsPqz",
                                               "FilenamePqz",
                                               "GetMDBData",
                                               "GetPqzData",
                                               "StartCollect",
                                               "CollectIt",
                                               "StopCollect",
                                               "GetDatabaseName",
                                               "DbIsValid"};

} // namespace

std::optional<platform::Module> LoadPqzODBC(const std::string& file)
{
    const auto library = platform::Module::Load(file);
    if (!library) {
        platform::LogError("Pqzodbc failed to load");
        return std::nullopt;
    }
    for (const char* name : RequiredEntryPoints) {
        if (!library->Symbol(name)) {
            platform::LogError(fmt::format("{} lacks the entry point {}", file, name));
            return std::nullopt;
        }
    }
    return library;
}

} // namespace shopfloor::shell
