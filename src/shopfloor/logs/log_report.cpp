#include "shopfloor/logs/log_report.h"

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/units.h"
#include "shopfloor/jobs/format_names.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/common.h"
#include "uistrings/jobs.h"
#include "uistrings/media.h"

#include <fmt/format.h>

namespace shopfloor::logs {
namespace {

std::string Field(uistrings::Text<0> label, std::string_view value)
{
    return fmt::format("{}: {}", label.wording, value);
}

std::string YesNo(bool yes)
{
    return std::string((yes ? msg::Yes : msg::No).wording);
}

std::string Settings(const LogImageItem& drawing)
{
    // The order in which the settings are named.
    const std::pair<std::uint32_t, uistrings::Text<0>> settings[] = {
        {drawing.Flags, msg::LogSettingMirrored},
        {drawing.Attributes[3], msg::LogSettingAligned},
        {drawing.Attributes[0], msg::LogSettingRotated90},
        {drawing.Attributes[1], msg::LogSettingRotated180},
        {drawing.Attributes[2], msg::LogSettingNegative},
        {drawing.Attributes[4], msg::LogSettingRasterised},
        {drawing.Attributes[5], msg::LogSettingScreened},
    };
    std::string names;
    for (const auto& [value, name] : settings) {
        if (value == 0)
            continue;
        if (!names.empty())
            names += ", ";
        names += name.wording;
    }
    if (names.empty())
        names = msg::LogReportNoSettings.wording;
    return msg::LogReportSettings(names).text + ".";
}

std::vector<ReportLine> DrawingLines(const LogImageItem& drawing)
{
    return {
        {msg::LogReportDrawing(drawing.FilePath).text,
         msg::LogReportOutput(drawing.OutputName).text, msg::LogReportCopies(drawing.Copies).text},
        {msg::LogReportSize(drawing.Width, drawing.Height).text,
         {},
         msg::LogReportOriginalSize(drawing.OriginalWidth, drawing.OriginalHeight).text},
        {msg::LogReportAutoRotate(YesNo(drawing.ByteE == 1)).text,
         msg::LogReportFormat(
             jobs::GetFormatDisplayName(static_cast<records::FileFormat>(drawing.FormatCode)))
             .text,
         msg::LogReportScale(platform::LocalNumber(drawing.Scale, 3),
                             platform::LocalNumber(drawing.ValueD, 3))
             .text},
        {Settings(drawing)},
    };
}

void AddLongText(std::vector<ReportLine>& lines, uistrings::Text<0> label, std::string_view text)
{
    const std::string caption = fmt::format("{}: ", label.wording);
    const std::vector<std::string> parts = SplitLines(text);
    lines.push_back({caption + (parts.empty() ? std::string() : parts.front())});
    for (std::size_t i = 1; i < parts.size(); ++i)
        lines.push_back({parts[i], {}, {}, caption});
}

} // namespace

std::string LoggedTimeText(std::int64_t jobTime, const char* format)
{
    if (jobTime == 0)
        return std::string(msg::LogReportNoDate.wording);
    return platform::FormatTime(platform::ToLocal(platform::FromUnixSeconds(jobTime)), format);
}

std::string MediaName(records::Media media)
{
    static constexpr uistrings::Text<0> Names[] = {
        msg::MediaBond,        msg::MediaVellum,      msg::MediaFilm,
        msg::MediaTranslucent, msg::MediaBondHeavy,   msg::MediaTransparentHeavy,
        msg::MediaFilmHeavy,   msg::MediaBondSpecial, msg::MediaBondHeavySpecial,
    };
    const int code = static_cast<int>(media);
    return std::string(code >= 1 && code <= 9 ? Names[code - 1].wording
                                              : msg::MediaUnknown.wording);
}

std::string DueText(const LogJobHeader& job)
{
    if (job.DueTime.empty())
        return job.DueDate;
    return job.DueDate + " - " + job.DueTime;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end);
        while (!text.empty() && (text.front() == '\r' || text.front() == '\n'))
            text.remove_prefix(1);
    }
    return lines;
}

JobReport JobReportOf(const LogJobHeader& job)
{
    JobReport report;
    std::vector<ReportLine>& lines = report.job;
    lines.push_back({Field(msg::LogFieldProject, job.Project),
                     msg::LogReportJobFile(job.JobPath).text,
                     LoggedTimeText(job.JobTime, "%x %I:%M %p")});
    lines.push_back({Field(msg::LogFieldContact, job.Contact),
                     Field(msg::LogFieldCompany, job.Company),
                     msg::LogReportMedia(MediaName(job.MediaCode)).text});
    lines.push_back({fmt::format("{}: {} {} {}", msg::LogFieldOrder.wording, job.PONumber,
                                 job.Sheets, job.Sets),
                     {},
                     msg::LogReportPacked(YesNo(job.PackedForTransfer),
                                          msg::LogFieldTransfer.wording, YesNo(job.TransferStarted))
                         .text});
    lines.push_back(
        {Field(msg::LogFieldPhone, job.PhoneNumber1),
         Field(msg::LogFieldDueDate, job.DueDate) + " " + Field(msg::LogFieldDueTime, job.DueTime),
         Field(msg::LogFieldDelivery, job.DeliveryMethod)});
    lines.push_back({Field(msg::LogFieldPhone2, job.PhoneNumber2),
                     Field(msg::LogFieldFax, job.FaxNumber),
                     Field(msg::LogFieldEmail, job.EmailAddress)});
    lines.push_back({msg::LogReportSquareFeet(platform::LocalNumber(job.SquareFeet, 3)).text,
                     {},
                     msg::LogReportSquareMetres(platform::LocalNumber(job.SquareMetres, 3)).text});
    lines.push_back({Field(msg::LogFieldAccount, job.AccountNumber)});
    lines.push_back({Field(msg::LogFieldDryMount, job.DryMountSpecs),
                     {},
                     Field(msg::LogFieldTrim, job.DryMountTrim)});
    lines.push_back({Field(msg::LogFieldLaminate, job.LaminateSpecs),
                     job.LaminateBothSides ? std::string(msg::LogFieldBothSides.wording) : "",
                     Field(msg::LogFieldEdging, job.DryMountEdging)});
    // The 40-byte media fields are read within their bounds.
    lines.push_back({msg::LogReportFurtherMedia(job.AddlSetMedia.Whole()).text,
                     job.JobFlagC ? std::string(msg::LogFieldColour.wording) : "",
                     Field(msg::LogFieldFirstMedia, job.FirstSetMedia.Whole())});
    AddLongText(lines, msg::LogFieldContactNotes, job.ContactInformation);
    AddLongText(lines, msg::LogFieldFinishing, job.FinishingInstructions);
    lines.emplace_back();
    lines.push_back({Field(msg::LogFieldBilling, BlankLineBreaks(job.BillingAddress))});
    lines.push_back({Field(msg::LogFieldDeliveryAddress, BlankLineBreaks(job.DeliveryAddress))});
    lines.push_back({Field(msg::LogFieldSplitAddress, BlankLineBreaks(job.SplitAddress))});
    lines.push_back({msg::LogReportNotes(BlankLineBreaks(job.SpareText)).text});
    lines.push_back({msg::LogReportInstructions(BlankLineBreaks(job.Instructions)).text});

    if (!job.Drawings.empty())
        report.drawingCount = msg::LogReportDrawingCount(job.Drawings.size()).text;
    for (const LogImageItem& drawing : job.Drawings)
        report.drawings.push_back(DrawingLines(drawing));
    return report;
}

jobs::InfoText DescribeLogEntry(const LogJobHeader& job)
{
    using jobs::WrapKind;
    const auto inches = [](int dots) { return static_cast<double>(dots) / records::BaseDpi; };
    jobs::InfoText info{.title = platform::FileNameOf(job.JobPath)};
    info.AddLine(msg::InfoJob(job.JobPath), WrapKind::Path);
    info.AddValue(msg::LogFieldCompany(), job.Company);
    info.AddValue(msg::LogFieldProject(), job.Project);
    info.AddValue(msg::LogFieldPONumber(), job.PONumber);
    if (!job.DueDate.empty())
        info.AddLine(Field(msg::LogFieldDueDate, job.DueDate) + "  " +
                     Field(msg::LogFieldDueTime, job.DueTime));
    const std::pair<uistrings::Text<0>, const std::string&> texts[] = {
        {msg::LogFieldDeliveryAddress, job.DeliveryAddress},
        {msg::LogFieldBilling, job.BillingAddress},
        {msg::LogFieldSplitAddress, job.SplitAddress},
        {msg::LogFieldInstructions, job.Instructions},
    };
    for (const auto& [caption, text] : texts) {
        info.AddLine(fmt::format("{}:", caption.wording));
        info.AddWrappedText(text);
    }
    info.AddValue(msg::InfoFirstSet(), MediaName(job.MediaCode));
    info.AddValue(msg::InfoFurtherSets(), MediaName(job.AddlMediaCode));
    info.AddValue(msg::LogFieldSets(), std::to_string(job.Sets));
    info.AddValue(msg::LogFieldSheets(), std::to_string(job.Sheets));
    info.AddValue(msg::LogFieldPacked(), YesNo(job.PackedForTransfer));
    info.AddLine(LoggedTimeText(job.JobTime, "%x %I:%M %p"));
    info.AddLine(msg::InfoSquareFeet(platform::LocalNumber(job.SquareFeet, 3),
                                     platform::LocalNumber(job.RoundedSquareFeet, 3)));
    info.AddLine(msg::InfoSquareMetres(platform::LocalNumber(job.SquareMetres, 3),
                                       platform::LocalNumber(job.RoundedSquareMetres, 3)));

    if (!job.Drawings.empty())
        info.AddLine(msg::LogReportDrawingCount(job.Drawings.size()), WrapKind::Never);
    for (const LogImageItem& drawing : job.Drawings) {
        info.AddLine(" ", WrapKind::Never);
        info.AddLine(msg::LogReportDrawing(drawing.FilePath), WrapKind::Path);
        info.AddLine(msg::InfoFileType(
            jobs::GetFormatDisplayName(static_cast<records::FileFormat>(drawing.FormatCode))));
        info.AddLine(msg::InfoOutput(drawing.OutputName));
        info.AddLine(platform::LocalizeDecimalPoint(
            msg::InfoPrintedSize(inches(drawing.Width), inches(drawing.Height)).text));
        info.AddLine(platform::LocalizeDecimalPoint(
            msg::InfoOriginalSize(inches(drawing.OriginalWidth), inches(drawing.OriginalHeight))
                .text));
    }
    return info;
}

} // namespace shopfloor::logs
