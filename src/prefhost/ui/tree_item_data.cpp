#include "prefhost/ui/tree_item_data.h"

#include "platform/ui/label.h"
#include "prefhost/plain_value.h"
#include "uistrings/prefhost.h"

#include <QLocale>

namespace prefhost {

using platform::ui::Label;
using platform::ui::ToQt;

QString GetValueText(const CTreeItemData& item)
{
    if (item.key.type == KeyType::Percent)
        return QString::number(WholePart(std::get<CFloatValue>(item.key.data).value)) + "%";
    return std::visit(Overloaded{
                          [](const CDateValue& date) {
                              return QLocale().toString(ToDate(date.value), DateFormat());
                          },
                          [](const CTimeValue& time) {
                              return QLocale().toString(ToTime(time.value), TimeFormat());
                          },
                          [](const CBoolValue& flag) { return BoolText(flag.value); },
                          [](const CStringListValue&) { return QString(ListValueText); },
                          [](const CPaperSizeValue&) { return QString(ListValueText); },
                          [&](const COptionValue& choice) {
                              const auto index = static_cast<std::size_t>(choice.value);
                              return index < choice.options.size()
                                         ? item.library.Text(choice.options[index])
                                         : QString();
                          },
                          [&](const auto&) { return ToQt(FormatValue(item.key)); },
                      },
                      item.key.data);
}

QString BoolText(bool value)
{
    return Label(value ? msg::EditorTrue : msg::EditorFalse);
}

QDate ToDate(const TimeDateFields& date)
{
    const auto [month, day, year] = date;
    return {year, month, day};
}

QTime ToTime(const TimeDateFields& time)
{
    const auto [hour, minute, second] = time;
    return {hour, minute, second};
}

QString DateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    return format.contains("yyyy") ? format : format.replace("yy", "yyyy");
}

QString TimeFormat()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    return format.contains("ss") ? format : format.replace("mm", "mm:ss");
}

} // namespace prefhost
