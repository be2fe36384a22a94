// Browses the records of an accounting file one by one. Which records there are is settled when
// the set opens; their values are read as they are asked for, so that the file is never held.
#pragma once

#include "ledgerdb/tables.h"

namespace ledgerdb {

class RecordSet {
public:
    enum class Kind {
        Generic, ///< AccountingInformation, with ExtendedAccounting where that has the row.
        Joined,  ///< All three job tables.
    };

    /// Of a sort or filter text. A longer one is refused: cut, it would choose other rows.
    static constexpr std::size_t LongestClause = 255;

    explicit RecordSet(Kind kind);

    std::string fileName;
    std::string sort;   ///< What follows ORDER BY.
    std::string filter; ///< What follows WHERE.

    /// Both go to the first row. When they throw, the set is closed.
    void Open(const std::string& path);
    void Requery();
    void Close();
    [[nodiscard]] bool IsOpen() const { return database_.has_value(); }

    [[nodiscard]] const std::vector<Column>& Columns() const { return columns_; }

    void MoveFirst() { MoveTo(0); }
    void Move(int rows);
    [[nodiscard]] bool IsBOF() const { return keys_.empty() || position_ < 0; }
    [[nodiscard]] bool IsEOF() const { return keys_.empty() || position_ >= std::ssize(keys_); }
    /// From 0; -1 without a current row.
    [[nodiscard]] int AbsolutePosition() const;
    /// The rows up to the farthest that was visited.
    [[nodiscard]] int RecordCount() const { return visited_; }

    /// These throw when there is no current row.
    [[nodiscard]] GenericRow ReadGeneric();
    [[nodiscard]] JoinedRow ReadJoined();
    [[nodiscard]] bool HasExtendedPart() const { return Current().extended; }
    /// Deletes the record from all three tables. There is no current row until the next move.
    void Delete();

private:
    struct RowKey {
        int key = 0;
        bool extended = false;
    };

    [[nodiscard]] std::string KeyQuery() const;
    [[nodiscard]] const RowKey& Current() const;
    void Read(Table table, AccountingJobRecord& into);
    void MoveTo(std::int64_t position);

    Kind kind_;
    std::vector<Column> columns_;
    std::optional<Database> database_;
    std::vector<RowKey> keys_;
    int position_ = -1;
    bool onDeleted_ = false; ///< Between the rows, before the one at `position_`.
    int visited_ = 0;
};

} // namespace ledgerdb
