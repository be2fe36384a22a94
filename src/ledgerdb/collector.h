// Turns the print engine's records of sheets and sets into accounting rows.
#pragma once

#include "ledgerdb/manager.h"

namespace ledgerdb {

class PrintSetCollector {
public:
    static constexpr int NoCopies = -1;

    struct Start {
        bool perSheet = false;  ///< A row for each sheet.
        bool copyTexts = false; ///< A sheet's row gets the customer's texts.
        int copies = NoCopies;
        JobKind kind = JobKind::Print;
    };

    PrintSetCollector(std::shared_ptr<AccountingDbManager> manager, const Start& start);

    /// Both are false when there is no database, or when a row that was due is not stored.
    [[nodiscard]] bool CollectIt(const records::ODBC_COLLECT& sheet);
    [[nodiscard]] bool AddSet(const records::ODBC_STOP* set);

private:
    [[nodiscard]] bool RowPerSheet() const;
    void CollectScan(const records::ODBC_COLLECT& sheet);
    void CollectAlone(const records::ODBC_COLLECT& sheet);
    void CollectIntoSet(const records::ODBC_COLLECT& sheet);
    bool Store(AccountingJobRecord row, int jobId);

    std::shared_ptr<AccountingDbManager> manager_;
    Start start_;
    int counter_ = 0; ///< Numbers the jobs that bring no number.
    AccountingJobRecord job_;
};

} // namespace ledgerdb
