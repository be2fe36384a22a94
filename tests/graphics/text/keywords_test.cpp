#include "graphics/text/keywords.h"

#include "platform/text.h"
#include "records/job_header.h"

#include <gtest/gtest.h>

namespace graphics {
namespace {

const LabelSubject Plan{"plan.plt", 3, 2};

std::string Expand(std::string_view text, const LabelContext& context,
                   const LabelSubject* subject = &Plan)
{
    std::string result;
    for (const char32_t character : ExpandKeywords(text, context, subject))
        platform::AppendUtf8(result, character);
    return result;
}

LabelContext InJob()
{
    auto job = std::make_shared<records::JobHeader>();
    job->Project = "Br\u00FCcke $FILE";
    job->TimeDue = "noon";
    job->ArchiveJob = true;
    job->FirstMedia = records::Media::ByName;
    job->SetFirstSetMedia("Linen");
    job->AddlMedia = records::Media::Vellum;

    LabelContext context;
    context.job = job;
    context.jobName = "Tower";
    context.now = platform::SystemTime{2004, 12, 3, 8, 17, 31, 11, 0};
    return context;
}

TEST(Keywords, TakeTheirValuesFromJobAndDrawing)
{
    setenv("LC_ALL", "C", 1);
    const std::pair<const char*, const char*> cases[] = {
        {"$FILENAME $file $ 5$", "plan.pltNAME $file $ 5$"},
        {"$DATE|$date", "12/08/04|Wednesday, December 08, 2004"},
        {"$TIME|$time", "17:31:11|05:31:11 PM"},
        {"$JOB: $PAGE, $SET", "Tower: Page 3, Set 2"},
        {"$PROJECT", "Br\u00FCcke $FILE"},
        {"[$COMPANY]", "[]"},
        {"$DUETIME $DUETIME$PM", "$DUETIME noon"},
        {"$FIRSTMEDIA/$ADDITIONALMEDIA", "Linen/Vellum"},
        {"$ARCHIVE", "Archive : Yes"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Expand(text, InJob()), expected);
}

TEST(Keywords, WithoutAJobShowDefaultsOrQuestionMarks)
{
    LabelContext context;
    context.defaults = InJob().job;
    EXPECT_EQ(Expand("$COMPANY $FAX $DUETIME$PM", context), "????????? ???????? noon");
    EXPECT_EQ(Expand("$JOB", context), std::string(19, '?'));
    EXPECT_EQ(Expand("$FILE$PAGE $SET", context, nullptr), "???? ????");
}

TEST(Keywords, InStoredPreviewsOfTheDocumentLibrary)
{
    LabelContext context;
    context.rules = KeywordRules::DocumentLibrary;
    context.liveValues = false;
    EXPECT_EQ(Expand("$DATE$time$PAGE", context), "<Date Short><Time Long><Page>");
    EXPECT_EQ(Expand("$PROJECT$FIRSTMEDIA|$DUETIME|$ARCHIVE", context), "|????????|Archive No");
}

TEST(Keywords, ExpandedTextIsCut)
{
    const LabelSubject longName{std::string(1500, 'x')};
    EXPECT_EQ(Expand("$FILE$FILE", {}, &longName).size(), MaxExpandedLabel);
}

} // namespace
} // namespace graphics
