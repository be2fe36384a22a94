// Making the tables of an accounting file, and moving records into and out of them. Call what
// changes rows inside Database::Write.
#pragma once

#include "ledgerdb/tables.h"

namespace ledgerdb {

/// Adds the tables, columns and indexes that the file lacks, and leaves the rest alone.
void PrepareTables(Database& database);

/// Stores the three rows of a record under one new key, which it receives. The texts become what
/// was stored: an over-long one is cut, and an empty one is a blank.
void InsertJob(Database& database, AccountingJobRecord& job);
void InsertLogEntry(Database& database, AccountingSetRecord entry);

/// Fills the fields that one of the JobTables holds; false when it has no row of that key.
bool ReadRow(Database& database, Table table, int key, AccountingJobRecord& job);

void DeleteJob(Database& database, int key);

} // namespace ledgerdb
