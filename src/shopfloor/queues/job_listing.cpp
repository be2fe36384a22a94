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

Line SetsLine(const records::JobHeader& header)
{
    if (header.UseCopies)
        return {Plain(msg::InfoOwnCopies)};
    return {Field(msg::InfoFirstSet, LoadMediaTypeName(header.FirstMedia)),
            Field(msg::InfoFurtherSets, LoadMediaTypeName(header.AddlMedia)),
            Plain(msg::InfoFurtherSetCount(header.AdditionalSetCount))};
}

std::vector<Line> OrderLines(const QueueItem& item, const records::JobHeader& header,
                             std::size_t drawings)
{
    const std::string printed =
        IsRealDate(header.PrintTime)
            ? FormatItemTime(header.PrintTime, msg::ListingPrintedTime().text)
            : msg::ListingNotPrinted().text;
    return {
        {Plain(msg::ListingJob(item.Path))},
        {Field("Project", item.Project), Plain(printed), Field("Company", item.Company)},
        {Plain(item.Note)},
        {Field("Order number", header.PONumber),
         Field("Due", header.DateDue + " " + header.TimeDue),
         Plain(msg::ListingSets(item.Sets).text + "    " + msg::ListingDrawings(drawings).text)},
        {Field("Contact", item.UserName), Field("Delivery", header.DeliveryMethod), {}},
        {Field("Bill to", header.BillingAddressMerged),
         Field("Deliver to", header.DeliveryAddressMerged),
         Field("Split delivery", header.SplitAddressMerged)},
        {Field(msg::ListingInstructions, header.AdditionalInstructions)},
        SetsLine(header),
        {Field(msg::InfoArchiveJob, (header.ArchiveJob ? msg::Yes : msg::No)().text),
         Plain(FormatItemTime(FileTimeOf(item.Path), msg::ListingFileTime().text)),
         {}},
        {Field("Account", header.AccountNumber), Field("Phone", header.PhoneNumber1),
         Field("Other phone", header.PhoneNumber2)},
        {Field("Fax", header.FaxNumber), Field("E-mail", header.EmailAddress), {}},
        {Field("Dry mount", header.DryMountSpecs), Field("Trim", header.DryMountTrim), {}},
        {Field("Laminate", header.LaminateSpecs),
         header.LaminateBothSides ? Plain(msg::ListingLaminateBothSides) : ListingField(),
         Field("Edging", header.DryMountEdging)},
        {Plain(msg::ListingBinding(header.OtherGrid())),
         header.PrintBothSides ? Plain("Print on both sides") : ListingField(),
         Field("Cover colour", header.CoverColor())},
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
    for (const auto& [drawing, isMember, containerInfo] : file.Drawings) {
        if (!drawing.Visible)
            continue;
        if (!isMember)
            member = 0;
        std::string name =
            isMember ? fmt::format(" {:c}\t{}", 'a' + member++ % Letters, drawing.FileName)
                     : fmt::format("{}\t{}", ++number, drawing.FileName);
        listing.drawings.push_back(
            RowOf(std::move(name), records::Image(drawing), queue.Context().GetStation().Config()));
    }
    listing.lines = OrderLines(item, file.Blocks.Header, listing.drawings.size());
    return listing;
}

} // namespace shopfloor::queues
