// The accounting record dialog: rows of SetAccounting, of which the operator picks those of one
// printed set.
#pragma once

#include "ledgerdb/database.h"

#include <QDialog>

#include <optional>

class QTreeWidget;

namespace shopfloor::logs {

class CAccountingRecordDlg : public QDialog {
    Q_OBJECT
public:
    /// `rows` are whole rows of SetAccounting.
    CAccountingRecordDlg(const ledgerdb::QueryResult& rows, QWidget* parent = nullptr);

    /// After OK: the positions of the chosen rows, in list order; none when none was chosen.
    [[nodiscard]] const std::vector<std::size_t>& Chosen() const { return chosen_; }
    /// Their `Key` texts.
    [[nodiscard]] std::vector<std::string> Keys() const;
    [[nodiscard]] QTreeWidget& List() const { return *list_; }

    void accept() override;

private:
    const ledgerdb::QueryResult& rows_;
    QTreeWidget* list_;
    std::vector<std::size_t> chosen_;
};

/// Runs the dialog: the rows chosen, or none when the operator cancels.
[[nodiscard]] std::optional<std::vector<std::size_t>> ChooseAccountingRecords(
    QWidget* owner, const ledgerdb::QueryResult& rows);

/// A value as the dialog shows it: numbers in decimal, dates by the locale, null as nothing.
[[nodiscard]] QString RecordText(const ledgerdb::Value& value);

} // namespace shopfloor::logs
