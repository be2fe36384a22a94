#include "shopfloor/queues/job_listing.h"

#include "platform/error.h"
#include "shopfloor/jobs/cell_names.h"
#include "shopfloor/jobs/cells.h"
#include "shopfloor/shell/station.h"
#include "uistrings/common.h"
#include "uistrings/jobs.h"
#include "uistrings/queues.h"

namespace shopfloor::queues {
namespace {

using Line = std::vector<ListingField>;

ListingField Field(const platform::Message& caption, std::string text)
{
    return {caption.text + ": ", std::move(text)};
}

ListingField Plain(const platform::Message& text)
{
    return {"", text.text};
}

/// The fields of the order form print under the form's own captions, and only when the form
/// offers them.
class OrderFields {
public:
    explicit OrderFields(const QueueContext& context) : caption_(context.OrderFieldCaption) {}

    ListingField operator()(std::string_view section, std::string_view builtIn,
                            std::string text) const
    {
        const auto caption = caption_(section, builtIn);
        return caption ? ListingField{*caption + ": ", std::move(text)} : ListingField();
    }

    /// A check box that is on: its field without a text.
    ListingField Checked(std::string_view section, std::string_view builtIn, bool on) const
    {
        return on ? (*this)(section, builtIn, {}) : ListingField();
    }

    /// The due date, followed by the due time under its own caption.
    ListingField Due(const records::JobHeader& header) const
    {
        std::string text = header.DateDue;
        if (const auto time = caption_("IDC_TIME_DUE", "Time"))
            text += " " + *time + ": " + header.TimeDue;
        return (*this)("IDC_DATE_DUE", "Due", std::move(text));
    }

private:
    const decltype(QueueContext::OrderFieldCaption)& caption_;
};

Line SetsLine(const records::JobHeader& header)
{
    if (header.UseCopies)
        return {Plain(msg::InfoOwnCopies)};
    return {Field(msg::InfoFirstSet, LoadMediaTypeName(header.FirstMedia)),
            Field(msg::InfoFurtherSets, LoadMediaTypeName(header.AddlMedia)),
            Plain(msg::InfoFurtherSetCount(header.AdditionalSetCount))};
}

std::vector<Line> OrderLines(const OrderFields& field, const QueueItem& item,
                             const records::JobHeader& header, std::size_t drawings)
{
    const std::string printed =
        IsRealDate(header.PrintTime)
            ? FormatItemTime(header.PrintTime, msg::ListingPrintedTime().text)
            : msg::ListingNotPrinted().text;
    return {
        {Plain(msg::ListingJob(item.Path))},
        {field("IDC_PROJECT", "Project", item.Project), Plain(printed),
         field("IDC_COMPANY", "Company", item.Company)},
        {Plain(item.Note)},
        {field("IDC_PO_NUMBER", "Order number", header.PONumber), field.Due(header),
         Plain(msg::ListingSets(item.Sets).text + "    " + msg::ListingDrawings(drawings).text)},
        {field("IDC_USER_NAME", "Contact", item.UserName),
         field("IDC_METHOD", "Delivery", header.DeliveryMethod),
         {}},
        {field("IDC_BILLING", "Bill to", records::ShownAddress(header.BillingAddressMerged)),
         field("IDC_DELIVERY", "Deliver to", records::ShownAddress(header.DeliveryAddressMerged)),
         field("IDC_SPLIT_DELIVERY", "Split delivery",
               records::ShownAddress(header.SplitAddressMerged))},
        {Field(msg::ListingInstructions, header.AdditionalInstructions)},
        SetsLine(header),
        {field("IDC_JOB_ARCHIVE", msg::InfoArchiveJob().text,
               (header.ArchiveJob ? msg::Yes : msg::No)().text),
         Plain(FormatItemTime(FileTimeOf(item.Path), msg::ListingFileTime().text)),
         {}},
        {field("IDC_ACCT_NUMBER", "Account", header.AccountNumber),
         field("IDC_PHONE", "Phone", header.PhoneNumber1),
         field("IDC_PHONE2", "Other phone", header.PhoneNumber2)},
        {field("IDC_FAX", "Fax", header.FaxNumber),
         field("IDC_EMAIL", "E-mail", header.EmailAddress),
         {}},
        {field("IDC_DRYMOUNT_SPECS", "Dry mount", header.DryMountSpecs),
         field("IDC_FINAL_TRIM", "Trim", header.DryMountTrim),
         {}},
        {field("IDC_LAMINATE_SPECS", "Laminate", header.LaminateSpecs),
         header.LaminateBothSides ? Plain(msg::ListingLaminateBothSides) : ListingField(),
         field("IDC_OTHER_EDGE_EDIT2", "Edging", header.DryMountEdging)},
        {Plain(msg::ListingBinding(header.OtherGrid())),
         field.Checked("IDC_2SIDED", "Print on both sides", header.PrintBothSides),
         field("IDC_COLOR", "Cover colour", header.CoverColor())},
        {Field(msg::ListingContactNotes, header.ContactInformation)},
        {Field(msg::ListingFinishingNotes, header.FinishingInstructions)},
    };
}

JobListing::Row RowOf(std::string name, const records::Image& drawing,
                      const Configuration& configuration)
{
    using jobs::Column;
    const auto cell = [&](Column column) { return jobs::CellText(drawing, column, configuration); };
    const bool isStandard =
        configuration.Papers.FindPaperSize(jobs::DrawingSizeOf(drawing)).has_value();
    return {std::move(name),
            msg::CopyCount(drawing.Copies).text,
            isStandard && drawing.Prepared ? "" : cell(Column::DrawingSize),
            fmt::format("{: 3.1f}%", drawing.Scale * 100),
            cell(Column::Paper),
            LoadMediaTypeName(drawing.Media)};
}

} // namespace

std::optional<JobListing> ListingOf(const Queue& queue, const QueueItem& item)
{
    constexpr int Letters = 26;
    jobs::JobFile file;
    try {
        file = jobs::ReadJobFile(item.Path);
    } catch (const platform::Error&) {
        return std::nullopt;
    }

    JobListing listing;
    listing.headings = {msg::ListingDrawingColumn().text, msg::CopiesColumn().text,
                        msg::DrawingSizeColumn().text,    msg::ScaleColumn().text,
                        msg::PaperColumn().text,          msg::MediaColumn().text};
    int number = 0;
    int member = 0;
    bool parentMarked = false;
    for (const auto& [drawing, isMember, containerInfo] : file.Drawings) {
        if (!isMember) {
            member = 0;
            parentMarked = drawing.Visible;
        }
        // The members of a drawing that is not printed do not come out either.
        if (!drawing.Visible || !parentMarked)
            continue;
        std::string name =
            isMember ? fmt::format(" {:c}\t{}", 'a' + member++ % Letters, drawing.FileName)
                     : fmt::format("{}\t{}", ++number, drawing.FileName);
        listing.drawings.push_back(
            RowOf(std::move(name), records::Image(drawing), queue.Context().GetStation().Config()));
    }
    listing.lines =
        OrderLines(OrderFields(queue.Context()), item, file.Blocks.Header, listing.drawings.size());
    return listing;
}

} // namespace shopfloor::queues
