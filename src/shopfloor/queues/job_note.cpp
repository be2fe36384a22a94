#include "shopfloor/queues/job_note.h"

#include "ledgerdb/client/period.h"
#include "ledgerdb/tables.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/queues/queue_folders.h"
#include "shopfloor/shell/station.h"
#include "uistrings/queues.h"

#include <algorithm>
#include <map>

namespace shopfloor::queues {
namespace {

using ledgerdb::Database;
using records::JobHeader;

constexpr std::size_t LongestNote = 40;

/// This period's file, else the last one's.
std::string AccountsPath()
{
    const std::string current = ledgerdb::CurrentPeriodFile();
    if (platform::FileExists(current))
        return current;

    const ledgerdb::Period period = ledgerdb::ConfiguredPeriod();
    std::string name = platform::FileNameOf(current);
    for (auto time = platform::Now(); name == platform::FileNameOf(current);
         time -= std::chrono::days(1))
        name = ledgerdb::PeriodFileName(period, time);
    std::string previous = platform::JoinPath(platform::FolderOf(current), name);
    if (!platform::FileExists(previous))
        throw platform::Error(msg::NoAccountsToNote);
    return previous;
}

/// The columns by which a set's row is known to be the job's.
std::map<std::string, std::string> ColumnsOf(const JobHeader& header)
{
    std::map<std::string, std::string> columns{
        {"UserName", header.Contact},
        {"Company", header.Company},
        {"Project", header.Project},
        {"PONumber", header.PONumber},
        {"Delivery", header.DeliveryAddressMerged},
        {"Billing", header.BillingAddressMerged},
        {"SplitDelivery", header.SplitAddressMerged},
        {"SpecialInstruction", header.AdditionalInstructions},
        {"AccountNumber", header.AccountNumber},
        {"Comment", header.ReimbursableReason},
    };
    const auto add = [&](const std::string& prefix, const records::PostalAddress& address) {
        columns[prefix + "Addr1"] = address.Line1;
        columns[prefix + "Addr2"] = address.Line2;
        columns[prefix + "Addr3"] = address.Line3;
        columns[prefix + "City"] = address.City;
        columns[prefix + "State"] = address.State;
        columns[prefix + "Country"] = address.Country;
        columns[prefix + "Postal"] = address.PostalCode;
    };
    add("Billing", header.BillingAddress);
    add("Delivery", header.DeliveryAddress);
    add("SplitDelivery", header.SplitAddress);
    return columns;
}

/// The whole rows, by their keys.
ledgerdb::QueryResult MatchingRows(Database& accounts, const JobHeader& header)
{
    const auto wanted = ColumnsOf(header);
    std::vector<std::string> conditions;
    ledgerdb::Values parameters;
    ledgerdb::AccountingJobRecord record;
    for (const ledgerdb::BoundColumn& column : BindRow(ledgerdb::Table::SetAccounting, record)) {
        const auto found = wanted.find(column.column.name);
        if (found == wanted.end())
            continue;
        // Through the column, which cuts a text as it did when the row was written.
        column.Set(found->second);
        conditions.push_back(
            fmt::format("rtrim(ifnull([{}], '')) = rtrim(ifnull(?, ''))", found->first));
        parameters.push_back(column.Get());
    }
    return accounts.Select("SELECT * FROM SetAccounting WHERE " +
                               platform::Join(conditions, " AND ") + " ORDER BY [Key]",
                           parameters);
}

std::optional<ledgerdb::Values> ChosenKeys(const ledgerdb::QueryResult& found,
                                           const RowChooser& choose)
{
    const std::size_t key = found.IndexOf("Key").value_or(0);
    const std::vector<ledgerdb::Values>& rows = found.rows;
    ledgerdb::Values keys;
    if (rows.size() == 1)
        keys.push_back(rows.front().at(key));
    if (rows.size() <= 1)
        return keys;

    const auto chosen = choose(found);
    if (!chosen)
        return std::nullopt;
    for (const std::size_t index : *chosen)
        keys.push_back(rows.at(index).at(key));
    return keys;
}

/// `writeFile` runs inside the transaction, so that a failure of either undoes both.
bool NoteInAccounts(const JobHeader& header, const std::string& note, const RowChooser& choose,
                    const std::function<void()>& writeFile)
{
    std::optional<Database> accounts;
    ledgerdb::QueryResult rows;
    try {
        rows = MatchingRows(accounts.emplace(AccountsPath()), header);
    } catch (const ledgerdb::DatabaseError& failure) {
        throw platform::Error(msg::AccountsNotSearched(failure.what()));
    }
    // Before the transaction: printing goes on being accounted while the operator thinks.
    const auto keys = ChosenKeys(rows, choose);
    if (!keys)
        return false;

    try {
        accounts->Write([&] {
            for (const ledgerdb::Value& key : *keys)
                accounts->Execute(
                    "UPDATE SetAccounting SET Comment = nullif(?, '') WHERE [Key] = ?",
                    {note, key});
            writeFile();
        });
    } catch (const ledgerdb::DatabaseError& failure) {
        throw platform::Error(msg::AccountsNotChanged(failure.what()));
    }
    return true;
}

} // namespace

bool IsAccountingOn(const shell::Station& station)
{
    const LogValues& log = station.Values().Log;
    return log.Logging && (log.SheetAndSetLogging || (log.OdbcLogging && !log.WuqLogging));
}

bool SetJobNote(Queue& queue, ListedJob& job, const std::string& note, const RowChooser& choose)
{
    const std::string& path = job.item.Path;
    const jobs::JobFile file = jobs::ReadJobFile(path);
    if (!file.HasHeader || file.HeaderLength < JobHeader::StoredSize)
        throw platform::Error(
            fmt::format("{} is of an old kind that has no room for a note.", path));

    JobHeader header = file.Blocks.Header;
    header.ReimbursableReason = platform::CutUtf8(note, LongestNote);
    const auto writeFile = [&] { jobs::ReplaceJobHeader(path, header); };
    if (!IsAccountingOn(queue.Context().GetStation()))
        writeFile();
    else if (!NoteInAccounts(file.Blocks.Header, header.ReimbursableReason, choose, writeFile))
        return false;

    job.item.Note = header.ReimbursableReason;
    queue.ItemChanged(job);
    return true;
}

namespace {

/// A print run's failure names what was not printed, and then, after a blank line, why. The note
/// has room for only the why, which is what the error queue's operator needs.
std::string ReasonOf(const std::string& failure)
{
    const std::size_t why = failure.find("\n\n");
    std::string reason = why == std::string::npos ? failure : failure.substr(why + 2);
    std::ranges::replace(reason, '\n', ' ');
    return reason;
}

} // namespace

void NoteFailure(const std::string& errorCopy, const std::string& failure)
{
    const std::string note(platform::CutUtf8(ReasonOf(failure), LongestNote));
    for (const platform::FileInfo& jobFile : ListFiles(errorCopy, Depth::Flat, "*.JOB")) {
        // A job file that is damaged, which may be why the job failed, stays as it came.
        platform::Guarded([&] {
            const jobs::JobFile file = jobs::ReadJobFile(jobFile.path);
            if (!file.HasHeader || file.HeaderLength < JobHeader::StoredSize)
                return;
            JobHeader header = file.Blocks.Header;
            header.ReimbursableReason = note;
            jobs::ReplaceJobHeader(jobFile.path, header);
        });
    }
}

} // namespace shopfloor::queues
