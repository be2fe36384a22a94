// The captions under which the accounting screens show the columns, and back: a custom query
// names its columns by caption, so every caption is unique.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ledgerdb::reports {

class ColumnCaptionMap {
public:
    /// The captions of all accounting columns: bare names, and "Table.Column" for a column that
    /// two joined tables share.
    ColumnCaptionMap();

    /// The caption of a column; the name itself for one that has none.
    [[nodiscard]] std::string Caption(std::string_view name) const;
    /// The column of a caption, or none.
    [[nodiscard]] std::optional<std::string> Name(std::string_view caption) const;

    /// For the work-order library's own wording of a field. A caption that another column has is
    /// refused, since queries could no longer tell the two apart.
    bool Replace(std::string_view name, std::string caption);

    [[nodiscard]] std::size_t Size() const { return captions_.size(); }
    /// Every column's caption, by name.
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& All() const
    {
        return captions_;
    }

private:
    std::map<std::string, std::string, std::less<>> captions_;
    std::map<std::string, std::string, std::less<>> names_;
};

/// The one map of the program.
[[nodiscard]] ColumnCaptionMap& Captions();

} // namespace ledgerdb::reports
