#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/file_size_text.h"
#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/jobs/reports.h"
#include "uistrings/common.h"
#include "uistrings/jobs.h"

#include <fmt/format.h>

namespace shopfloor::jobs {
namespace {

using records::JobHeader;

void AddCustomer(InfoText& info, const JobHeader& header)
{
    info.AddValue("Contact", header.Contact);
    info.AddValue("Company", header.Company);
    info.AddValue("Project", header.Project);
    info.AddValue("Order number", header.PONumber);

    const std::pair<const char*, std::string> texts[] = {
        {"Deliver to:", records::ShownAddress(header.DeliveryAddressMerged)},
        {"Bill to:", records::ShownAddress(header.BillingAddressMerged)},
        {"Split delivery:", records::ShownAddress(header.SplitAddressMerged)},
        {"Instructions:", header.AdditionalInstructions},
    };
    for (const auto& [caption, text] : texts) {
        info.AddLine(caption);
        info.AddWrappedText(text);
    }
}

void AddSets(InfoText& info, const JobHeader& header, bool isOldHeader)
{
    if (isOldHeader) {
        info.AddValue(msg::InfoFirstSet, LoadMediaTypeName(header.FirstMedia));
        info.AddValue(msg::InfoFurtherSets, LoadMediaTypeName(header.AddlMedia));
        info.AddLine(msg::InfoFurtherSetCount(header.AdditionalSetCount));
    } else if (header.UseCopies) {
        info.AddLine(msg::InfoOwnCopies, WrapKind::Words);
    } else {
        info.AddValue(msg::InfoFirstSet, header.FirstSetMedia());
        info.AddValue("Its edging", header.FirstSetEdging);
        info.AddValue(msg::InfoFurtherSets, header.AdditionalSetMedia());
        info.AddValue("Their edging", header.AdditionalSetEdging);
    }
    info.AddValue(msg::InfoArchiveJob, (header.ArchiveJob ? msg::Yes : msg::No)().text);
}

void AddFinishing(InfoText& info, const JobHeader& header)
{
    info.AddValueIfAny("Delivery", header.DeliveryMethod);
    if (!header.DateDue.empty() && !header.TimeDue.empty())
        info.AddValue("Due", header.DateDue + " " + header.TimeDue);
    info.AddValueIfAny("Dry mount", header.DryMountSpecs);
    info.AddValueIfAny("Trim", header.DryMountTrim);
    info.AddValueIfAny("Edging", header.DryMountEdging);
    if (header.LaminateBothSides)
        info.AddLine("Laminate both sides");
    info.AddValue("Laminate", header.LaminateSpecs);
    if (header.PrintBothSides)
        info.AddLine("Print on both sides");
    info.AddValueIfAny("Binding", header.OtherGrid());
    info.AddValueIfAny("Cover colour", header.CoverColor());
}

void AddDrawings(InfoText& info, const std::vector<DrawingRecord>& drawings)
{
    constexpr int Letters = 26;
    int number = 0;
    int member = 0;
    for (const auto& [drawing, isMember, containerInfo] : drawings) {
        const int width = drawing.PaperWidth / records::BaseDpi;
        const int height = drawing.PaperHeight / records::BaseDpi;
        // A file that is no drawing has no paper to speak of.
        if (drawing.FileFormat == records::FileFormat::Unknown) {
            info.AddLine(isMember ? fmt::format("    {}) {}", char('a' + member++ % Letters),
                                                drawing.FileName)
                                  : fmt::format("{}. {}", ++number, drawing.FileName),
                         WrapKind::Words);
            if (!isMember)
                member = 0;
            continue;
        }
        if (isMember) {
            const char letter = static_cast<char>('a' + member++ % Letters);
            info.AddLine(msg::InfoListedMember(letter, drawing.FileName, width, height),
                         WrapKind::Words);
        } else {
            member = 0;
            info.AddLine(msg::InfoListedDrawing(++number, drawing.FileName, width, height),
                         WrapKind::Words);
        }
    }
}

} // namespace

std::string CustomerLine(const JobHeader& header)
{
    std::vector<std::string> named;
    for (const std::string* text :
         {&header.Company, &header.Contact, &header.Project, &header.PONumber}) {
        if (!platform::Trim(*text).empty())
            named.emplace_back(platform::Trim(*text));
    }
    return named.empty() ? std::string(msg::JobNoCustomer.wording)
                         : std::string(msg::JobCustomer(platform::Join(named, ", ")).text);
}

InfoText DescribeJobFile(const std::string& path)
{
    InfoText info{.title = platform::FileNameOf(path)};
    info.AddLine(msg::InfoJob(path));

    JobFile file;
    try {
        file = ReadJobFile(path);
    } catch (const platform::Error&) {
        return info;
    }
    if (!file.HasHeader)
        return info;

    const JobHeader& header = file.Blocks.Header;
    const bool isOldHeader = file.HeaderLength == JobHeader::OldSize;
    AddCustomer(info, header);
    AddSets(info, header, isOldHeader);
    if (const auto status = platform::GetFileInfo(path)) {
        info.AddLine(
            platform::FormatTime(platform::ToLocal(status->modified), msg::InfoFileDate().text));
        info.AddLine(msg::InfoFileSize(records::FileSizeText(status->size)));
    }
    if (!isOldHeader)
        AddFinishing(info, header);
    AddDrawings(info, file.Drawings);
    return info;
}

} // namespace shopfloor::jobs
