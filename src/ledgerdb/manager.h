// One open accounting file, and every way of storing into it. Nothing here throws: a failure is
// shown and logged, and the answer is false.
#pragma once

#include "ledgerdb/client/accounting_records.h"
#include "ledgerdb/cut_off.h"
#include "ledgerdb/database.h"

namespace ledgerdb {

class AccountingDbManager {
public:
    using Clock = std::function<platform::TimePoint()>;

    /// Creates the file, or adds what it lacks.
    explicit AccountingDbManager(std::string path, Clock clock = platform::Now);

    [[nodiscard]] bool IsOpen() const { return database_.has_value(); }
    /// The present, as a record's `DateTime`.
    [[nodiscard]] std::int64_t Now() const { return platform::ToUnixSeconds(clock_()); }

    /// Stores `job`, and with it `log` unless that is of type 0. Without a log entry of its own,
    /// the set takes the waiting ones that name it.
    bool Add();

    /// When the set of `update` has a template, stores that overlaid with `update`, and then
    /// answers as AddLogEntry does for `entry` or, without one, whether entries still wait for a
    /// set. Otherwise it stores both as they are and answers false.
    bool UpdateInsert(const AccountingJobRecord& update, AccountingSetRecord* entry);

    /// Stores `log`; false also when the file has that entry already.
    bool AddLogEntry();

    /// Deletes the template of the set of `job`, when there is exactly one.
    bool DeleteSetTemplate();

    /// The current values. They stay until they are replaced.
    AccountingJobRecord job;
    AccountingSetRecord log;

private:
    enum class Caption { Plain, WithCode };

    bool Attempt(Caption caption, const std::function<bool()>& work) const;
    bool Store(std::int64_t datedAs);
    void LogLoss(std::string_view why) const;
    std::vector<int> TemplateKeys(const std::string& setGuid);
    std::optional<AccountingJobRecord> FindTemplate(const std::string& setGuid);
    bool LinkWaitingEntries();

    std::string path_;
    Clock clock_;
    std::optional<CutOff> cutOff_;
    std::optional<Database> database_;
};

} // namespace ledgerdb
