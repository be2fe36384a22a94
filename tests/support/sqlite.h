// Lets the sqlite3 program judge a database.
#pragma once

#include "platform/text.h"
#include "support/folders.h"
#include "support/shell.h"

namespace test {

/// What the statements print: "|" between columns, and a line for each row but without the last
/// line end.
inline std::string Sql(const std::string& database, std::string_view statements)
{
    WriteScratch("statements.sql", statements);
    const std::string output = Shell("sqlite3 -bail '" + database + "' < statements.sql");
    return std::string(platform::TrimRight(output, "\n"));
}

} // namespace test
