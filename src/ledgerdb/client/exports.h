// The exports of LedgerDb. Callers bind them by name (entry_points.h) and serialise their calls.
//
// Each may be called before anything was created; it then does nothing and returns 0. The library
// reports its failures itself, through the process's message sink and in the log.
#pragma once

#include "platform/export.h"

#include <cstdint>

namespace ledgerdb {

struct AccountingJobRecord;
struct AccountingSetRecord;
struct GenericRow;
struct JoinedRow;
class PrintSetCollector;

/// The size that the buffer of the FormatDate exports must have.
inline constexpr int FormattedDateSize = 128;

// The current manager and its file.

/// Opens `path`, or with "" the file of this period. DbIsValid tells whether that worked.
SHOPFLOOR_EXPORT int NewPqzDB(const char* path);
SHOPFLOOR_EXPORT void DelPqzDB();
SHOPFLOOR_EXPORT int DbIsValid();
/// The folder of the files; "" for the default.
SHOPFLOOR_EXPORT void SetDatabaseName(const char* folder);
/// `length` gives the size of the buffer, and receives the length of the path.
SHOPFLOOR_EXPORT void GetDatabaseName(char* buffer, int* length);

// Writing; see AccountingDbManager. `log` may be null where there is also a `job`.

/// Nonzero when the record was stored.
SHOPFLOOR_EXPORT int AddPqzDB(const AccountingJobRecord* job, const AccountingSetRecord* log);
SHOPFLOOR_EXPORT int UpdateInsertPqzDB(const AccountingJobRecord* job, AccountingSetRecord* log);
SHOPFLOOR_EXPORT int AddZKPPqzDB(const AccountingSetRecord* log);
SHOPFLOOR_EXPORT int DeleteSetTemplatePqzDB(const AccountingJobRecord* job);
SHOPFLOOR_EXPORT void ClearPqzDB();
SHOPFLOOR_EXPORT int SetDateTimePqzDB();

// The collector of the print engine's records.

/// `copies` may be -1 for none; `type` is a JobKind.
SHOPFLOOR_EXPORT PrintSetCollector* StartCollect(int perSheet, int copyTexts, int unused,
                                                 int copies, int type);
/// Takes the stored bytes of a records::ODBC_COLLECT. 0 when the sheet is not accounted.
SHOPFLOOR_EXPORT int CollectIt(PrintSetCollector* handle, const std::uint8_t* sheet);
/// Takes the stored bytes of a records::ODBC_STOP, or null. 0 when the set is not accounted.
SHOPFLOOR_EXPORT int AddSet(PrintSetCollector* handle, const std::uint8_t* set);
/// Releases the current manager too.
SHOPFLOOR_EXPORT void StopCollect(PrintSetCollector* handle);

// The two record sets, generic (MDB) and joined (Pqz); see RecordSet. Opening one releases the
// current manager. Without a record set, IsBOF and IsEOF give 1 and GetFieldType gives -1.

SHOPFLOOR_EXPORT int NewMDBSet();
SHOPFLOOR_EXPORT void DelMDBSet();
SHOPFLOOR_EXPORT void SetFilenameMDB(const char* path);
SHOPFLOOR_EXPORT const char* FilenameMDB();
SHOPFLOOR_EXPORT void OpenMDB();
SHOPFLOOR_EXPORT void CloseMDB();
SHOPFLOOR_EXPORT int IsOpenMDB();
SHOPFLOOR_EXPORT void MoveFirstMDB();
SHOPFLOOR_EXPORT void MoveNextMDB();
SHOPFLOOR_EXPORT void MoveMDB(int rows);
SHOPFLOOR_EXPORT int IsBOFMDB();
SHOPFLOOR_EXPORT int IsEOFMDB();
SHOPFLOOR_EXPORT int GetAbsolutePositionMDB();
SHOPFLOOR_EXPORT int GetRecordCountMDB();
SHOPFLOOR_EXPORT void ReQueryMDB(const char* sort, int requery);
SHOPFLOOR_EXPORT void FilterMDB(const char* filter, int requery);
SHOPFLOOR_EXPORT int FieldsMDB();
SHOPFLOOR_EXPORT void GetFieldNameMDB(int column, char* buffer, int size);
SHOPFLOOR_EXPORT std::int16_t GetFieldTypeMDB(int column);
SHOPFLOOR_EXPORT void GetMDBData(GenericRow* row);
/// Nonzero when the row has no extended part.
SHOPFLOOR_EXPORT int ExtendedDataMDB();
SHOPFLOOR_EXPORT void FormatDateMDB(const char* format, char* buffer);
SHOPFLOOR_EXPORT void FormatDateExtMDB(const char* format, char* buffer);
SHOPFLOOR_EXPORT void DeleteMDB();

SHOPFLOOR_EXPORT int NewPqzSet();
SHOPFLOOR_EXPORT void DelPqzSet();
SHOPFLOOR_EXPORT void SetFilenamePqz(const char* path);
SHOPFLOOR_EXPORT const char* FilenamePqz();
SHOPFLOOR_EXPORT void OpenPqz();
SHOPFLOOR_EXPORT void ClosePqz();
SHOPFLOOR_EXPORT int IsOpenPqz();
SHOPFLOOR_EXPORT void MoveFirstPqz();
SHOPFLOOR_EXPORT void MoveNextPqz();
SHOPFLOOR_EXPORT void MovePqz(int rows);
SHOPFLOOR_EXPORT int IsBOFPqz();
SHOPFLOOR_EXPORT int IsEOFPqz();
SHOPFLOOR_EXPORT int GetAbsolutePositionPqz();
SHOPFLOOR_EXPORT int GetRecordCountPqz();
SHOPFLOOR_EXPORT void ReQueryPqz(const char* sort, int requery);
SHOPFLOOR_EXPORT void FilterPqz(const char* filter, int requery);
SHOPFLOOR_EXPORT int FieldsPqz();
SHOPFLOOR_EXPORT void GetFieldNamePqz(int column, char* buffer, int size);
SHOPFLOOR_EXPORT std::int16_t GetFieldTypePqz(int column);
SHOPFLOOR_EXPORT void GetPqzData(JoinedRow* row);
SHOPFLOOR_EXPORT void FormatDatePqz(const char* format, char* buffer);
SHOPFLOOR_EXPORT void FormatDateSetPqz(const char* format, char* buffer);
SHOPFLOOR_EXPORT void DeletePqz();

} // namespace ledgerdb
