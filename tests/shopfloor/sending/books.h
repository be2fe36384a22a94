// What the books of this period hold of sent jobs.
#pragma once

#include "ledgerdb/client/period.h"
#include "platform/files.h"
#include "support/sqlite.h"

#include <string>

namespace test {

/// Each set's kind and sheets, and when it was booked; empty without a database.
inline std::string BookedSets()
{
    const std::string file = ledgerdb::CurrentPeriodFile();
    if (!platform::FileExists(file))
        return {};
    return Sql(file, "select Type, NumberOfSheets, DateTime from SetAccounting");
}

} // namespace test
