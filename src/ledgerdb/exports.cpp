#include "ledgerdb/client/exports.h"

#include "ledgerdb/collector.h"
#include "ledgerdb/record_set.h"
#include "platform/text.h"

namespace ledgerdb {
namespace {

using platform::Guarded;
using RecordSetSlot = std::optional<RecordSet>;

std::string folder;
std::shared_ptr<AccountingDbManager> manager;
std::optional<PrintSetCollector> collector;
RecordSetSlot generic;
RecordSetSlot joined;

std::string TextOf(const char* text)
{
    return text ? text : "";
}

/// Gives the length of what was copied.
int CopyOut(std::string_view text, char* buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    const std::size_t length = platform::CutUtf8(text, size - 1).copy(buffer, size - 1);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

std::string PathOrCurrent(const std::string& path)
{
    return path.empty() ? CurrentPeriodFile(folder) : path;
}

bool IsOn(int startValue)
{
    return static_cast<std::uint8_t>(startValue) == 1;
}

template <class Record>
Record DecodeFrom(const std::uint8_t* stored)
{
    return records::Decode<Record>({stored, Record::StoredSize});
}

int New(RecordSetSlot& set, RecordSet::Kind kind)
{
    return Guarded(0, [&] {
        set.emplace(kind);
        return 1;
    });
}

template <class Body>
void With(RecordSetSlot& set, Body body)
{
    if (set)
        Guarded([&] { body(*set); });
}

void Open(RecordSet& set)
{
    const std::string path = PathOrCurrent(set.fileName);
    manager.reset();
    set.Close();
    if (AccountingDbManager(path).IsOpen())
        set.Open(path);
}

void SetClause(RecordSetSlot& slot, std::string RecordSet::*clause, const char* text, int requery)
{
    With(slot, [&](RecordSet& set) {
        set.*clause = TextOf(text);
        if (requery)
            set.Requery();
    });
}

const Column* ColumnAt(const RecordSetSlot& set, int index)
{
    return set && index >= 0 && index < std::ssize(set->Columns()) ? &set->Columns()[index]
                                                                   : nullptr;
}

void GetFieldName(const RecordSetSlot& set, int index, char* buffer, int size)
{
    if (const Column* column = ColumnAt(set, index))
        CopyOut(column->name, buffer, size);
}

std::int16_t GetFieldType(const RecordSetSlot& set, int index)
{
    const Column* column = ColumnAt(set, index);
    return column ? static_cast<std::int16_t>(column->type) : -1;
}

/// A row without a date gives an empty text.
void FormatDate(std::int64_t seconds, const char* format, char* buffer)
{
    const platform::SystemTime local = platform::ToLocal(platform::FromUnixSeconds(seconds));
    CopyOut(seconds != 0 ? platform::FormatTime(local, TextOf(format)) : "", buffer,
            FormattedDateSize);
}

} // namespace

int NewPqzDB(const char* path)
{
    return Guarded(0, [&] {
        manager.reset();
        manager = std::make_shared<AccountingDbManager>(PathOrCurrent(TextOf(path)));
        return 1;
    });
}

void DelPqzDB()
{
    manager.reset();
}

int DbIsValid()
{
    return manager && manager->IsOpen();
}

void SetDatabaseName(const char* newFolder)
{
    Guarded([&] { folder = TextOf(newFolder); });
}

void GetDatabaseName(char* buffer, int* length)
{
    if (!length)
        return;
    const std::string path = Guarded(std::string(), [] { return CurrentPeriodFile(folder); });
    *length = CopyOut(path, buffer, *length);
}

int AddPqzDB(const AccountingJobRecord* job, const AccountingSetRecord* log)
{
    return manager && job && Guarded(false, [&] {
               manager->job = *job;
               manager->log = log ? *log : AccountingSetRecord{};
               return manager->Add();
           });
}

int UpdateInsertPqzDB(const AccountingJobRecord* job, AccountingSetRecord* log)
{
    return manager && job && Guarded(false, [&] { return manager->UpdateInsert(*job, log); });
}

int AddZKPPqzDB(const AccountingSetRecord* log)
{
    return manager && log && Guarded(false, [&] {
               manager->log = *log;
               return manager->AddLogEntry();
           });
}

int DeleteSetTemplatePqzDB(const AccountingJobRecord* job)
{
    return manager && job && Guarded(false, [&] {
               manager->job = *job;
               return manager->DeleteSetTemplate();
           });
}

void ClearPqzDB()
{
    if (manager) {
        manager->job = {};
        manager->log = {};
    }
}

int SetDateTimePqzDB()
{
    if (manager)
        manager->job.DateTime = manager->Now();
    return manager != nullptr;
}

PrintSetCollector* StartCollect(int perSheet, int copyTexts, int, int copies, int type)
{
    if (!collector && (manager || NewPqzDB(""))) {
        collector.emplace(manager, PrintSetCollector::Start{IsOn(perSheet), IsOn(copyTexts), copies,
                                                            static_cast<JobKind>(type)});
    }
    return collector ? &*collector : nullptr;
}

int CollectIt(PrintSetCollector* handle, const std::uint8_t* sheet)
{
    return collector && handle && sheet && Guarded(false, [&] {
               return collector->CollectIt(DecodeFrom<records::ODBC_COLLECT>(sheet));
           });
}

int AddSet(PrintSetCollector* handle, const std::uint8_t* set)
{
    return collector && handle && Guarded(false, [&] {
               if (!set)
                   return collector->AddSet(nullptr);
               const auto decoded = DecodeFrom<records::ODBC_STOP>(set);
               return collector->AddSet(&decoded);
           });
}

void StopCollect(PrintSetCollector* handle)
{
    if (collector && handle) {
        collector.reset();
        manager.reset();
    }
}

int NewMDBSet()
{
    return New(generic, RecordSet::Kind::Generic);
}

void DelMDBSet()
{
    generic.reset();
}

void SetFilenameMDB(const char* path)
{
    With(generic, [&](RecordSet& set) { set.fileName = TextOf(path); });
}

const char* FilenameMDB()
{
    return generic ? generic->fileName.c_str() : "";
}

void OpenMDB()
{
    With(generic, Open);
}

void CloseMDB()
{
    With(generic, [](RecordSet& set) { set.Close(); });
}

int IsOpenMDB()
{
    return generic && generic->IsOpen();
}

void MoveFirstMDB()
{
    With(generic, [](RecordSet& set) { set.MoveFirst(); });
}

void MoveNextMDB()
{
    MoveMDB(1);
}

void MoveMDB(int rows)
{
    With(generic, [&](RecordSet& set) { set.Move(rows); });
}

int IsBOFMDB()
{
    return !generic || generic->IsBOF();
}

int IsEOFMDB()
{
    return !generic || generic->IsEOF();
}

int GetAbsolutePositionMDB()
{
    return generic ? generic->AbsolutePosition() : 0;
}

int GetRecordCountMDB()
{
    return generic ? generic->RecordCount() : 0;
}

void ReQueryMDB(const char* sort, int requery)
{
    SetClause(generic, &RecordSet::sort, sort, requery);
}

void FilterMDB(const char* filter, int requery)
{
    SetClause(generic, &RecordSet::filter, filter, requery);
}

int FieldsMDB()
{
    return generic ? static_cast<int>(generic->Columns().size()) : 0;
}

void GetFieldNameMDB(int column, char* buffer, int size)
{
    GetFieldName(generic, column, buffer, size);
}

std::int16_t GetFieldTypeMDB(int column)
{
    return GetFieldType(generic, column);
}

void GetMDBData(GenericRow* row)
{
    if (row)
        With(generic, [&](RecordSet& set) { *row = set.ReadGeneric(); });
}

int ExtendedDataMDB()
{
    return generic && Guarded(false, [] { return !generic->HasExtendedPart(); });
}

void FormatDateMDB(const char* format, char* buffer)
{
    With(generic, [&](RecordSet& set) { FormatDate(set.ReadGeneric().DateTime, format, buffer); });
}

void FormatDateExtMDB(const char* format, char* buffer)
{
    With(generic,
         [&](RecordSet& set) { FormatDate(set.ReadGeneric().ExtendedDateTime, format, buffer); });
}

void DeleteMDB()
{
    With(generic, [](RecordSet& set) { set.Delete(); });
}

int NewPqzSet()
{
    return New(joined, RecordSet::Kind::Joined);
}

void DelPqzSet()
{
    joined.reset();
}

void SetFilenamePqz(const char* path)
{
    With(joined, [&](RecordSet& set) { set.fileName = TextOf(path); });
}

const char* FilenamePqz()
{
    return joined ? joined->fileName.c_str() : "";
}

void OpenPqz()
{
    With(joined, Open);
}

void ClosePqz()
{
    With(joined, [](RecordSet& set) { set.Close(); });
}

int IsOpenPqz()
{
    return joined && joined->IsOpen();
}

void MoveFirstPqz()
{
    With(joined, [](RecordSet& set) { set.MoveFirst(); });
}

void MoveNextPqz()
{
    MovePqz(1);
}

void MovePqz(int rows)
{
    With(joined, [&](RecordSet& set) { set.Move(rows); });
}

int IsBOFPqz()
{
    return !joined || joined->IsBOF();
}

int IsEOFPqz()
{
    return !joined || joined->IsEOF();
}

int GetAbsolutePositionPqz()
{
    return joined ? joined->AbsolutePosition() : 0;
}

int GetRecordCountPqz()
{
    return joined ? joined->RecordCount() : 0;
}

void ReQueryPqz(const char* sort, int requery)
{
    SetClause(joined, &RecordSet::sort, sort, requery);
}

void FilterPqz(const char* filter, int requery)
{
    SetClause(joined, &RecordSet::filter, filter, requery);
}

int FieldsPqz()
{
    return joined ? static_cast<int>(joined->Columns().size()) : 0;
}

void GetFieldNamePqz(int column, char* buffer, int size)
{
    GetFieldName(joined, column, buffer, size);
}

std::int16_t GetFieldTypePqz(int column)
{
    return GetFieldType(joined, column);
}

void GetPqzData(JoinedRow* row)
{
    if (row)
        With(joined, [&](RecordSet& set) { *row = set.ReadJoined(); });
}

void FormatDatePqz(const char* format, char* buffer)
{
    With(joined, [&](RecordSet& set) { FormatDate(set.ReadJoined().DateTime, format, buffer); });
}

void FormatDateSetPqz(const char* format, char* buffer)
{
    With(joined,
         [&](RecordSet& set) { FormatDate(set.ReadJoined().InformationDateTime, format, buffer); });
}

void DeletePqz()
{
    With(joined, [](RecordSet& set) { set.Delete(); });
}

} // namespace ledgerdb
