#include "tickets/attributes.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace tickets {

AttributeValue::AttributeValue(int number) : text_(std::to_string(number)) {}

AttributeValue::AttributeValue(double number) : text_(fmt::format("{:g}", number)) {}

AttributeValue::AttributeValue(const IntegerList& list)
{
    for (const int number : list)
        text_ += fmt::format("{};", number);
}

int AttributeValue::Int() const
{
    return platform::LeadingInteger(text_);
}

double AttributeValue::Double() const
{
    return platform::LeadingReal(text_);
}

IntegerList AttributeValue::List() const
{
    IntegerList list{};
    const std::vector<std::string> pieces = platform::Split(text_, ';');
    for (std::size_t i = 0; i < list.size() && i < pieces.size(); ++i)
        list[i] = platform::LeadingInteger(pieces[i]);
    return list;
}

} // namespace tickets
