#include "graphics/text/keywords.h"

#include "platform/text.h"
#include "records/job_header.h"
#include "uistrings/common.h"
#include "uistrings/drawing.h"

#include <algorithm>
#include <clocale>
#include <ctime>
#include <vector>

namespace graphics {
namespace {

using records::JobHeader;

constexpr std::string_view NoNumber = "????";
constexpr std::string_view NoJobName = "???????????????????";
constexpr std::string_view NoName = "?????????";
constexpr std::string_view NoField = "????????";

std::string FormatInUserLocale(const platform::SystemTime& time, const char* format)
{
    constexpr int FirstYear = 1900;
    std::tm fields{};
    fields.tm_year = time.year - FirstYear;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_wday = time.dayOfWeek;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;

    const locale_t locale = newlocale(LC_TIME_MASK, "", nullptr);
    if (!locale)
        return platform::FormatTime(time, format);
    char text[128];
    const std::size_t length = strftime_l(text, sizeof text, format, &fields, locale);
    freelocale(locale);
    return {text, length};
}

class KeywordValues {
public:
    KeywordValues(const LabelContext& context, const LabelSubject* subject)
        : context_(context),
          subject_(subject),
          library_(context.rules == KeywordRules::DocumentLibrary),
          fields_(context.job && !library_ ? *context.job
                  : context.defaults       ? *context.defaults
                                           : noFields_),
          now_(context.now ? *context.now : platform::LocalNow())
    {}

    struct Keyword {
        std::string_view name;
        std::string value;
    };

    /// In the order in which they are tried.
    std::vector<Keyword> All() const
    {
        const bool inJob = context_.job != nullptr;
        const bool onDrawing = subject_ != nullptr;
        return {
            {"$FILE", context_.fileName.value_or(subject_ ? subject_->fileName : "")},
            {"$DATE", Clock("%x", "<Date Short>")},
            {"$date", Clock("%A, %B %d, %Y", "<Date Long>")},
            {"$TIME", Clock("%X", "<Time Short>")},
            {"$time",
             context_.liveValues ? platform::FormatTime(now_, "%I:%M:%S %p") : "<Time Long>"},
            {"$PAGE", Page()},
            {"$SET", Set()},
            {"$JOB", inJob ? UnlessLibrary(true, context_.jobName) : std::string(NoJobName)},
            {"$COMPANY", UnlessLibrary(inJob, Field(fields_.Company, NoName))},
            {"$PROJECT", UnlessLibrary(onDrawing, Field(fields_.Project, NoName))},
            {"$USERNAME", UnlessLibrary(inJob, Field(fields_.Contact, NoName))},
            {"$PONUMBER", UnlessLibrary(onDrawing, Field(fields_.PONumber))},
            {"$DELIVERY", UnlessLibrary(onDrawing, Field(fields_.DeliveryAddressMerged))},
            {"$BILLING", Field(fields_.BillingAddressMerged)},
            {"$SPLITDELIVERY", Field(fields_.SplitAddressMerged)},
            {"$SPECIALINSTRUCTIONS", Field(fields_.AdditionalInstructions)},
            {"$FIRSTMEDIA", Media(fields_.FirstMedia, fields_.FirstSetMedia())},
            {"$ADDITIONALMEDIA", Media(fields_.AddlMedia, fields_.AdditionalSetMedia())},
            {"$ADDITIONALCOUNT", std::to_string(fields_.AdditionalSetCount)},
            {"$ARCHIVE", msg::LabelArchive().text + (library_ ? " " : " : ") +
                             (fields_.ArchiveJob ? msg::Yes() : msg::No()).text},
            {"$METHOD", Field(fields_.DeliveryMethod)},
            {"$ACCOUNTNUMBER", Field(fields_.AccountNumber)},
            {"$PHONE", Field(fields_.PhoneNumber1)},
            {"$ALTPHONE", Field(fields_.PhoneNumber2)},
            {"$FAX", Field(fields_.FaxNumber)},
            {"$EMAIL", Field(fields_.EmailAddress)},
            {"$DUEDATE", Field(fields_.DateDue)},
            // The label editor stores the longer form.
            {library_ ? "$DUETIME" : "$DUETIME$PM", Field(fields_.TimeDue)},
        };
    }

private:
    std::string Clock(const char* format, const char* placeholder) const
    {
        return context_.liveValues ? FormatInUserLocale(now_, format) : placeholder;
    }

    std::string Page() const
    {
        if (!subject_)
            return std::string(NoNumber);
        return context_.liveValues ? msg::LabelPageNumber(subject_->pageNumber).text : "<Page>";
    }

    std::string Set() const
    {
        if (!subject_)
            return std::string(NoNumber);
        return msg::LabelSetNumber(context_.setNumber.value_or(subject_->setNumber)).text;
    }

    std::string Field(const std::string& value, std::string_view missing = NoField) const
    {
        const bool ofJob = context_.job && !library_;
        return value.empty() && !ofJob ? std::string(missing) : value;
    }

    std::string Media(records::Media code, const std::string& name) const
    {
        return UnlessLibrary(true, code == records::Media::ByName ? name : LoadMediaTypeName(code));
    }

    /// Nothing in the document library when `omitted` holds.
    std::string UnlessLibrary(bool omitted, std::string value) const
    {
        return library_ && omitted ? std::string() : std::move(value);
    }

    const JobHeader noFields_;
    const LabelContext& context_;
    const LabelSubject* subject_;
    bool library_;
    const JobHeader& fields_;
    platform::SystemTime now_;
};

} // namespace

std::u32string ExpandKeywords(std::string_view text, const LabelContext& context,
                              const LabelSubject* subject)
{
    using Keyword = KeywordValues::Keyword;
    const std::vector<Keyword> keywords = KeywordValues(context, subject).All();

    std::string expanded;
    while (!text.empty()) {
        const auto found = std::ranges::find_if(
            keywords, [&](const Keyword& keyword) { return text.starts_with(keyword.name); });
        if (found == keywords.end()) {
            expanded += text.front();
            text.remove_prefix(1);
        } else {
            expanded += found->value;
            text.remove_prefix(found->name.size());
        }
    }
    return platform::ToCodePoints(expanded).substr(0, MaxExpandedLabel);
}

} // namespace graphics
