#include "shopfloor/labels/label_fields.h"

#include "graphics/text/keywords.h"
#include "platform/text.h"
#include "uistrings/labels.h"

#include <fmt/format.h>

namespace shopfloor::labels {
namespace {

constexpr LabelField Fields[] = {
    {"$FILE", "File name"},
    {"$DATE", "Date, short"},
    {"$date", "Date, long"},
    {"$TIME", "Time"},
    {"$time", "Time, 12 hours"},
    {"$PAGE", "Page number"},
    {"$SET", "Set number"},
    {"$JOB", "Job name"},
    {"$COMPANY", "Company"},
    {"$PROJECT", "Project"},
    {"$USERNAME", "Contact"},
    {"$PONUMBER", "Order number"},
    {"$DELIVERY", "Delivery address"},
    {"$BILLING", "Billing address"},
    {"$SPLITDELIVERY", "Split delivery"},
    {"$SPECIALINSTRUCTIONS", "Special instructions"},
    {"$FIRSTMEDIA", "First set's medium"},
    {"$ADDITIONALMEDIA", "Further sets' medium"},
    {"$ADDITIONALCOUNT", "Further sets"},
    {"$ARCHIVE", "Archive"},
    {"$METHOD", "Delivery method"},
    {"$ACCOUNTNUMBER", "Account number"},
    {"$PHONE", "Phone"},
    {"$ALTPHONE", "Other phone"},
    {"$FAX", "Fax"},
    {"$EMAIL", "E-mail"},
    {"$DUEDATE", "Date due"},
    {"$DUETIME$PM", "Time due"},
};

bool ShowsTheClock(const LabelField& field)
{
    return platform::EqualsNoCase(field.token, "$DATE") ||
           platform::EqualsNoCase(field.token, "$TIME");
}

std::string Sample(const LabelField& field)
{
    return field.token == "$FILE"   ? msg::SampleFileName().text
           : field.token == "$PAGE" ? msg::SamplePage().text
           : field.token == "$SET"  ? msg::SampleSet().text
           : field.token == "$JOB"  ? msg::SampleJobName().text
                                    : fmt::format("<{}>", field.displayName);
}

} // namespace

std::span<const LabelField> LabelFields()
{
    return Fields;
}

LabelFieldChoice::LabelFieldChoice()
{
    static_assert(std::size(Fields) == LabelFieldCount);
    for (std::size_t field = 0; field < LabelFieldCount; ++field)
        names_[field] = Fields[field].displayName;
    offered_.fill(true);
}

void LabelFieldChoice::SetDisplayName(std::size_t field, std::string name)
{
    if (!name.empty())
        names_[field] = std::move(name);
}

bool HasField(std::string_view text, const LabelField& field)
{
    return text.find(field.token) != std::string_view::npos;
}

std::string WithField(std::string text, const LabelField& field)
{
    return text.append(" ").append(field.token);
}

std::string WithoutField(std::string text, const LabelField& field)
{
    const std::size_t at = text.find(field.token);
    if (at == std::string::npos)
        return text;
    const std::size_t blank = at > 0 && text[at - 1] == ' ' ? 1 : 0;
    return text.erase(at - blank, field.token.size() + blank);
}

std::u32string PreviewText(std::string text)
{
    for (const LabelField& field : Fields) {
        if (!ShowsTheClock(field))
            text = platform::ReplaceAll(text, field.token, Sample(field));
    }
    return graphics::ExpandKeywords(text, {}, nullptr);
}

} // namespace shopfloor::labels
