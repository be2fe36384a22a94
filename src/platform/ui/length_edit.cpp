#include "platform/ui/length_edit.h"

#include "platform/ui/label.h"
#include "uistrings/platform_ui.h"

#include <algorithm>

namespace platform::ui {
namespace {

constexpr double DefaultMinimum = -1000;
constexpr int HeldDecimals = 9;

} // namespace

LengthEdit::LengthEdit(LengthUnit unit, QWidget* parent) : QDoubleSpinBox(parent), unit_(unit)
{
    setDecimals(HeldDecimals);
    setAlignment(Qt::AlignRight);
    ApplyUnit();
}

void LengthEdit::SetUnit(LengthUnit unit)
{
    const double inches = Inches();
    const QSignalBlocker sameLength(this);
    unit_ = unit;
    ApplyUnit();
    SetInches(inches);
}

double LengthEdit::Inches() const
{
    return value() / UnitsPerInch();
}

void LengthEdit::SetInches(double inches)
{
    setValue(inches * UnitsPerInch());
}

int LengthEdit::Dots(int perInch) const
{
    const double slack = unit_ == LengthUnit::Inches ? 0.001 : 0.999;
    return static_cast<int>(Inches() * perInch + slack);
}

void LengthEdit::SetRangeInches(double minimum, double maximum)
{
    minimumInches_ = minimum;
    maximumInches_ = maximum;
    ApplyUnit();
}

QValidator::State LengthEdit::validate(QString& text, int&) const
{
    const QString number = NumberIn(text);
    const auto belongs = [](QChar c) { return c.isDigit() || c == '.' || c == '-'; };
    if (!std::ranges::all_of(number, belongs))
        return QValidator::Invalid;
    bool complete = false;
    number.toDouble(&complete);
    return complete ? QValidator::Acceptable : QValidator::Intermediate;
}

double LengthEdit::valueFromText(const QString& text) const
{
    const QString number = NumberIn(text);
    if (number == textFromValue(value()))
        return value();
    return std::clamp(number.toDouble(), minimum(), maximum());
}

QString LengthEdit::textFromValue(double value) const
{
    return QString::number(value, 'f', unit_ == LengthUnit::Inches ? 2 : 0);
}

double LengthEdit::UnitsPerInch() const
{
    return unit_ == LengthUnit::Inches ? 1 : MillimetresPerInch;
}

QString LengthEdit::NumberIn(const QString& text) const
{
    return (text.endsWith(suffix()) ? text.chopped(suffix().size()) : text).trimmed();
}

void LengthEdit::ApplyUnit()
{
    const bool inches = unit_ == LengthUnit::Inches;
    setSuffix(" " + Label(inches ? msg::InchUnit : msg::MillimetreUnit));
    setSingleStep(inches ? 0.1 : 1);
    setRange(minimumInches_ ? *minimumInches_ * UnitsPerInch() : DefaultMinimum,
             maximumInches_ * UnitsPerInch());
}

} // namespace platform::ui
