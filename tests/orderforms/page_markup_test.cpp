// The order form and the receipt as an HTML parser and a script engine read them: whatever a
// customer posts stays a value of the page's script, and no script ends before its end tag.
#include "orderforms/data_file.h"
#include "orderforms/form_model.h"
#include "orderforms/interfaces.h"
#include "orderforms/order_data.h"
#include "platform/module.h"
#include "platform/text.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace orderforms {
namespace {

namespace fs = std::filesystem;
using platform::S_OK;

std::string Query(const fs::path& page, std::string_view expression)
{
    return test::TryShell(fmt::format("xmllint --html --xpath '{}' '{}' 2>/dev/null", expression,
                                      page.string()))
        .output;
}

// What a value written into a page can change: the elements, the scripts, and the text of the
// body.
struct Shape {
    std::string elements, scripts, body;
    bool operator==(const Shape&) const = default;
    friend void PrintTo(const Shape& shape, std::ostream* out)
    {
        *out << shape.elements << " elements, " << shape.scripts << " scripts, body \""
             << shape.body << '"';
    }
};

Shape ShapeOf(const fs::path& page)
{
    return {Query(page, "count(//*)"), Query(page, "count(//script)"),
            Query(page, "string(//body)")};
}

// A script's string literal from `at`, read as a script engine reads it, or none when the text
// is no complete literal. `at` moves behind it.
std::optional<std::string> Literal(std::string_view text, std::size_t& at)
{
    if (at >= text.size() || (text[at] != '\'' && text[at] != '"'))
        return std::nullopt;
    const char quote = text[at++];
    std::string value;
    while (at < text.size()) {
        const char c = text[at++];
        if (c == quote)
            return value;
        if (c == '\r' || c == '\n')
            return std::nullopt;
        if (c != '\\') {
            value += c;
            continue;
        }
        if (at >= text.size())
            return std::nullopt;
        const char escaped = text[at++];
        if (escaped == 'x') {
            if (at + 2 > text.size())
                return std::nullopt;
            value += static_cast<char>(std::stoi(std::string(text.substr(at, 2)), nullptr, 16));
            at += 2;
        } else {
            value += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
        }
    }
    return std::nullopt;
}

// The texts of "var NAME = [...]" or "var NAME = '...'", as the script sees them; none when the
// page holds no such declaration or anything but literals between its brackets.
std::optional<std::vector<std::string>> Declared(std::string_view page, std::string_view name)
{
    const std::string start = fmt::format("var {} = ", name);
    std::size_t at = page.find(start);
    if (at == std::string_view::npos)
        return std::nullopt;
    at += start.size();
    if (at < page.size() && page[at] != '[') {
        auto single = Literal(page, at);
        return single ? std::optional(std::vector{*single}) : std::nullopt;
    }
    std::vector<std::string> values;
    for (++at; at < page.size() && page[at] != ']';) {
        const auto value = Literal(page, at);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
        if (at < page.size() && page[at] == ',')
            ++at;
        else if (at >= page.size() || page[at] != ']')
            return std::nullopt;
    }
    if (at >= page.size())
        return std::nullopt;
    return values;
}

// A value that would end a script, open a comment, end a string, leave a line, or name a block
// of the data that is merged after it (the order form's last, the receipt's last).
std::string Hostile(std::string_view name)
{
    return fmt::format("{}</script><script>window.ran=1</script></TD><!-- '\"\\'\\\" "
                       "\r\nnext $$HAS_BEEN_EDITED$$ $$AUTO_PRINT$$ {{x}}",
                       name);
}

// Whether one of the texts holds the value, whose line ends a page may show as blanks or as line
// feeds alone.
bool Holds(const std::vector<std::string>& texts, const std::string& value)
{
    const std::string feeds = platform::ReplaceAll(value, "\r", "");
    const std::string blanks = platform::ReplaceAll(feeds, "\n", " ");
    for (const std::string& text : texts) {
        for (const std::string& form : {value, feeds, blanks}) {
            if (text.find(form) != std::string::npos)
                return true;
        }
    }
    return false;
}

// Every name that the order form posts a value under ("NAME_VAL"): its fields and the parts of
// the due date and time.
std::vector<std::string> PostedNames()
{
    std::vector<std::string> names;
    std::vector<std::string_view> candidates(OrderFieldNames.begin(), OrderFieldNames.end());
    candidates.insert(candidates.end(),
                      {"DUE_MONTH", "DUE_DAY", "DUE_YEAR", "DUE_HOUR", "DUE_AMPM"});
    for (const std::string_view name : candidates) {
        if (JobFieldOfPostedName(std::string(name) + "_VAL"))
            names.emplace_back(name);
    }
    return names;
}

struct FormCase {
    bool shortForm;
    /// The posted fields that the form holds, or none for all of them.
    std::vector<std::string> formHolds;
    /// Those of them that the receipt leaves out.
    std::vector<std::string> receiptLeavesOut;

    bool FormHolds(const std::string& name) const
    {
        return formHolds.empty() || std::ranges::find(formHolds, name) != formHolds.end();
    }
    bool ReceiptShows(const std::string& name) const
    {
        return FormHolds(name) &&
               std::ranges::find(receiptLeavesOut, name) == receiptLeavesOut.end();
    }
    friend void PrintTo(const FormCase& form, std::ostream* out)
    {
        *out << (form.shortForm ? "the short form" : "the full form");
    }
};

class PageMarkup : public testing::TestWithParam<FormCase> {};

TEST_P(PageMarkup, EveryPostedValueStaysDataOfItsPage)
{
    const FormCase& form = GetParam();
    const fs::path folder = test::Scratch(form.shortForm ? "Short Form" : "Full Form");
    fs::create_directories(folder);
    const auto module = platform::Module::Load("OrderForms");
    ASSERT_TRUE(module);
    auto* init = module->Find<WorkOrderInitFunction>(WorkOrderInitName);
    ASSERT_TRUE(init);
    ASSERT_EQ(init(folder.c_str(), form.shortForm ? 1 : 0), S_OK);

    const auto job = platform::MakeObject<KzwVuJobInfo>();
    const std::vector<std::string> posted = PostedNames();
    ASSERT_EQ(posted.size(), 59u) << "a posted field is missing from the order-field names";
    for (const std::string& name : posted)
        ASSERT_EQ(FieldValueToJobInfo(name + "_VAL", Hostile(name), *job), S_OK);
    ASSERT_EQ(job->put_JobDestination(Hostile("DESTINATION")), S_OK);
    const auto drawing = platform::MakeObject<KzwVuDrawingInfo>();
    for (const auto put : {&IKzwVuDrawingInfo::put_FileName, &IKzwVuDrawingInfo::put_Copies,
                           &IKzwVuDrawingInfo::put_PaperSize, &IKzwVuDrawingInfo::put_Media,
                           &IKzwVuDrawingInfo::put_Zoom, &IKzwVuDrawingInfo::put_SizeString,
                           &IKzwVuDrawingInfo::put_DrawingSize, &IKzwVuDrawingInfo::put_Fold,
                           &IKzwVuDrawingInfo::put_Color})
        ASSERT_EQ(((*drawing).*put)(Hostile("DRAWING")), S_OK);

    std::string receiptData;
    ASSERT_EQ(job->ReceiptDataText(Variant::Array{Variant(drawing.As<platform::IUnknown>())}, false,
                                   form.shortForm, receiptData),
              S_OK);
    const std::string orderData = job->OrderDataText(form.shortForm);

    const fs::path receiptTemplate = folder / "ORDERRECEIPT.HTML";
    const fs::path formTemplate = folder / "ORDERFORM.HTML";
    const fs::path receipt =
        test::WriteScratch("receipt.html", Merge(test::Slurp(receiptTemplate), receiptData));
    const fs::path orderForm =
        test::WriteScratch("form.html", Merge(test::Slurp(formTemplate), orderData));

    for (const fs::path& page : {formTemplate, receiptTemplate, orderForm, receipt})
        EXPECT_EQ(test::HtmlParserComplaints(page), "") << page.filename();

    // The values live in the head's script: the receipt's body is that of its template, and the
    // order form's shows the destination as text where its template names it.
    EXPECT_EQ(ShapeOf(receipt), ShapeOf(receiptTemplate));
    Shape formShape = ShapeOf(formTemplate);
    formShape.body =
        platform::ReplaceAll(formShape.body, "$$JOB_DESTINATION$$", Hostile("DESTINATION"));
    EXPECT_EQ(ShapeOf(orderForm), formShape);

    const std::string receiptPage = test::Slurp(receipt);
    const auto receiptValues = Declared(receiptPage, "g_astrValueList");
    ASSERT_TRUE(receiptValues) << receiptData;
    for (const std::string& name : posted)
        EXPECT_EQ(Holds(*receiptValues, Hostile(name)), form.ReceiptShows(name)) << name;
    EXPECT_EQ(Declared(receiptPage, "g_strJobDestination"), std::vector{Hostile("DESTINATION")});
    for (const char* list :
         {"g_astrDrawingList", "g_astrCopiesList", "g_astrDrawingSizeList", "g_astrZoomList",
          "g_astrPaperSizeList", "g_astrMediaList", "g_astrFoldList", "g_astrColorList"})
        EXPECT_EQ(Declared(receiptPage, list), std::vector{Hostile("DRAWING")}) << list;

    const auto formValues = Declared(test::Slurp(orderForm), "g_astrValueList");
    ASSERT_TRUE(formValues) << orderData;
    for (const std::string& name : posted)
        EXPECT_EQ(Holds(*formValues, Hostile(name)), form.FormHolds(name)) << name;
}

// A receipt shows the reason of a reimbursable order instead of its mark, and no e-mail choice.
INSTANTIATE_TEST_SUITE_P(Forms, PageMarkup,
                         testing::Values(FormCase{false,
                                                  {},
                                                  {"REIMBURSABLE", "EMAIL_QUEUED", "EMAIL_PRINTED",
                                                   "EMAIL_ERROR"}},
                                         FormCase{true,
                                                  {"CONTACT", "PROJ", "PO_NUM", "REIMBURSABLE",
                                                   "REIMBURSABLE_REASON", "JOB_ADD_INST"},
                                                  {"REIMBURSABLE"}}),
                         [](const testing::TestParamInfo<FormCase>& info) {
                             return info.param.shortForm ? "ShortForm" : "FullForm";
                         });

} // namespace
} // namespace orderforms
