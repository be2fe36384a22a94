#include "shopfloor/input/ui/typed_number.h"

#include "platform/ui/label.h"

#include <QLineEdit>

#include <algorithm>
#include <charconv>

namespace shopfloor {

namespace ui = platform::ui;

std::optional<int> LeadingInteger(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1); // "%d" takes a sign of either kind
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

void TypedNumber::Show(int value) const
{
    edit->Line()->setText(QString::number(value));
}

std::optional<int> TypedNumber::Value() const
{
    return LeadingInteger(ui::FromQt(edit->Line()->text()));
}

TypedNumber AddTypedNumber(ui::Form& form, const char* name, const ui::Label& label, int least,
                           int most)
{
    auto* edit = new ui::NumberEdit;
    edit->SetStepper([least, most](const QString& text, int steps) {
        const int value = LeadingInteger(ui::FromQt(text)).value_or(least);
        return QString::number(std::clamp(value + steps, least, most));
    });
    form.AddRow(name, label, edit);
    edit->setObjectName(name);
    return {edit};
}

} // namespace shopfloor
