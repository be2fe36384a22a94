#include "ledgerdb/record_set.h"

#include "ledgerdb/rows.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace ledgerdb {
namespace {

constexpr std::string_view GenericTables =
    "AccountingInformation LEFT JOIN ExtendedAccounting "
    "ON ExtendedAccounting.[Key] = AccountingInformation.[Key] "
    "AND ExtendedAccounting.JobId = AccountingInformation.JobId "
    "AND ExtendedAccounting.DateTime = AccountingInformation.DateTime";

std::vector<Column> ColumnsOf(RecordSet::Kind kind)
{
    std::vector<Column> columns;
    std::vector<std::string> tables;
    // Without names, the whole table.
    const auto add = [&](Table table, std::string_view first = {}, std::string_view last = {}) {
        bool inRange = first.empty();
        for (const Column& column : ColumnsOf(table)) {
            inRange |= column.name == first;
            if (!inRange)
                continue;
            columns.push_back(column);
            tables.push_back(NameOf(table));
            if (column.name == last)
                break;
        }
    };

    using enum Table;
    if (kind == RecordSet::Kind::Joined) {
        add(SetAccounting);
        add(AccountingInformation);
        add(ExtendedAccounting);
    } else {
        add(AccountingInformation, "Key", "JobType");
        for (const char* name : {"Key", "JobId", "DateTime"})
            add(ExtendedAccounting, name, name);
        add(ExtendedAccounting, "PaperFormat", "Filename");
        add(AccountingInformation, "TranslucentPrints");
        add(ExtendedAccounting, "PlotterType");
    }
    QualifySharedNames(columns, tables);
    return columns;
}

/// The fields that only ExtendedAccounting has.
void TakeSheet(AccountingJobRecord& row, const AccountingJobRecord& sheet)
{
    row.PaperFormat = sheet.PaperFormat;
    row.Media = sheet.Media;
    row.Copies = sheet.Copies;
    row.Meters = sheet.Meters;
    row.Color = sheet.Color;
    row.SquareFeet = sheet.SquareFeet;
    row.WidthMM = sheet.WidthMM;
    row.LengthMM = sheet.LengthMM;
}

} // namespace

RecordSet::RecordSet(Kind kind) : kind_(kind), columns_(ColumnsOf(kind)) {}

void RecordSet::Open(const std::string& path)
{
    Close();
    database_.emplace(path);
    Requery();
}

std::string RecordSet::KeyQuery() const
{
    for (const std::string& clause : {sort, filter}) {
        if (platform::ToCodePoints(clause).size() > LongestClause)
            throw platform::Error("A sort or filter text is too long: " + clause);
    }
    return fmt::format("SELECT AccountingInformation.[Key] + 0, ExtendedAccounting.[Key] NOTNULL "
                       "FROM {} WHERE ({}) ORDER BY {}1",
                       kind_ == Kind::Joined ? JoinedTables : GenericTables,
                       platform::Trim(filter).empty() ? "1" : filter,
                       platform::Trim(sort).empty() ? "" : sort + ", ");
}

void RecordSet::Requery()
{
    if (!IsOpen())
        return;
    keys_.clear();
    try {
        for (const Values& row : database_->Select(KeyQuery()).rows)
            keys_.push_back({IntegerOf(row[0]), IntegerOf(row[1]) != 0});
    } catch (...) {
        Close();
        throw;
    }
    visited_ = 0;
    MoveFirst();
}

void RecordSet::Close()
{
    database_.reset();
    keys_.clear();
    visited_ = 0;
    MoveTo(-1);
}

void RecordSet::Move(int rows)
{
    if (rows != 0)
        MoveTo(std::int64_t{position_} + rows - (onDeleted_ && rows > 0 ? 1 : 0));
}

void RecordSet::MoveTo(std::int64_t position)
{
    const int count = static_cast<int>(keys_.size());
    position_ = static_cast<int>(std::clamp<std::int64_t>(position, -1, count));
    visited_ = std::max(visited_, std::min(position_ + 1, count));
    onDeleted_ = false;
}

int RecordSet::AbsolutePosition() const
{
    return IsBOF() || IsEOF() || onDeleted_ ? -1 : position_;
}

const RecordSet::RowKey& RecordSet::Current() const
{
    if (AbsolutePosition() < 0)
        throw platform::Error("There is no current accounting record.");
    return keys_[position_];
}

void RecordSet::Read(Table table, AccountingJobRecord& into)
{
    const int key = Current().key;
    if (!ReadRow(*database_, table, key, into))
        throw platform::Error("The accounting record has been deleted.");
}

GenericRow RecordSet::ReadGeneric()
{
    GenericRow row;
    Read(Table::AccountingInformation, row);
    if (HasExtendedPart()) {
        AccountingJobRecord sheet;
        Read(Table::ExtendedAccounting, sheet);
        TakeSheet(row, sheet);
        row.ExtendedKey = sheet.Key;
        row.ExtendedDateTime = sheet.DateTime;
        row.ExtendedJobId = sheet.JobId;
        row.Filename = sheet.Path;
        row.PlotterType = sheet.PlotterType;
    }
    return row;
}

JoinedRow RecordSet::ReadJoined()
{
    // Each table overwrites the columns that it shares with those before it.
    JoinedRow row;
    Read(Table::ExtendedAccounting, row);
    Read(Table::AccountingInformation, row);
    row.InformationKey = row.Key;
    row.InformationDateTime = row.DateTime;
    row.InformationJobId = row.JobId;
    row.InformationAccountId = row.AccountId;
    row.InformationUserId = row.UserId;
    row.InformationUserName = row.UserName;
    Read(Table::SetAccounting, row);

    // Only other programs fill this column, so no record is bound to it.
    const QueryResult destination =
        database_->Select("SELECT Destination FROM SetAccounting WHERE [Key] = ?", {row.Key});
    for (const Values& values : destination.rows) {
        if (const auto* text = values.front().GetIf<std::string>())
            row.Destination = *text;
    }
    return row;
}

void RecordSet::Delete()
{
    const int key = Current().key;
    database_->Write([&] { DeleteJob(*database_, key); });
    keys_.erase(keys_.begin() + position_);
    --visited_;
    onDeleted_ = true;
}

} // namespace ledgerdb
