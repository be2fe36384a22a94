#include "ledgerdb/client/entry_points.h"

#include "platform/log.h"

#include <climits>
#include <fmt/format.h>

namespace ledgerdb {

std::optional<EntryPoints> EntryPoints::Load()
{
    const auto library = platform::Module::Load(LibraryName);
    return library ? Bind(*library) : std::nullopt;
}

std::optional<EntryPoints> EntryPoints::Bind(const platform::Module& library)
{
    bool complete = true;
    const auto bind = [&]<class Function>(Function*& slot, const char* name) {
        slot = library.Find<Function>(name);
        if (!slot) {
            platform::LogError(fmt::format("{} lacks the entry point {}", library.Path(), name));
            complete = false;
        }
    };

    EntryPoints bound;
    bind(bound.NewPqzDB, "NewPqzDB");
    bind(bound.DelPqzDB, "DelPqzDB");
    bind(bound.DbIsValid, "DbIsValid");
    bind(bound.GetDatabaseName, "GetDatabaseName");
    bind(bound.AddPqzDB, "AddPqzDB");
    bind(bound.StartCollect, "StartCollect");
    bind(bound.CollectIt, "CollectIt");
    bind(bound.AddSet, "AddSet");
    bind(bound.StopCollect, "StopCollect");
    return complete ? std::optional(bound) : std::nullopt;
}

std::string EntryPoints::DatabaseName() const
{
    char path[PATH_MAX] = {};
    int length = sizeof path;
    GetDatabaseName(path, &length);
    return path;
}

} // namespace ledgerdb
