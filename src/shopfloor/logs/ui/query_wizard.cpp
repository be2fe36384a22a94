#include "shopfloor/logs/ui/query_wizard.h"

#include "ledgerdb/reports/report_writer.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/station.h"
#include "platform/ui/file_prompts.h"
#include "shopfloor/settings/working_values.h"
#include "uistrings/accounting_reports.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWizardPage>

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

namespace shopfloor::logs {
namespace {

namespace reports = ledgerdb::reports;
namespace ui = platform::ui;

QString NoneEntry()
{
    return ui::ToQt(msg::QueryNoCriterion.wording);
}

/// The entries of a list, in order.
std::vector<std::string> Texts(const QListWidget& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text().toStdString());
    return texts;
}

void Choose(QListWidget& list, const std::string& text)
{
    const QList<QListWidgetItem*> found =
        list.findItems(ui::ToQt(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    list.setCurrentItem(found.isEmpty() ? nullptr : found.front());
}

/// Offers "none" and the query's shown columns, with `chosen` current, or "none" when it is not
/// among them.
void OfferShownColumns(QListWidget& list, const reports::CustomQuery& query,
                       const std::string& chosen)
{
    list.clear();
    list.addItem(NoneEntry());
    for (const std::string& caption : query.selectedFields)
        list.addItem(ui::ToQt(caption));
    Choose(list, chosen);
    if (!list.currentItem())
        list.setCurrentRow(0);
}

/// The column chosen in a list of OfferShownColumns; empty for "none".
std::string ChosenColumn(const QListWidget& list)
{
    const int row = list.currentRow();
    return row > 0 ? list.item(row)->text().toStdString() : std::string();
}

/// Widens lists of column captions to their longest entry, so that none is cut, and makes them
/// tall enough for a good part of a join's columns; the wizard grows with them.
void FitToEntries(std::initializer_list<QListWidget*> lists)
{
    constexpr int VisibleRows = 15;
    int width = 0;
    int rowHeight = 0;
    for (const QListWidget* list : lists) {
        const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        width = std::max(width, list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar);
        rowHeight = std::max(rowHeight, list->sizeHintForRow(0));
    }
    for (QListWidget* list : lists) {
        list->setMinimumWidth(width);
        list->setMinimumHeight(rowHeight * VisibleRows + 2 * list->frameWidth());
    }
}

class QueryPage : public QWizardPage {
public:
    explicit QueryPage(QueryWizard& wizard) : wizard_(wizard) {}

protected:
    reports::CustomQuery& Query() const { return wizard_.Query(); }
    QueryWizard& wizard_;
};

class DatabaseChoice final : public QueryPage {
public:
    explicit DatabaseChoice(QueryWizard& wizard) : QueryPage(wizard)
    {
        setTitle("Database");
        setSubTitle("Choose the accounting database that the query reads.");
        month_ = new QRadioButton("&This month's database", this);
        month_->setObjectName("currentMonth");
        monthPath_ = new QLineEdit(ui::ToQt(reports::CurrentMonthDatabase()), this);
        monthPath_->setObjectName("monthPath");
        monthPath_->setReadOnly(true);
        fixed_ = new QRadioButton("A &file:", this);
        fixed_->setObjectName("fixedFile");
        path_ = new QLineEdit(this);
        path_->setObjectName("databasePath");
        browse_ = new QPushButton("&Browse...", this);
        browse_->setObjectName("browse");
        auto* layout = new QGridLayout(this);
        layout->addWidget(month_, 0, 0);
        layout->addWidget(monthPath_, 0, 1, 1, 2);
        layout->addWidget(fixed_, 1, 0);
        layout->addWidget(path_, 1, 1);
        layout->addWidget(browse_, 1, 2);
        layout->setRowStretch(2, 1);
        const auto update = [this] {
            const bool fixed = fixed_->isChecked();
            path_->setEnabled(fixed);
            browse_->setEnabled(fixed);
            monthPath_->setEnabled(!fixed);
            emit completeChanged();
        };
        connect(month_, &QRadioButton::toggled, this, update);
        connect(path_, &QLineEdit::textChanged, this, update);
        connect(browse_, &QPushButton::clicked, this, [this] {
            const auto path = ui::PromptOpenFile(
                this, {.title = msg::ChooseQueryDatabase,
                       .filter = ui::ToQt(fmt::format("{}|*.mdb||", msg::DatabaseFilter.wording)),
                       .start = platform::ProgramFolder(),
                       .defaultExtension = "mdb"});
            if (path)
                path_->setText(ui::ToQt(*path));
        });
        if (!platform::FileExists(reports::CurrentMonthDatabase())) {
            Query().fixedDatabase = true;
            month_->setEnabled(false);
            monthPath_->setEnabled(false);
        }
    }

    void initializePage() override
    {
        path_->setText(Query().fixedDatabase ? ui::ToQt(Query().databasePath) : QString());
        (Query().fixedDatabase ? fixed_ : month_)->setChecked(true);
        path_->setEnabled(fixed_->isChecked());
        browse_->setEnabled(fixed_->isChecked());
    }

    bool isComplete() const override
    {
        return month_->isChecked() || !path_->text().trimmed().isEmpty();
    }

    bool validatePage() override
    {
        const bool fixed = fixed_->isChecked();
        const std::string path =
            fixed ? path_->text().trimmed().toStdString() : reports::CurrentMonthDatabase();
        try {
            (void)reports::OpenForReading(path);
        } catch (const platform::Error&) {
            platform::Tell(fixed ? msg::QueryDatabaseUnusable(path)
                                 : platform::Message(msg::CurrentMonthUnusable));
            return false;
        }
        Query().fixedDatabase = fixed;
        Query().databasePath = path;
        return true;
    }

private:
    QRadioButton* month_;
    QLineEdit* monthPath_;
    QRadioButton* fixed_;
    QLineEdit* path_;
    QPushButton* browse_;
};

class ColumnChoice final : public QueryPage {
public:
    explicit ColumnChoice(QueryWizard& wizard) : QueryPage(wizard)
    {
        setTitle("Columns");
        setSubTitle("Choose the columns that the query shows, in their order.");
        join_ = new QLabel(this);
        join_->setObjectName("join");
        available_ = new QListWidget(this);
        available_->setObjectName("availableColumns");
        available_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        selected_ = new QListWidget(this);
        selected_->setObjectName("selectedColumns");
        selected_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        auto* add = new QPushButton("&Add >", this);
        add->setObjectName("add");
        auto* addAll = new QPushButton("Add A&ll >>", this);
        addAll->setObjectName("addAll");
        auto* remove = new QPushButton("< &Remove", this);
        remove->setObjectName("remove");
        auto* removeAll = new QPushButton("<< R&emove All", this);
        removeAll->setObjectName("removeAll");
        auto* availableLabel = new QLabel("A&vailable:", this);
        availableLabel->setBuddy(available_);
        auto* selectedLabel = new QLabel("&Shown:", this);
        selectedLabel->setBuddy(selected_);

        auto* buttons = new QVBoxLayout;
        buttons->addStretch();
        for (QPushButton* button : {add, addAll, remove, removeAll})
            buttons->addWidget(button);
        buttons->addStretch();
        auto* layout = new QGridLayout(this);
        layout->addWidget(join_, 0, 0, 1, 3);
        layout->addWidget(availableLabel, 1, 0);
        layout->addWidget(selectedLabel, 1, 2);
        layout->addWidget(available_, 2, 0);
        layout->addLayout(buttons, 2, 1);
        layout->addWidget(selected_, 2, 2);

        connect(add, &QPushButton::clicked, this, [this] { Move(*available_, *selected_, false); });
        connect(addAll, &QPushButton::clicked, this,
                [this] { Move(*available_, *selected_, true); });
        connect(remove, &QPushButton::clicked, this,
                [this] { Move(*selected_, *available_, false); });
        connect(removeAll, &QPushButton::clicked, this,
                [this] { Move(*selected_, *available_, true); });
        connect(available_, &QListWidget::itemDoubleClicked, this,
                [this] { Move(*available_, *selected_, false); });
        connect(selected_, &QListWidget::itemDoubleClicked, this,
                [this] { Move(*selected_, *available_, false); });
    }

    void initializePage() override
    {
        available_->clear();
        selected_->clear();
        join_->clear();
        const std::optional<int> join = JoinOfSettings(wizard_.Log());
        if (!join)
            return;
        // Another join has other columns.
        if (Query().joinIndex != *join) {
            Query().joinIndex = *join;
            Query().selectedFields.clear();
        }
        Query().tableCaption = reports::QueryJoins().at(static_cast<std::size_t>(*join)).caption;
        join_->setText(ui::ToQt(Query().tableCaption));
        try {
            ledgerdb::Database database = wizard_.OpenDatabase();
            for (const reports::JoinColumn& column : reports::JoinColumns(database, *join)) {
                if (available_->findItems(ui::ToQt(column.caption), Qt::MatchExactly).isEmpty())
                    available_->addItem(ui::ToQt(column.caption));
            }
        } catch (const platform::Error& error) {
            platform::Tell(error.GetMessage());
        }
        for (const std::string& caption : Query().selectedFields) {
            const auto found = available_->findItems(ui::ToQt(caption), Qt::MatchExactly);
            if (!found.isEmpty())
                selected_->addItem(available_->takeItem(available_->row(found.front())));
        }
        FitToEntries({available_, selected_});
        emit completeChanged();
    }

    bool isComplete() const override { return selected_->count() > 0; }

    bool validatePage() override
    {
        Query().selectedFields = Texts(*selected_);
        return true;
    }

private:
    void Move(QListWidget& from, QListWidget& to, bool all)
    {
        for (int i = 0; i < from.count();) {
            if (all || from.item(i)->isSelected())
                to.addItem(from.takeItem(i));
            else
                ++i;
        }
        to.clearSelection();
        emit completeChanged();
    }

    QLabel* join_;
    QListWidget* available_;
    QListWidget* selected_;
};

class SortChoice final : public QueryPage {
public:
    explicit SortChoice(QueryWizard& wizard) : QueryPage(wizard)
    {
        setTitle("Order");
        setSubTitle("Choose the column that orders the rows.");
        list_ = new QListWidget(this);
        list_->setObjectName("sortColumn");
        auto* label = new QLabel("&Order by:", this);
        label->setBuddy(list_);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(list_);
    }

    void initializePage() override { OfferShownColumns(*list_, Query(), Query().sortField); }

    bool validatePage() override
    {
        Query().sortField = ChosenColumn(*list_);
        return true;
    }

private:
    QListWidget* list_;
};

class CriterionChoice final : public QueryPage {
public:
    explicit CriterionChoice(QueryWizard& wizard) : QueryPage(wizard)
    {
        setTitle("Criterion");
        setSubTitle("Choose which rows the query shows: those whose column compares so with a "
                    "value.");
        columns_ = new QListWidget(this);
        columns_->setObjectName("criterionColumn");
        operators_ = new QListWidget(this);
        operators_->setObjectName("criterionOperator");
        values_ = new QListWidget(this);
        values_->setObjectName("criterionValue");
        auto* layout = new QGridLayout(this);
        const std::pair<const char*, QListWidget*> lists[] = {
            {"&Column:", columns_}, {"&Comparison:", operators_}, {"&Value:", values_}};
        for (int i = 0; const auto& [text, list] : lists) {
            auto* label = new QLabel(text, this);
            label->setBuddy(list);
            layout->addWidget(label, 0, i);
            layout->addWidget(list, 1, i++);
            connect(list, &QListWidget::currentRowChanged, this, &CriterionChoice::completeChanged);
        }
        connect(columns_, &QListWidget::currentRowChanged, this, [this] { ColumnChosen(); });
    }

    void initializePage() override
    {
        const QSignalBlocker block(columns_);
        operators_->clear();
        values_->clear();
        OfferShownColumns(*columns_, Query(), Query().compareField);
        FitToEntries({columns_});
        ColumnChosen();
    }

    bool isComplete() const override
    {
        return columns_->currentRow() == 0 ||
               (columns_->currentRow() > 0 && operators_->currentRow() >= 0 &&
                values_->currentRow() >= 0);
    }

    bool validatePage() override
    {
        Query().compareField = ChosenColumn(*columns_);
        if (operators_->currentItem()) {
            Query().compareOperator = operators_->currentItem()->text().toStdString();
            if (values_->currentItem())
                Query().compareValue = values_->currentItem()->text().toStdString();
        }
        return true;
    }

private:
    void ColumnChosen()
    {
        operators_->clear();
        values_->clear();
        const int row = columns_->currentRow();
        if (row > 0) {
            try {
                ledgerdb::Database database = wizard_.OpenDatabase();
                const reports::CriterionChoices choices = reports::LoadCriterionChoices(
                    database, Query().joinIndex, columns_->item(row)->text().toStdString(),
                    wizard_.Papers());
                for (const std::string& word : choices.operators)
                    operators_->addItem(ui::ToQt(word));
                for (const std::string& value : choices.values)
                    values_->addItem(ui::ToQt(value));
                Choose(*operators_, Query().compareOperator);
                Choose(*values_, Query().compareValue);
            } catch (const platform::Error& error) {
                platform::Tell(error.GetMessage());
            }
        }
        emit completeChanged();
    }

    QListWidget* columns_;
    QListWidget* operators_;
    QListWidget* values_;
};

class NameChoice final : public QueryPage {
public:
    explicit NameChoice(QueryWizard& wizard) : QueryPage(wizard)
    {
        setTitle("Name");
        setSubTitle("Name the query.");
        name_ = new QLineEdit(this);
        name_->setObjectName("queryName");
        runNow_ = new QCheckBox("&Run the query now", this);
        runNow_->setObjectName("runNow");
        runNow_->setChecked(true);
        auto* layout = new QFormLayout(this);
        layout->addRow("&Name:", name_);
        layout->addRow(runNow_);
        connect(name_, &QLineEdit::textChanged, this, &NameChoice::completeChanged);
        name_->setText(
            ui::ToQt(Query().name.empty() ? std::string(msg::NewQueryName.wording) : Query().name));
        setFinalPage(true);
    }

    bool isComplete() const override { return !name_->text().trimmed().isEmpty(); }

    bool validatePage() override
    {
        Query().name = name_->text().trimmed().toStdString();
        return true;
    }

    [[nodiscard]] bool RunNow() const { return runNow_->isChecked(); }

private:
    QLineEdit* name_;
    QCheckBox* runNow_;
};

} // namespace

std::optional<int> JoinOfSettings(const LogValues& log)
{
    if (!log.OdbcLogging)
        return std::nullopt;
    if (!log.WuqLogging)
        return 0;
    return log.SheetAndSetLogging ? 2 : 1;
}

QueryWizard::QueryWizard(reports::CustomQuery& query, const LogValues& log,
                         reports::PaperNames papers, QWidget* parent)
    : QWizard(parent), query_(query), log_(log), papers_(std::move(papers))
{
    setObjectName("queryWizard");
    setWindowTitle("Query Wizard");
    setOption(QWizard::NoBackButtonOnStartPage);
    setPage(DatabasePage, new DatabaseChoice(*this));
    setPage(ColumnsPage, new ColumnChoice(*this));
    setPage(SortPage, new SortChoice(*this));
    setPage(CriterionPage, new CriterionChoice(*this));
    setPage(NamePage, new NameChoice(*this));
}

ledgerdb::Database QueryWizard::OpenDatabase() const
{
    return reports::OpenForReading(query_.fixedDatabase ? query_.databasePath
                                                        : reports::CurrentMonthDatabase());
}

bool QueryWizard::RunNow() const
{
    return static_cast<const NameChoice*>(page(NamePage))->RunNow();
}

} // namespace shopfloor::logs
