// The layout of a form and its load, check and store cycle.
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopedValueRollback>

namespace platform::ui {
namespace {

QWidget* LabelOf(QWidget* control)
{
    auto* rows = qobject_cast<QFormLayout*>(control->parentWidget()->layout());
    return rows ? rows->labelForField(control) : nullptr;
}

} // namespace

Form::Form(const Label& title, QWidget* parent) : QWidget(parent), columns_(new QHBoxLayout(this))
{
    setWindowTitle(title);
    columns_->setSpacing(fontMetrics().height());
    NextColumn();
}

Form::~Form()
{
    // An editor that loses the focus while it is destroyed reports a change.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void Form::AddRow(const char* name, const Label& label, QWidget* control)
{
    if (!rows_) {
        AppendRows(new QWidget);
        rows_->setContentsMargins({});
    }
    control->setObjectName(name);
    if (label.isEmpty()) {
        rows_->addRow(control);
    } else {
        rows_->addRow(label, control);
    }
    // A list or a preview takes the spare height that would otherwise lie below the rows.
    if (control->sizePolicy().expandingDirections() & Qt::Vertical) {
        column_->setStretch(column_->count() - 2, 1);
        column_->setStretch(column_->count() - 1, 0);
        column_->itemAt(column_->count() - 1)->spacerItem()->changeSize(0, 0);
    }
}

QWidget* Form::BeginGroup(const Label& title)
{
    auto* box = new QGroupBox(title);
    AppendRows(box);
    return box;
}

void Form::EndGroup()
{
    rows_ = nullptr;
}

void Form::NextColumn()
{
    column_ = new QVBoxLayout;
    column_->setSpacing(fontMetrics().height() / 2);
    column_->addStretch(1);
    columns_->addLayout(column_, 1);
    rows_ = nullptr;
}

void Form::AppendRows(QWidget* holder)
{
    rows_ = new QFormLayout(holder);
    rows_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column_->insertWidget(column_->count() - 1, holder);
}

void Form::Bind(std::function<void()> load, std::function<void()> store)
{
    const QScopedValueRollback loading(loading_, true);
    load();
    bindings_.push_back({std::move(load), std::move(store)});
}

void Form::EnableWhen(QWidget* control, std::function<bool()> condition)
{
    enabling_.push_back({control, std::move(condition), {}});
    UpdateEnabling();
}

void Form::EnableWhen(QWidget* control, const QCheckBox* master)
{
    EnableWhen(control,
               [this, master] { return master->isEnabledTo(this) && master->isChecked(); });
}

void Form::SetRowVisible(QWidget* control, bool visible)
{
    control->setVisible(visible);
    if (QWidget* label = LabelOf(control))
        label->setVisible(visible);
}

void Form::Require(QWidget* control, std::function<bool()> holds, const Label& complaint)
{
    requirements_.push_back({control, std::move(holds), complaint});
}

std::optional<Form::Problem> Form::FirstProblem() const
{
    for (const Rule& rule : requirements_) {
        if (rule.control->isEnabledTo(this) && !rule.holds())
            return Problem{rule.control, rule.complaint};
    }
    return std::nullopt;
}

void Form::Load()
{
    const QScopedValueRollback loading(loading_, true);
    for (const Binding& binding : bindings_)
        binding.load();
    UpdateEnabling();
}

void Form::Store()
{
    for (const Binding& binding : bindings_)
        binding.store();
}

void Form::NoteChange()
{
    if (loading_)
        return;
    UpdateEnabling();
    emit Changed();
}

void Form::HoldOff(const QStringList& names)
{
    heldOff_.append(names);
    UpdateEnabling();
}

void Form::UpdateEnabling()
{
    const auto enable = [this](QWidget* control, bool enabled) {
        control->setEnabled(enabled);
        if (QWidget* label = LabelOf(control))
            label->setEnabled(enabled);
    };
    for (const Rule& rule : enabling_)
        enable(rule.control, rule.holds());
    for (const QString& name : heldOff_)
        for (QWidget* control : findChildren<QWidget*>(name))
            enable(control, false);
}

} // namespace platform::ui
