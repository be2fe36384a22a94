// An accounting file as SQL sees it: typed columns and bound values. The writer, the record sets
// and whatever reports on the accounts all go through this. Failures throw DatabaseError.
#pragma once

#include "platform/error.h"
#include "platform/variant.h"

#include <functional>
#include <memory>
#include <optional>

namespace SQLite {
class Database;
}

namespace ledgerdb {

/// The numbers are the type codes that the exports give.
enum class ColumnType : std::int16_t {
    Byte = 2,
    Integer = 3, ///< 16 bits.
    Long = 4,    ///< 32 bits.
    Double = 7,
    Date = 8, ///< Stored as local time, "2005-03-01 17:30:00".
    Text = 10 ///< Compared and sorted without regard to case.
};

struct Column {
    std::string name;
    ColumnType type = ColumnType::Long;
    int size = 0; ///< The most characters of a text.

    /// The type as a table definition words it.
    [[nodiscard]] std::string Declaration() const;
    bool operator==(const Column&) const = default;
};

/// Null, or by the column's type UI1, I2, I4, R8, Date or String.
using Value = platform::Variant;
using Values = std::vector<Value>;

/// Seconds since 1970 as a local date, and back; what is no date gives 0.
[[nodiscard]] Value DateValue(std::int64_t seconds);
[[nodiscard]] std::int64_t SecondsOf(const Value& date);
/// 0 for what is no number.
[[nodiscard]] int IntegerOf(const Value& number);

struct QueryResult {
    /// A name that two tables bring in becomes "Table.Column". A computed column has the type of
    /// its first value.
    std::vector<Column> columns;
    std::vector<Values> rows;

    /// Without regard to case.
    [[nodiscard]] std::optional<std::size_t> IndexOf(std::string_view name) const;
};

/// Puts "Table." before each name that occurs twice. `tables` has an entry for each column.
void QualifySharedNames(std::vector<Column>& columns, const std::vector<std::string>& tables);

/// `Code` is SQLite's result code.
class DatabaseError : public platform::Error {
public:
    using Error::Error;
};

class Database {
public:
    enum class IfMissing { Fail, Create };
    /// A reader of reports opens for reading only, so that nothing it runs can change the file.
    enum class Access { ReadWrite, ReadOnly };

    /// A file of any other kind is refused and stays untouched.
    explicit Database(const std::string& path, IfMissing ifMissing = IfMissing::Fail,
                      Access access = Access::ReadWrite);
    ~Database();

    /// Runs one statement that only reads, and refuses anything else: `sql` may be a user's.
    /// No lock outlasts the call, so a reader never holds up the writers.
    [[nodiscard]] QueryResult Select(const std::string& sql, const Values& parameters = {});

    /// Runs a statement of our own.
    void Execute(const std::string& sql, const Values& parameters = {});

    /// Makes all the changes of `body` durable, or none. Waits for other processes first, so
    /// nothing that `body` reads changes under it.
    void Write(const std::function<void()>& body);

    [[nodiscard]] std::vector<std::string> ColumnNames(const std::string& table);

private:
    template <class Body>
    auto Translated(Body body);

    std::string path_;
    std::unique_ptr<SQLite::Database> connection_;
};

} // namespace ledgerdb
