#include "ledgerdb/manager.h"

#include "ledgerdb/rows.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "uistrings/accounting.h"
#include "uistrings/common.h"

#include <fmt/format.h>

namespace ledgerdb {
namespace {

/// Every field that `update` gives replaces the template's; the number of sets only when the
/// template leaves it open.
AccountingJobRecord Overlaid(AccountingJobRecord set, AccountingJobRecord update)
{
    update.SetGUID.clear();
    if (set.NumberOfSets >= 1)
        update.NumberOfSets = 0;
    for (const Table table : JobTables) {
        const BoundRow from = BindRow(table, update);
        const BoundRow to = BindRow(table, set);
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (from[i].IsGiven())
                to[i].Set(from[i].Get());
        }
    }
    return set;
}

bool NamesSet(const Value& accountId, const std::string& setGuid)
{
    const auto* text = accountId.GetIf<std::string>();
    const std::string named =
        platform::Characters(text ? *text : "", AccountingSetRecord::SetGuidPosition);
    return !named.empty() && platform::EqualsNoCase(named, setGuid);
}

} // namespace

AccountingDbManager::AccountingDbManager(std::string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock))
{
    const bool opened = Attempt(Caption::WithCode, [&] {
        cutOff_.emplace(platform::FolderOf(path_), ConfiguredPeriod());
        PrepareTables(database_.emplace(path_, Database::IfMissing::Create));
        return true;
    });
    if (!opened)
        database_.reset();
}

bool AccountingDbManager::Add()
{
    return Store(job.DateTime);
}

bool AccountingDbManager::Store(std::int64_t datedAs)
{
    if (!IsOpen()) {
        LogLoss("the database is not open");
        return false;
    }
    if (!cutOff_->Admits(datedAs, clock_())) {
        LogLoss("it belongs to an earlier period");
        return false;
    }

    const bool stored = Attempt(Caption::Plain, [&] {
        try {
            database_->Write([&] {
                InsertJob(*database_, job);
                if (log.RecordType == 0) {
                    LinkWaitingEntries();
                    return;
                }
                log.ForeignKey = job.Key;
                InsertLogEntry(*database_, log);
            });
        } catch (...) {
            LogLoss("writing failed");
            throw;
        }
        return true;
    });
    if (stored && log.RecordType != 0)
        cutOff_->MoveTo(job.DateTime);
    return stored;
}

bool AccountingDbManager::UpdateInsert(const AccountingJobRecord& update,
                                       AccountingSetRecord* entry)
{
    const std::optional<AccountingJobRecord> set = FindTemplate(update.SetGUID);
    if (!set) {
        job = update;
        log = entry ? *entry : AccountingSetRecord{};
        Add();
        return false;
    }

    job = Overlaid(*set, update);
    log = {};
    if (!Store(set->DateTime))
        return false;
    if (!entry) {
        return Attempt(Caption::Plain, [&] {
            bool anyWaiting = false;
            database_->Write([&] { anyWaiting = LinkWaitingEntries(); });
            return anyWaiting;
        });
    }
    entry->ForeignKey = job.Key;
    log = *entry;
    return AddLogEntry();
}

bool AccountingDbManager::AddLogEntry()
{
    return IsOpen() && Attempt(Caption::WithCode, [&] {
               bool isNew = false;
               database_->Write([&] {
                   const ControllerTime& time = log.Receive;
                   const QueryResult same = database_->Select(
                       "SELECT 1 FROM ZKPLog WHERE JobUniqueId = ? AND CompletionId = ? AND "
                       "RecordNumber = ? AND ReceiveDateYear = ? AND ReceiveDateMonth = ? AND "
                       "ReceiveDateDay = ? AND ReceiveTimeHours = ? AND ReceiveTimeMinutes = ? AND "
                       "ReceiveTimeSeconds = ?",
                       {log.JobUniqueId, log.CompletionId, log.RecordNumber, time.Year, time.Month,
                        time.Day, time.Hours, time.Minutes, time.Seconds});
                   isNew = same.rows.empty();
                   if (isNew)
                       InsertLogEntry(*database_, log);
               });
               return isNew;
           });
}

bool AccountingDbManager::DeleteSetTemplate()
{
    return IsOpen() && Attempt(Caption::Plain, [&] {
               bool deleted = false;
               database_->Write([&] {
                   const std::vector<int> keys = TemplateKeys(job.SetGUID);
                   deleted = keys.size() == 1;
                   if (deleted)
                       DeleteJob(*database_, keys.front());
               });
               return deleted;
           });
}

std::vector<int> AccountingDbManager::TemplateKeys(const std::string& setGuid)
{
    std::vector<int> keys;
    if (setGuid.empty())
        return keys;
    const QueryResult found =
        database_->Select(fmt::format("SELECT SetAccounting.[Key] FROM {} WHERE SetGUID = ? AND "
                                      "coalesce(MachineId, 0) = 0 ORDER BY 1",
                                      JoinedTables),
                          {setGuid});
    for (const Values& row : found.rows)
        keys.push_back(IntegerOf(row.front()));
    return keys;
}

std::optional<AccountingJobRecord> AccountingDbManager::FindTemplate(const std::string& setGuid)
{
    AccountingJobRecord set;
    const bool found =
        IsOpen() && Attempt(Caption::Plain, [&] {
            const std::vector<int> keys = TemplateKeys(setGuid);
            AccountingJobRecord sheet;
            if (keys.empty() ||
                !ReadRow(*database_, Table::AccountingInformation, keys.front(), set) ||
                !ReadRow(*database_, Table::SetAccounting, keys.front(), set) ||
                !ReadRow(*database_, Table::ExtendedAccounting, keys.front(), sheet))
                return false;

            // A template hands on only part of what it holds.
            set.Path = sheet.Path;
            set.Color = sheet.Color;
            set.SquareFeet = sheet.SquareFeet;
            set.WidthMM = sheet.WidthMM;
            set.LengthMM = sheet.LengthMM;
            set.Type = JobKind::Print;
            const std::size_t laterMedia = records::MediaTotals::Index(records::Media::Translucent);
            for (MediaUse& use : std::span(set.MediaUses).subspan(laterMedia))
                use.Prints = use.Clicks = 0;
            return true;
        });
    return found ? std::optional(std::move(set)) : std::nullopt;
}

/// True when any entry was waiting, for whichever set.
bool AccountingDbManager::LinkWaitingEntries()
{
    const QueryResult waiting = database_->Select(
        "SELECT [Key], AccountId FROM ZKPLog WHERE ForeignKey IS NULL OR ForeignKey <= 0");
    for (const Values& entry : waiting.rows) {
        if (NamesSet(entry[1], job.SetGUID))
            database_->Execute("UPDATE ZKPLog SET ForeignKey = ? WHERE [Key] = ?",
                               {job.Key, entry[0]});
    }
    return !waiting.rows.empty();
}

bool AccountingDbManager::Attempt(Caption caption, const std::function<bool()>& work) const
{
    platform::Box box{
        .message = {}, .icon = platform::Icon::Warning, .caption = msg::ErrorCaption().text};
    try {
        return work();
    } catch (const DatabaseError& error) {
        platform::LogCurrentFailure();
        box.message = error.GetMessage();
        if (caption == Caption::WithCode)
            box.caption += fmt::format(" #{}", error.Code());
    } catch (const std::exception&) {
        platform::LogCurrentFailure();
        box.message = msg::DatabaseFailed(path_);
    }
    platform::Show(box);
    return false;
}

/// Logs enough of the record to bill it by hand.
void AccountingDbManager::LogLoss(std::string_view why) const
{
    double area = 0;
    for (const MediaUse& use : job.MediaUses)
        area += use.SqFeet;
    platform::LogError(platform::WithoutControlCharacters(fmt::format(
        "Not accounted in {} because {}: job {} \"{}\" of {} for \"{}\", project \"{}\", {} "
        "sheets, "
        "{} sets, {:.3f} square feet",
        path_, why, job.JobId, job.JobName,
        platform::FormatTime(platform::ToLocal(platform::FromUnixSeconds(job.DateTime)), "%F %T"),
        job.Company, job.Project, job.NumberOfSheets, job.NumberOfSets,
        area != 0 ? area : job.SquareFeet)));
}

} // namespace ledgerdb
