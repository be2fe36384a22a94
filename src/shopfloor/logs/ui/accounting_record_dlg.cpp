#include "shopfloor/logs/ui/accounting_record_dlg.h"

#include "ledgerdb/reports/column_captions.h"
#include "platform/clock.h"
#include "platform/messenger.h"
#include "platform/text.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"
#include "uistrings/accounting_reports.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace shopfloor::logs {
namespace {

enum class Kind { Text, Number, Date };

struct RecordColumn {
    std::string_view name;
    Kind kind;
    int width; ///< 0 hides the column.
};

// Key and SetGuid are there but hidden: the first says which row, the second which set.
constexpr RecordColumn Columns[] = {
    {"Key", Kind::Number, 0},
    {"JobId", Kind::Number, 60},
    {"DateTime", Kind::Date, 150},
    {"Type", Kind::Number, 60},
    {"AccountId", Kind::Number, 60},
    {"UserId", Kind::Number, 60},
    {"NumberOfSheets", Kind::Number, 60},
    {"NumberOfSets", Kind::Number, 60},
    {"PlotterType", Kind::Number, 60},
    {"Path", Kind::Text, 160},
    {"LinearFeetBond", Kind::Number, 60},
    {"LinearFeetVellum", Kind::Number, 60},
    {"LinearFeetMylar", Kind::Number, 60},
    {"SqFeetBond", Kind::Number, 60},
    {"SqFeetVellum", Kind::Number, 60},
    {"SqFeetMylar", Kind::Number, 60},
    {"LinearMetersBond", Kind::Number, 60},
    {"LinearMetersVellum", Kind::Number, 60},
    {"LinearMetersMylar", Kind::Number, 60},
    {"SqMetersBond", Kind::Number, 60},
    {"SqMetersVellum", Kind::Number, 60},
    {"SqMetersMylar", Kind::Number, 60},
    {"LinearFeetTranslucent", Kind::Number, 60},
    {"SqFeetTranslucent", Kind::Number, 60},
    {"LinearMetersTranslucent", Kind::Number, 60},
    {"SqMetersTranslucent", Kind::Number, 60},
    {"LinearFeetBondHeavy", Kind::Number, 60},
    {"SqFeetBondHeavy", Kind::Number, 60},
    {"LinearMetersBondHeavy", Kind::Number, 60},
    {"SqMetersBondHeavy", Kind::Number, 60},
    {"LinearFeetTransparentHeavy", Kind::Number, 60},
    {"SqFeetTransparentHeavy", Kind::Number, 60},
    {"LinearMetersTransparentHeavy", Kind::Number, 60},
    {"SqMetersTransparentHeavy", Kind::Number, 60},
    {"LinearFeetFilmHeavy", Kind::Number, 60},
    {"SqFeetFilmHeavy", Kind::Number, 60},
    {"LinearMetersFilmHeavy", Kind::Number, 60},
    {"SqMetersFilmHeavy", Kind::Number, 60},
    {"LinearFeetBondSpecial", Kind::Number, 60},
    {"SqFeetBondSpecial", Kind::Number, 60},
    {"LinearMetersBondSpecial", Kind::Number, 60},
    {"SqMetersBondSpecial", Kind::Number, 60},
    {"LinearFeetBondHeavySpecial", Kind::Number, 60},
    {"SqFeetBondHeavySpecial", Kind::Number, 60},
    {"LinearMetersBondHeavySpecial", Kind::Number, 60},
    {"SqMetersBondHeavySpecial", Kind::Number, 60},
    {"SetGuid", Kind::Text, 0},
};
constexpr int KeyColumn = 0;
constexpr int SetColumn = 46;

} // namespace

QString RecordText(const ledgerdb::Value& value)
{
    if (const auto* date = value.GetIf<ledgerdb::Value::Date>()) {
        const auto time = platform::FromOleDate(date->days);
        if (!time)
            return {};
        const QDateTime shown(QDate(time->year, time->month, time->day),
                              QTime(time->hour, time->minute, time->second));
        return QLocale().toString(shown, QLocale::ShortFormat);
    }
    if (const auto* real = value.GetIf<double>())
        return platform::ui::ToQt(fmt::format("{:g}", *real));
    if (const auto* text = value.GetIf<std::string>())
        return platform::ui::ToQt(*text);
    if (value.IsEmpty() || value.GetIf<ledgerdb::Value::Null>())
        return {};
    return QString::number(ledgerdb::IntegerOf(value));
}

CAccountingRecordDlg::CAccountingRecordDlg(const ledgerdb::QueryResult& rows, QWidget* parent)
    : QDialog(parent), rows_(rows), list_(new QTreeWidget)
{
    setObjectName("accountingRecords");
    setWindowTitle(platform::ui::Label(msg::AccountingRecordsTitle));
    list_->setObjectName("records");
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList headings;
    for (const RecordColumn& column : Columns)
        headings << platform::ui::ToQt(ledgerdb::reports::Captions().Caption(column.name));
    list_->setHeaderLabels(headings);
    for (int i = 0; const RecordColumn& column : Columns) {
        list_->setColumnWidth(i, column.width);
        list_->setColumnHidden(i++, column.width == 0);
    }

    // Names are found without regard to case: the tables spell some of them otherwise.
    std::vector<std::optional<std::size_t>> places;
    for (const RecordColumn& column : Columns)
        places.push_back(rows.IndexOf(column.name));
    for (const ledgerdb::Values& row : rows.rows) {
        auto* item = new QTreeWidgetItem(list_);
        for (int i = 0; const auto& place : places) {
            if (place)
                item->setText(i, RecordText(row[*place]));
            item->setTextAlignment(i++, Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    auto* label = new QLabel("&Rows:");
    label->setBuddy(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAccountingRecordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(900, 400);
}

void CAccountingRecordDlg::accept()
{
    std::vector<std::size_t> chosen;
    QString set;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const QString guid = item->text(SetColumn).trimmed();
        if (chosen.empty())
            set = guid;
        else if (guid.compare(set, Qt::CaseInsensitive) != 0) {
            platform::Tell(msg::SetsDiffer);
            return;
        }
        chosen.push_back(static_cast<std::size_t>(i));
    }
    chosen_ = std::move(chosen);
    QDialog::accept();
}

std::vector<std::string> CAccountingRecordDlg::Keys() const
{
    std::vector<std::string> keys;
    for (std::size_t row : chosen_)
        keys.push_back(
            platform::ui::FromQt(list_->topLevelItem(static_cast<int>(row))->text(KeyColumn)));
    return keys;
}

std::optional<std::vector<std::size_t>> ChooseAccountingRecords(QWidget* owner,
                                                                const ledgerdb::QueryResult& rows)
{
    CAccountingRecordDlg dialog(rows, owner);
    if (platform::ui::RunModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

} // namespace shopfloor::logs
