#include "ledgerdb/tables.h"

#include <cmath>

namespace ledgerdb {
namespace {

using Field = BoundColumn::Field;

constexpr int LongText = 255;
constexpr int ShortText = 40;

/// What a medium is called in the count columns and in the length columns.
struct MediaNames {
    std::string counts;
    std::string lengths;
};

const MediaNames MediaColumns[records::MediaCount] = {
    {"Paper", "Bond"},
    {"Polyester", "Vellum"},
    {"Transparent", "Mylar"},
    {"Translucent", "Translucent"},
    {"Bondheavy", "Bondheavy"},
    {"Transparentheavy", "Transparentheavy"},
    {"Filmheavy", "Filmheavy"},
    {"Bondspecial", "Bondspecial"},
    {"Bondheavyspecial", "Bondheavyspecial"},
};

/// The columns of the first media stand apart from those of the rest.
constexpr std::size_t FirstMedia = 3;

constexpr std::pair<const char*, double MediaUse::*> Measures[] = {
    {"LinearFeet", &MediaUse::LinearFeet},
    {"SqFeet", &MediaUse::SqFeet},
    {"LinearMeters", &MediaUse::LinearMeters},
    {"SqMeters", &MediaUse::SqMeters},
};

constexpr Index AllIndexes[] = {
    {"IX_SetAccounting_SetGUID", Table::SetAccounting, "SetGUID"},
    {"IX_SetAccounting_JobId", Table::SetAccounting, "JobId"},
    {"IX_SetAccounting_Key", Table::SetAccounting, "[Key]", true},
    {"IX_SetAccounting_DateTime", Table::SetAccounting, "DateTime DESC"},
    {"IX_SetAccounting_JobIDDateTime", Table::SetAccounting, "JobId, DateTime"},
    {"IX_ZKPLog_Key", Table::ZKPLog, "[Key]", true},
    {"IX_ZKPLog_ForeignKey", Table::ZKPLog, "ForeignKey"},
};

struct RowBuilder {
    BoundRow row;

    void Add(std::string name, ColumnType type, Field field)
    {
        row.push_back({{std::move(name), type}, field});
    }
    void Byte(std::string name, Field field) { Add(std::move(name), ColumnType::Byte, field); }
    void Integer(std::string name, Field field)
    {
        Add(std::move(name), ColumnType::Integer, field);
    }
    void Long(std::string name, Field field) { Add(std::move(name), ColumnType::Long, field); }
    void Double(std::string name, Field field) { Add(std::move(name), ColumnType::Double, field); }
    void Date(std::string name, Field field) { Add(std::move(name), ColumnType::Date, field); }
    void Text(std::string name, int size, Field field, int limit = LongText)
    {
        row.push_back({{std::move(name), ColumnType::Text, size}, field, std::min(size, limit)});
    }

    void Counts(AccountingJobRecord& job, std::size_t first, std::size_t end)
    {
        for (std::size_t i = first; i < end; ++i) {
            Long(MediaColumns[i].counts + "Prints", &job.MediaUses[i].Prints);
            Long(MediaColumns[i].counts + "Clicks", &job.MediaUses[i].Clicks);
        }
    }

    void Lengths(AccountingJobRecord& job, std::size_t first, std::size_t end)
    {
        for (const auto& [name, measure] : Measures) {
            for (std::size_t i = first; i < end; ++i)
                Double(name + MediaColumns[i].lengths, &(job.MediaUses[i].*measure));
        }
    }

    void Address(const std::string& prefix, records::PostalAddress& address)
    {
        Text(prefix + "Addr1", ShortText, &address.Line1);
        Text(prefix + "Addr2", ShortText, &address.Line2);
        Text(prefix + "Addr3", ShortText, &address.Line3);
        Text(prefix + "City", ShortText, &address.City);
        Text(prefix + "State", ShortText, &address.State);
        Text(prefix + "Country", ShortText, &address.Country);
        Text(prefix + "Postal", 9, &address.PostalCode);
    }

    void Time(const std::string& prefix, ControllerTime& time)
    {
        Text(prefix + "DateYear", 4, &time.Year);
        Text(prefix + "DateMonth", 2, &time.Month);
        Text(prefix + "DateDay", 2, &time.Day);
        Text(prefix + "TimeHours", 2, &time.Hours);
        Text(prefix + "TimeMinutes", 2, &time.Minutes);
        Text(prefix + "TimeSeconds", 2, &time.Seconds);
    }
};

BoundRow InformationRow(AccountingJobRecord& job)
{
    RowBuilder table;
    table.Long("Key", &job.Key);
    table.Date("DateTime", &job.DateTime);
    table.Long("JobId", &job.JobId);
    table.Long("AccountId", &job.AccountId);
    table.Long("UserId", &job.UserId);
    table.Long("MachineId", &job.MachineId);
    table.Byte("PrintType", &job.PrintType);
    table.Byte("SortType", &job.SortType);
    table.Long("TotalOriginals", &job.TotalOriginals);
    table.Long("TotalFolded", &job.TotalFolded);
    table.Long("TotalPunched", &job.TotalPunched);
    table.Long("TotalStamped", &job.TotalStamped);
    table.Long("TotalEdited", &job.TotalEdited);
    table.Long("TotalEnlarged", &job.TotalEnlarged);
    table.Long("TotalReduced", &job.TotalReduced);
    table.Counts(job, 0, FirstMedia);
    table.Integer("ScanResolution", &job.ScanResolution);
    table.Byte("ScanFileFormat", &job.ScanFileFormat);
    table.Long("ScanWidth", &job.ScanWidth);
    table.Long("ScanHeight", &job.ScanHeight);
    table.Double("ScanFileSize", &job.ScanFileSize);
    table.Text("ScanFileName", LongText, &job.ScanFileName);
    table.Text("JobName", 64, &job.JobName);
    table.Integer("PlotNumberOfFiles", &job.PlotNumberOfFiles);
    table.Text("UserName", 64, &job.UserName, ShortText);
    table.Text("AccountName", 64, &job.AccountName, ShortText);
    table.Byte("JobType", &job.JobType);
    table.Counts(job, FirstMedia, job.MediaUses.size());
    return std::move(table.row);
}

BoundRow ExtendedRow(AccountingJobRecord& job)
{
    RowBuilder table;
    table.Long("Key", &job.Key);
    table.Date("DateTime", &job.DateTime);
    table.Long("JobId", &job.JobId);
    table.Byte("PaperFormat", &job.PaperFormat);
    table.Byte("Media", &job.Media);
    table.Integer("Copies", &job.Copies);
    table.Double("Meters", &job.Meters);
    table.Text("Filename", LongText, &job.Path);
    table.Long("PlotterType", &job.PlotterType);
    table.Byte("Color", &job.Color);
    table.Double("SquareFeet", &job.SquareFeet);
    table.Double("WidthMM", &job.WidthMM);
    table.Double("LengthMM", &job.LengthMM);
    return std::move(table.row);
}

BoundRow SetRow(AccountingJobRecord& job)
{
    RowBuilder table;
    table.Long("Key", &job.Key);
    table.Long("JobId", &job.JobId);
    table.Date("DateTime", &job.DateTime);
    table.Byte("Type", &job.Type);
    table.Long("AccountId", &job.AccountId);
    table.Long("UserId", &job.UserId);
    table.Long("NumberOfSheets", &job.NumberOfSheets);
    table.Long("NumberOfSets", &job.NumberOfSets);
    table.Text("UserName", ShortText, &job.UserName);
    table.Text("AccountNumber", ShortText, &job.AccountNumber);
    table.Text("Company", ShortText, &job.Company);
    table.Text("Billing", LongText, &job.Billing);
    table.Text("Delivery", LongText, &job.Delivery);
    table.Text("SplitDelivery", LongText, &job.SplitDelivery);
    table.Text("Project", ShortText, &job.Project);
    table.Text("PONumber", ShortText, &job.PONumber);
    table.Text("SpecialInstruction", LongText, &job.SpecialInstruction);
    table.Lengths(job, 0, FirstMedia);
    table.Integer("Reason", &job.Reason);
    table.Text("Destination", 80, {});
    table.Text("Comment", 80, &job.Comment, ShortText);
    for (std::size_t medium = FirstMedia; medium < job.MediaUses.size(); ++medium)
        table.Lengths(job, medium, medium + 1);
    table.Long("PlotterType", &job.PlotterType);
    table.Text("Path", LongText, &job.Path);
    table.Address("Billing", job.BillingAddress);
    table.Address("Delivery", job.DeliveryAddress);
    table.Address("SplitDelivery", job.SplitAddress);
    table.Text("SetGUID", ShortText, &job.SetGUID);
    return std::move(table.row);
}

} // namespace

BoundRow BindRow(AccountingSetRecord& entry)
{
    RowBuilder table;
    table.Long("Key", {});
    table.Long("RecordType", &entry.RecordType);
    table.Text("AccountId", LongText, &entry.AccountId);
    table.Text("UserId", LongText, &entry.UserId);
    table.Text("JobId", LongText, &entry.JobId);
    table.Text("MachineId", LongText, &entry.MachineId);
    table.Integer("RecordVersion", &entry.RecordVersion);
    table.Long("JobUniqueId", &entry.JobUniqueId);
    table.Long("RecordNumber", &entry.RecordNumber);
    table.Text("JobSubmissionSource", LongText, &entry.JobSubmissionSource);
    table.Text("Channeltype", LongText, &entry.Channeltype);
    table.Time("Receive", entry.Receive);
    table.Text("SourceLocation", LongText, &entry.SourceLocation);
    table.Long("SourcePageNumber", &entry.SourcePageNumber);
    table.Text("SourceType", LongText, &entry.SourceType);
    table.Long("SourceWidth", &entry.SourceWidth);
    table.Long("SourceHeight", &entry.SourceHeight);
    table.Long("OutputWidth", &entry.OutputWidth);
    table.Long("OutputHeight", &entry.OutputHeight);
    table.Long("WidthScale", &entry.WidthScale);
    table.Long("HeightScale", &entry.HeightScale);
    table.Text("Mirroring", 2, &entry.Mirroring);
    table.Integer("RotationAngle", &entry.RotationAngle);
    table.Text("ProcessType", LongText, {});
    table.Text("ProcessCompletion", LongText, &entry.ProcessCompletion);
    table.Time("Delivery", entry.Delivery);
    table.Long("OutputPageNumber", &entry.OutputPageNumber);
    table.Text("OutputMediaType", LongText, &entry.OutputMediaType);
    table.Text("OutputMediaSpecial", 2, &entry.OutputMediaSpecial);
    table.Text("OutputMediaWeight", LongText, &entry.OutputMediaWeight);
    table.Text("OutputMediaSource", LongText, &entry.OutputMediaSource);
    table.Text("OutputFoldMethod", LongText, &entry.OutputFoldMethod);
    table.Text("OutputBindingMethod", LongText, &entry.OutputBindingMethod);
    table.Text("OutputMediaDestination", LongText, &entry.OutputMediaDestination);
    table.Text("OutputFileType", LongText, &entry.OutputFileType);
    table.Text("OutputFileCompression", LongText, &entry.OutputFileCompression);
    table.Long("OutputFileSize", &entry.OutputFileSize);
    table.Text("OutputFileDestination", LongText, &entry.OutputFileDestination);
    table.Integer("OutputResolutionWidth", &entry.OutputResolutionWidth);
    table.Integer("OutputResolutionHeight", &entry.OutputResolutionHeight);
    table.Long("CompletionId", &entry.CompletionId);
    table.Long("ForeignKey", &entry.ForeignKey);
    table.Text("OutputColorMode", LongText, {});
    table.Text("OutputQualityMode", LongText, {});
    table.Text("OutputContentMode", LongText, {});
    table.Text("OriginalType", LongText, {});
    return std::move(table.row);
}

BoundRow BindRow(Table table, AccountingJobRecord& job)
{
    if (table == Table::AccountingInformation)
        return InformationRow(job);
    return table == Table::ExtendedAccounting ? ExtendedRow(job) : SetRow(job);
}

std::string NameOf(Table table)
{
    constexpr const char* Names[] = {"AccountingInformation", "ExtendedAccounting", "SetAccounting",
                                     "ZKPLog"};
    return Names[static_cast<int>(table)];
}

std::vector<Column> ColumnsOf(Table table)
{
    AccountingJobRecord job;
    AccountingSetRecord entry;
    std::vector<Column> columns;
    for (BoundColumn& bound : table == Table::ZKPLog ? BindRow(entry) : BindRow(table, job))
        columns.push_back(std::move(bound.column));
    return columns;
}

std::span<const Index> Indexes()
{
    return AllIndexes;
}

Value BoundColumn::Get() const
{
    struct Getter {
        ColumnType type;

        Value operator()(std::monostate) const { return Value::Null{}; }
        Value operator()(std::int64_t* time) const
        {
            return *time != 0 ? DateValue(*time) : Value::Null{};
        }
        Value operator()(double* real) const { return *real; }
        Value operator()(std::string* text) const { return *text; }
        Value operator()(int* number) const { return Narrowed(*number); }
        Value operator()(std::uint16_t* number) const { return Narrowed(*number); }
        Value operator()(JobKind* kind) const { return Narrowed(static_cast<int>(*kind)); }

        Value Narrowed(int number) const
        {
            if (type == ColumnType::Byte)
                return static_cast<std::uint8_t>(number);
            if (type == ColumnType::Integer)
                return static_cast<std::int16_t>(number);
            return number;
        }
    };
    return std::visit(Getter{column.type}, field);
}

void BoundColumn::Set(const Value& value) const
{
    std::visit(
        [&]<class Target>(Target target) {
            if constexpr (std::is_pointer_v<Target>) {
                using Type = std::remove_pointer_t<Target>;
                if constexpr (std::is_same_v<Type, std::int64_t>)
                    *target = SecondsOf(value);
                else if constexpr (std::is_same_v<Type, double> ||
                                   std::is_same_v<Type, std::string>)
                    *target = value.GetIf<Type>() ? *value.GetIf<Type>() : Type{};
                else
                    *target = static_cast<Type>(IntegerOf(value));
            }
        },
        field);
}

bool BoundColumn::IsGiven() const
{
    const Value value = Get();
    if (const auto* text = value.GetIf<std::string>())
        return !text->empty();
    if (const auto* real = value.GetIf<double>())
        return *real != 0 && !std::isnan(*real);
    return value.GetIf<Value::Date>() || IntegerOf(value) != 0;
}

} // namespace ledgerdb
