#include "prefhost/ui/choice_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>

namespace prefhost {

CBoolValuePage::CBoolValuePage() : check_(new QCheckBox)
{
    AddControl(check_, "check");
    AddDefaultButton([this] { check_->setChecked(RecordAs<CBoolValue>().defaultValue); });
    connect(check_, &QCheckBox::toggled, this, [this](bool checked) {
        Report(BoolText(checked), checked != RecordAs<CBoolValue>().value);
    });
}

void CBoolValuePage::Load()
{
    check_->setText(Item().name);
    check_->setChecked(RecordAs<CBoolValue>().value);
}

void CBoolValuePage::Commit()
{
    Store(RecordAs<CBoolValue>().value, check_->isChecked());
}

CComboValuePage::CComboValuePage() : list_(new QComboBox)
{
    AddControl(list_, "options");
    AddDefaultButton([this] { list_->setCurrentIndex(RecordAs<COptionValue>().defaultValue); });
    connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
        Report(list_->currentText(), index != RecordAs<COptionValue>().value);
    });
}

void CComboValuePage::Load()
{
    const auto& record = RecordAs<COptionValue>();
    list_->clear();
    for (const std::int32_t option : record.options)
        list_->addItem(Item().library.Text(option));
    list_->setCurrentIndex(record.value);
}

void CComboValuePage::Commit()
{
    // An index beyond the options shows as no choice, and must survive being looked at.
    if (Item().changed)
        Store(RecordAs<COptionValue>().value, list_->currentIndex());
}

CRadioValuePage::CRadioValuePage() : group_(new QButtonGroup(this))
{
    int index = 0;
    for (const char* name : {"option1", "option2", "option3"}) {
        auto* button = new QRadioButton;
        AddControl(button, name);
        group_->addButton(button, index++);
    }
    AddDefaultButton([this] { Check(RecordAs<COptionValue>().defaultValue); });
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Report(group_->button(id)->text(), id != RecordAs<COptionValue>().value);
    });
}

void CRadioValuePage::Load()
{
    const auto& record = RecordAs<COptionValue>();
    for (QAbstractButton* button : group_->buttons()) {
        const auto index = static_cast<std::size_t>(group_->id(button));
        const bool offered = index < record.options.size();
        button->setVisible(offered);
        button->setText(offered ? Item().library.Text(record.options[index]) : QString());
    }
    Check(record.value);
}

void CRadioValuePage::Check(std::int32_t index)
{
    // An exclusive group refuses to be left without a checked button.
    group_->setExclusive(false);
    for (QAbstractButton* button : group_->buttons())
        button->setChecked(group_->id(button) == index);
    group_->setExclusive(true);
}

void CRadioValuePage::Commit()
{
    if (group_->checkedButton())
        Store(RecordAs<COptionValue>().value, group_->checkedId());
}

CDateValuePage::CDateValuePage() : picker_(new QDateEdit)
{
    picker_->setDisplayFormat(DateFormat());
    picker_->setCalendarPopup(true);
    picker_->setDateRange(ToDate(CDateValue::Epoch), QDate(CDateValue::LastYear, 12, 31));
    AddControl(picker_, "date", Qt::AlignLeft);
    AddDefaultButton([this] { picker_->setDate(ToDate(RecordAs<CDateValue>().defaultValue)); });
    connect(picker_, &QDateEdit::dateChanged, this, [this](QDate date) {
        Report(locale().toString(date, DateFormat()), Picked() != RecordAs<CDateValue>().value);
    });
}

TimeDateFields CDateValuePage::Picked() const
{
    const QDate date = picker_->date();
    return {date.month(), date.day(), date.year()};
}

void CDateValuePage::Load()
{
    picker_->setDate(ToDate(RecordAs<CDateValue>().value));
}

void CDateValuePage::Commit()
{
    Store(RecordAs<CDateValue>().value, Picked());
}

CTimeValuePage::CTimeValuePage() : picker_(new QTimeEdit)
{
    picker_->setDisplayFormat(TimeFormat());
    AddControl(picker_, "time", Qt::AlignLeft);
    AddDefaultButton([this] { picker_->setTime(ToTime(RecordAs<CTimeValue>().defaultValue)); });
    connect(picker_, &QTimeEdit::timeChanged, this, [this](QTime time) {
        Report(locale().toString(time, TimeFormat()), Picked() != RecordAs<CTimeValue>().value);
    });
}

TimeDateFields CTimeValuePage::Picked() const
{
    const QTime time = picker_->time();
    return {time.hour(), time.minute(), time.second()};
}

void CTimeValuePage::Load()
{
    picker_->setTime(ToTime(RecordAs<CTimeValue>().value));
}

void CTimeValuePage::Commit()
{
    Store(RecordAs<CTimeValue>().value, Picked());
}

} // namespace prefhost
