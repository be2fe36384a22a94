#include "prefhost/ui/number_pages.h"

#include "platform/text.h"
#include "platform/ui/label.h"
#include "platform/ui/number_edit.h"
#include "prefhost/plain_value.h"
#include "uistrings/prefhost.h"

#include <QBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <utility>

namespace prefhost {

using platform::ui::FromQt;
using platform::ui::ToQt;

namespace {

constexpr int NumberWidthInDigits = 18;

} // namespace

template <typename Record>
NumberPage<Record>::NumberPage() : edit_(new NumberEdit)
{
    edit_->setMinimumWidth(fontMetrics().horizontalAdvance('0') * NumberWidthInDigits);
    AddControl(edit_, "number", Qt::AlignLeft);
    AddDefaultButton([this] { edit_->Line()->setText(TextOf(RecordAs<Record>().defaultValue)); });
    connect(edit_->Line(), &QLineEdit::textChanged, this,
            [this](const QString& text) { Report(text, Typed() != RecordAs<Record>().value); });
    // Only what can make a number is taken; a number out of range is told about on leaving.
    const QString pattern = std::is_integral_v<Number> ? R"(\s*[-+]?\d*\s*)"
                                                       : R"(\s*[-+]?\d*[.]?\d*([eE][-+]?\d*)?\s*)";
    edit_->Line()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(pattern), edit_->Line()));
}

template <typename Record>
void NumberPage<Record>::Load()
{
    const Record& record = RecordAs<Record>();
    edit_->Line()->setText(TextOf(record.value));
    edit_->SetStepper({});
    if (record.hasLimits)
        edit_->SetStepper([this](const QString& text, int steps) { return Stepped(text, steps); });
}

template <typename Record>
QString NumberPage<Record>::TextOf(Number number) const
{
    if constexpr (std::is_integral_v<Number>)
        return QString::number(number);
    else
        return ToQt(RecordAs<Record>().Format(number));
}

template <typename Record>
QString NumberPage<Record>::Stepped(const QString& text, int steps) const
{
    const Record& record = RecordAs<Record>();
    const double next = static_cast<double>(Typed().value_or(record.value)) + steps;
    if constexpr (std::is_integral_v<Number>)
        return TextOf(std::max(record.minimum, std::min(WholePart(next), record.maximum)));
    else
        return (steps < 0 ? next >= record.minimum : next <= record.maximum) ? TextOf(next) : text;
}

template <typename Record>
auto NumberPage<Record>::Typed() const -> std::optional<Number>
{
    // The text that was shown stands for the value itself, which may have more decimals.
    if (const Number value = RecordAs<Record>().value; edit_->text() == TextOf(value))
        return value;
    if constexpr (std::is_integral_v<Number>) {
        const auto number = platform::ParseInteger(FromQt(edit_->text()));
        if (!number || !std::in_range<Number>(*number))
            return std::nullopt;
        return static_cast<Number>(*number);
    } else {
        return platform::ParseReal(FromQt(edit_->text()));
    }
}

template <typename Record>
bool NumberPage<Record>::CanLeave()
{
    const Record& record = RecordAs<Record>();
    const auto number = Typed();
    // The box names the setting, which the operator may have chosen long before.
    const auto warn = [this](platform::Message text) {
        text.text = fmt::format("{}: {}", FromQt(Item().name), text.text);
        Warn(text);
    };
    const auto warnRange = [&](Number minimum, Number maximum) {
        if (std::isfinite(static_cast<double>(maximum)))
            warn(msg::EditorOutOfRange(FromQt(TextOf(minimum)), FromQt(TextOf(maximum))));
        else
            warn(msg::EditorTooSmall(FromQt(TextOf(minimum))));
    };
    if (number && record.Accepts(*number))
        return true;
    if (number)
        warnRange(record.minimum, record.maximum);
    else if constexpr (std::is_integral_v<Number>) {
        // A whole number that is too large for the setting is out of its range.
        if (platform::ParseInteger(FromQt(edit_->text())))
            record.hasLimits
                ? warnRange(record.minimum, record.maximum)
                : warnRange(std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max());
        else
            warn(msg::EditorNotWholeNumber);
    } else {
        warn(msg::EditorNotNumber);
    }
    edit_->setFocus();
    return false;
}

template <typename Record>
void NumberPage<Record>::Commit()
{
    if (const auto number = Typed())
        Store(RecordAs<Record>().value, *number);
}

template class NumberPage<CIntValue>;
template class NumberPage<CFloatValue>;

CIpValuePage::CIpValuePage()
{
    auto* address = new QWidget;
    auto* row = new QHBoxLayout(address);
    row->setContentsMargins({});
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i > 0)
            row->addWidget(new QLabel("."));
        auto* field = fields_[i] = new QSpinBox;
        field->setObjectName(QString("field%1").arg(i + 1));
        field->setRange(0, std::numeric_limits<std::uint8_t>::max());
        field->setButtonSymbols(QSpinBox::NoButtons);
        field->setAlignment(Qt::AlignCenter);
        row->addWidget(field);
        connect(field, &QSpinBox::valueChanged, this, [this] {
            Report(ToQt(FormatAddress(Address())), Address() != RecordAs<CIpValue>().value);
        });
    }
    AddControl(address, "address", Qt::AlignLeft);
    AddDefaultButton([this] { ShowAddress(RecordAs<CIpValue>().defaultValue); });
}

void CIpValuePage::Load()
{
    ShowAddress(RecordAs<CIpValue>().value);
}

void CIpValuePage::ShowAddress(std::uint32_t address)
{
    for (QSpinBox* field : fields_) {
        address = std::rotl(address, 8);
        field->setValue(static_cast<std::uint8_t>(address));
    }
}

std::uint32_t CIpValuePage::Address() const
{
    std::uint32_t address = 0;
    for (const QSpinBox* field : fields_)
        address = address << 8 | static_cast<std::uint32_t>(field->value());
    return address;
}

void CIpValuePage::Commit()
{
    Store(RecordAs<CIpValue>().value, Address());
}

} // namespace prefhost
